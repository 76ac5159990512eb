// The touch joystick's named axes from drags and keys, and keys working on-screen buttons.
#include <gtest/gtest.h>

#include "engine/kits/Joystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() {
        // Input::GetAxis is static and takes no world, so this one must be current for the tests
        // to read its axes.
        world.MakeCurrent();
        GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>()->StretchToParent();
        canvas->AddComponent<Canvas>();
        GameObject* pad = world.CreateGameObject("Pad");
        pad->transform()->SetParent(canvas->transform(), false);
        auto* rt = pad->AddComponent<RectTransform>();
        rt->sizeDelta = {200, 200};  // centred on the 1280x720 canvas: centre (640, 360)
        pad->AddComponent<Image>();
        stick = pad->AddComponent<Joystick>();
        stick->horizontalAxisName = "HorizontalFork";
        stick->verticalAxisName = "VerticalFork";
        // With a range of 100, each pixel of offset is worth 0.01 on the axis, up to full
        // deflection.
        stick->movementRange = 100;
        GameObject* knob = world.CreateGameObject("Knob");
        knob->transform()->SetParent(pad->transform(), false);
        stick->handle = knob->AddComponent<RectTransform>();
        world.Step();
    }
    // Presses, drags and releases all carry pointer id 0, so they belong to one finger.
    static PointerEventData At(float x, float y) {
        PointerEventData e;
        e.pointerId = 0;
        e.position = {x, y};
        return e;
    }
    World world;
    Joystick* stick = nullptr;
};

TEST_F(JoystickTest, DragsWriteTheNamedAxes) {
    struct Case {
        Vector2 pointer;
        float h, v;
    };
    // The offset from the pad's centre is divided by the range: (690 - 640) / 100 = 0.5. The last
    // case gives 3 and is cut to 1.
    const Case cases[] = {
        {{690, 360}, 0.5f, 0.0f},   // right of centre
        {{640, 260}, 0.0f, 1.0f},   // up (screen y grows downwards)
        {{640, 410}, 0.0f, -0.5f},  // down
        {{940, 360}, 1.0f, 0.0f},   // beyond the range: clamped
    };
    stick->OnPointerDown(At(640, 360));
    for (const Case& c : cases) {
        stick->OnDrag(At(c.pointer.x, c.pointer.y));
        EXPECT_NEAR(Input::GetAxis("HorizontalFork"), c.h, 1e-4f);
        EXPECT_NEAR(Input::GetAxis("VerticalFork"), c.v, 1e-4f);
    }
    // The last drag was 300 pixels out, but the knob stops at the range of 100.
    EXPECT_NEAR(stick->handle->anchoredPosition.x, 100.0f, 1e-3f);
    // Release brings both the axis and the knob back to zero, wherever the finger was lifted.
    stick->OnPointerUp(At(940, 360));
    EXPECT_EQ(Input::GetAxis("HorizontalFork"), 0.0f);
    EXPECT_EQ(stick->handle->anchoredPosition.x, 0.0f);
}

TEST_F(JoystickTest, KeysFeedTheSameAxesWhileTheStickIsFree) {
    stick->verticalPositiveKey = "UpArrow";
    stick->verticalNegativeKey = "DownArrow";
    auto& input = world.GetSystem<InputSystem>();
    input.InjectKey("DownArrow", true);
    world.Step();
    EXPECT_EQ(Input::GetAxis("VerticalFork"), -1.0f);
    // The press lands 50 pixels above the centre and counts at once, without a drag: 50 / 100 =
    // 0.5. DownArrow is still held and would give -1.
    stick->OnPointerDown(At(640, 310));  // a held stick wins over the keys
    world.Step();
    EXPECT_NEAR(Input::GetAxis("VerticalFork"), 0.5f, 1e-4f);
    stick->OnPointerUp(At(640, 310));
    // The key is released as well as the stick, so nothing feeds the axis and the next step must
    // read zero.
    input.InjectKey("DownArrow", false);
    world.Step();
    EXPECT_EQ(Input::GetAxis("VerticalFork"), 0.0f);
}

}  // namespace
}  // namespace engine
