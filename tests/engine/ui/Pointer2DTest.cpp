// Pointer presses on 2D colliders seen through the main camera, under the UI: the picture puzzle
// drags its pieces this way.
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::uitest {
namespace {

class MouseProbe : public UiTestProbe {
    CSIM_CLASS(MouseProbe, UiTestProbe)
public:
    void OnMouseDown() override { log.push_back("OnMouseDown"); }
    void OnMouseDrag() override { log.push_back("OnMouseDrag"); }
    void OnMouseUp() override { log.push_back("OnMouseUp"); }
};
CSIM_REFLECT(MouseProbe) {}

constexpr Vector2 kCentre{640, 360};

class Pointer2DTest : public UiTest {
protected:
    void SetUp() override {
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 0, -10});
        events();
    }
    MouseProbe* MakePiece(const char* name, Vector3 at, int sortingOrder) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider2D>()->size = {2, 2};
        go->AddComponent<SpriteRenderer>()->sortingOrder = sortingOrder;
        return go->AddComponent<MouseProbe>();
    }
};

TEST_F(Pointer2DTest, PressDragAndReleaseReachThePieceUnderThePointer) {
    MouseProbe* piece = MakePiece("Piece", {0, 0, 0}, 0);
    MouseProbe* elsewhere = MakePiece("Elsewhere", {6, 0, 0}, 0);
    world.Step();
    input().InjectPointerDown(kCentre);
    world.Step();
    input().InjectPointerMove(kCentre + Vector2{40, 0});
    world.Step();
    world.Step();
    input().InjectPointerUp(kCentre + Vector2{400, 0});  // released away from the piece
    world.Step();
    EXPECT_EQ(piece->log, (std::vector<std::string>{"OnMouseDown", "OnPointerDown", "OnBeginDrag",
                                                    "OnDrag@680", "OnMouseDrag", "OnMouseDrag", "OnMouseUp",
                                                    "OnPointerUp", "OnEndDrag"}));
    EXPECT_TRUE(elsewhere->log.empty());
}

TEST_F(Pointer2DTest, TopmostPieceTakesThePress) {
    struct Case {
        Vector3 lowAt, highAt;
        int lowOrder, highOrder;
    };
    // Nearer the camera wins; at the same depth the higher sorting order does.
    const Case cases[] = {{{0, 0, 0}, {0, 0, -1}, 5, 0}, {{0, 0, 0}, {0, 0, 0}, 0, 3}};
    for (const Case& c : cases) {
        MouseProbe* low = MakePiece("Low", c.lowAt, c.lowOrder);
        MouseProbe* high = MakePiece("High", c.highAt, c.highOrder);
        world.Step();
        Tap(kCentre);
        EXPECT_TRUE(low->log.empty());
        EXPECT_FALSE(high->log.empty());
        Destroy(low->gameObject());
        Destroy(high->gameObject());
        world.Step();
    }
}

TEST_F(Pointer2DTest, UiOverThePieceTakesThePressAndCountsAsOverUi) {
    MouseProbe* piece = MakePiece("Piece", {0, 0, 0}, 0);
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage("Panel", canvas, {540, 260, 200, 200});
    world.Step();
    Tap(kCentre);
    EXPECT_TRUE(piece->log.empty());
    EXPECT_TRUE(events().IsPointerOverGameObject());

    Tap(kCentre + Vector2{0, 300});  // outside the panel and the piece
    EXPECT_FALSE(events().IsPointerOverGameObject());
}

TEST_F(Pointer2DTest, ScrollViewOfWorldSpritesMovesTheirTransformsWithTheLayout) {
    // A tray strip at the right of the screen; its content is taller than the view, so it
    // scrolls vertically. Dragging a sprite bubbles the drag up to the scroll view.
    GameObject* tray = world.CreateGameObject("Tray");
    auto* trayRect = tray->AddComponent<RectTransform>();
    trayRect->anchoredPosition = {440, 0};
    trayRect->sizeDelta = {200, 720};
    auto* scroll = tray->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = world.CreateGameObject("Content");
    content->transform()->SetParent(tray->transform(), false);
    auto* contentRect = content->AddComponent<RectTransform>();
    contentRect->anchorMin = contentRect->anchorMax = {0.5f, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->sizeDelta = {200, 1440};
    scroll->content = contentRect;
    scroll->worldUnitsPerPixel = 0.01f;
    // No drag handler of its own, so its drags reach the scroll view.
    GameObject* piece = world.CreateGameObject("Piece");
    piece->AddComponent<BoxCollider2D>()->size = {2, 2};
    piece->transform()->SetParent(content->transform(), false);
    world.Step();
    const Vector3 start = piece->transform()->position();

    input().InjectPointerDown(kCentre);
    world.Step();
    input().InjectPointerMove(kCentre + Vector2{0, -100});  // 100 px up the screen
    world.Step();
    input().InjectPointerUp(kCentre + Vector2{0, -100});
    world.Step();
    EXPECT_NEAR(contentRect->anchoredPosition.y, 100, 1e-3);
    EXPECT_NEAR(piece->transform()->position().y - start.y, 1.0f, 1e-4) << "moved with the content";
    EXPECT_NEAR(piece->transform()->position().x, start.x, 1e-4);

    // Clamped at the top: the sprite moves only as far as the layout did.
    input().InjectPointerDown(kCentre);
    world.Step();
    input().InjectPointerMove(kCentre + Vector2{0, 500});
    world.Step();
    input().InjectPointerUp(kCentre + Vector2{0, 500});
    world.Step();
    EXPECT_NEAR(contentRect->anchoredPosition.y, 0, 1e-3);
    EXPECT_NEAR(piece->transform()->position().y, start.y, 1e-4);
}

TEST_F(Pointer2DTest, NoCameraNoHits) {
    MakePiece("Piece", {0, 0, 0}, 0);
    Destroy(Camera::main()->gameObject());
    world.Step();
    EXPECT_TRUE(events().RaycastAll(kCentre).empty());
}

}  // namespace
}  // namespace engine::uitest
