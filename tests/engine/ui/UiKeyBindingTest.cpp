// A named key works an on-screen button as a tap would: held, it presses; released, it clicks.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// A canvas with widgets made in code; each widget is an image under the canvas, drawn in order.
struct BindingFixture : ::testing::Test {
    World world;
    GameObject* canvas = nullptr;
    BindingFixture() {
        world.MakeCurrent();
        canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>()->StretchToParent();
        canvas->AddComponent<Canvas>();
    }
    GameObject* Widget(const char* name, bool fullScreen = false) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetParent(canvas->transform(), false);
        auto* rect = go->AddComponent<RectTransform>();
        if (fullScreen) rect->StretchToParent();
        go->AddComponent<Image>();
        return go;
    }
};
using UiKeyBindingTest = BindingFixture;
using UiAxisBindingTest = BindingFixture;

TEST_F(UiKeyBindingTest, HeldKeyPressesAndReleaseClicks) {
    GameObject* go = Widget("EnterButton");
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    go->AddComponent<UiKeyBinding>()->key = "e";
    auto& input = world.GetSystem<InputSystem>();
    world.Step();

    input.InjectKey("E", true);
    world.RunFrames(3);
    EXPECT_TRUE(button->isPointerDown());
    EXPECT_EQ(clicks, 0);
    input.InjectKey("E", false);
    world.Step();
    EXPECT_FALSE(button->isPointerDown());
    EXPECT_EQ(clicks, 1);

    button->interactable = false;  // a disabled button takes the key but does not click
    input.InjectKey("E", true);
    world.Step();
    input.InjectKey("E", false);
    world.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiKeyBindingTest, ACoveredControlIgnoresItsKeyAsItWouldAPointer) {
    GameObject* go = Widget("Back");
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    go->AddComponent<UiKeyBinding>()->key = "Escape";
    GameObject* panel = Widget("LoadingPanel", true);  // drawn later, so on top
    auto& input = world.GetSystem<InputSystem>();
    world.Step();

    auto tap = [&] {
        input.InjectKey("Escape", true);
        world.Step();
        input.InjectKey("Escape", false);
        world.Step();
    };
    tap();
    EXPECT_EQ(clicks, 0);
    panel->SetActive(false);
    tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiAxisBindingTest, AStickHoldsTheSliderPastItsDeadZoneAndLetsGoInsideIt) {
    GameObject* go = Widget("Boom");
    go->GetComponent<RectTransform>()->sizeDelta = {300, 50};
    auto* slider = go->AddComponent<Slider>();
    slider->SetValueWithoutNotify(0.5f);
    auto* binding = go->AddComponent<UiAxisBinding>();
    binding->axis = "RightY";
    auto& input = world.GetSystem<InputSystem>();
    world.Step();

    struct Case {
        float axis, value;
        bool held;
    } cases[] = {{0.1f, 0.5f, false}, {1.0f, 1.0f, true}, {-0.5f, 0.25f, true}, {0.0f, 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        input.SetAxis("RightY", c.axis);
        world.Step();
        if (!c.held) slider->SetValueWithoutNotify(0.5f);  // a lever springs back in its own script
        EXPECT_NEAR(slider->value, c.value, 1e-3f);
        EXPECT_EQ(slider->isPointerDown(), c.held);
    }
    // Covered by a panel, the stick reaches the slider no more than a finger would.
    Widget("Panel", true);
    input.SetAxis("RightY", 1);
    world.Step();
    EXPECT_FALSE(slider->isPointerDown());
}

}  // namespace
}  // namespace engine
