/*
 * Checks how a RectTransform's anchors, pivot, offset and size become a rectangle on the 1280x720
 * reference canvas. Each test builds a small tree with the fixture's helpers, sets layout fields
 * directly and reads the result back at once, without stepping the world. Inputs have y running up
 * from the parent's bottom edge, while the rectangles read back have y running down from the top,
 * so a positive vertical offset lowers the expected y.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiTestUtil.h"

namespace engine::uitest {
namespace {

// One row of layout inputs with the rectangle they must give. The name serves both as the object's
// name and as the failure message.
struct AnchorCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // reference pixels, top-left origin, y down
};

using UiRectTransform = UiTest;

TEST_F(UiRectTransform, AnchorsPivotAndOffsetsInAParentRect) {
    // Parent: 400x200 at (100, 50) on the reference canvas.
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* parent = MakeRect("Panel", canvas, {100, 50, 400, 200});
    ASSERT_EQ(parent->GetComponent<RectTransform>()->rectReference(), Rect(100, 50, 400, 200));

    // Size is the anchor span plus sizeDelta, and anchoredPosition moves the pivot from its anchor
    // point. For "stretch with insets" the size is 400-30 by 200-40, or 370x160. The parent's
    // centre (300, 150) moves right 5 and up 10 to (305, 140), so the top-left corner is (305-185,
    // 140-80), or (120, 60).
    const AnchorCase cases[] = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 10}, {-30, -40}, {120, 60, 370, 160}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 125, 100, 50}},
        {"centre, pivot bottom-left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 50},
         {300, 100, 100, 50}},
        {"centre moved up-right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {20, 30},
         {100, 50},
         {270, 95, 100, 50}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {80, 40}, {110, 60, 80, 40}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {80, 40}, {410, 200, 80, 40}},
        {"top stretch bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 50, 400, 30}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 200, 200}},
    };
    for (const AnchorCase& c : cases) {
        // The empty rectangle is only a placeholder, since all five layout fields are overwritten
        // below. Objects from earlier rows stay under the parent, which is harmless because each
        // is placed from the parent alone.
        GameObject* go = MakeRect(c.what, parent, {});
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        EXPECT_EQ(rt->rectReference(), c.expected) << c.what;
        EXPECT_EQ(rt->centerReference(), c.expected.center()) << c.what;
    }
}

TEST_F(UiRectTransform, CanvasCoversTheReferenceCanvasWhateverItsOwnRect) {
    GameObject* canvas = MakeCanvas("Canvas");
    // A 10x10 size would shrink an ordinary rectangle; on the canvas object it must have no
    // effect, either on itself or on the child stretched over it.
    canvas->GetComponent<RectTransform>()->sizeDelta = {10, 10};
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->rectReference(), Rect(0, 0, 1280, 720));
    GameObject* full = MakeRect("Full", canvas, {});
    full->GetComponent<RectTransform>()->StretchToParent();
    EXPECT_EQ(full->GetComponent<RectTransform>()->rectReference(), Rect(0, 0, 1280, 720));
}

TEST_F(UiRectTransform, ScaleActsAboutThePivotAndReachesChildren) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect("Panel", canvas, {});  // centred 200x100 box
    auto* prt = panel->GetComponent<RectTransform>();
    prt->anchorMin = prt->anchorMax = prt->pivot = {0.5f, 0.5f};
    prt->anchoredPosition = {0, 0};
    prt->sizeDelta = {200, 100};
    // The pivot is the screen centre (640, 360) and stays fixed. Width 200 doubles to 400 and
    // height 100 halves to 50, so the left edge is 640-200=440 and the top is 360-25=335.
    panel->transform()->SetLocalScale({2, 0.5f, 1});
    EXPECT_EQ(prt->rectReference(), Rect(440, 335, 400, 50));
    GameObject* child = MakeRect("Child", panel, {0, 0, 50, 20});  // top-left corner of the panel
    // The child inherits the panel's scale, so 50x20 becomes 100x10, and its corner stays on the
    // panel's scaled corner.
    EXPECT_EQ(child->GetComponent<RectTransform>()->rectReference(), Rect(440, 335, 100, 10));
    EXPECT_EQ(prt->rect(), Rect(-100, -50, 200, 100)) << "the local rect is unscaled";
}

TEST_F(UiRectTransform, ObjectsWithoutARectTransformTakeTheParentRect) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect("Panel", canvas, {10, 20, 300, 100});
    // This object has only a plain transform, so layout must look through it to the panel: 10+5
    // and 20+5 give the inner corner (15, 25).
    GameObject* plain = world.CreateGameObject("Plain");
    plain->transform()->SetParent(panel->transform(), false);
    GameObject* inner = MakeRect("Inner", plain, {5, 5, 10, 10});
    EXPECT_EQ(inner->GetComponent<RectTransform>()->rectReference(), Rect(15, 25, 10, 10));
}

}  // namespace
}  // namespace engine::uitest
