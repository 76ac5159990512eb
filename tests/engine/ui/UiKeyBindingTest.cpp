// A named key works an on-screen button as a tap would: held, it presses; released, it clicks.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

TEST(UiKeyBindingTest, HeldKeyPressesAndReleaseClicks) {
    World world;
    world.MakeCurrent();
    GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>()->StretchToParent();
    canvas->AddComponent<Canvas>();
    GameObject* go = world.CreateGameObject("EnterButton");
    go->transform()->SetParent(canvas->transform(), false);
    go->AddComponent<RectTransform>();
    go->AddComponent<Image>();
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

TEST(UiKeyBindingTest, ACoveredControlIgnoresItsKeyAsItWouldAPointer) {
    World world;
    world.MakeCurrent();
    GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>()->StretchToParent();
    canvas->AddComponent<Canvas>();
    GameObject* go = world.CreateGameObject("Back");
    go->transform()->SetParent(canvas->transform(), false);
    go->AddComponent<RectTransform>();
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    go->AddComponent<UiKeyBinding>()->key = "Escape";
    GameObject* panel = world.CreateGameObject("LoadingPanel");  // drawn later, so on top
    panel->transform()->SetParent(canvas->transform(), false);
    panel->AddComponent<RectTransform>()->StretchToParent();
    panel->AddComponent<Image>();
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

TEST(UiAxisBindingTest, AStickHoldsTheSliderPastItsDeadZoneAndLetsGoInsideIt) {
    World world;
    world.MakeCurrent();
    GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>()->StretchToParent();
    canvas->AddComponent<Canvas>();
    GameObject* go = world.CreateGameObject("Boom");
    go->transform()->SetParent(canvas->transform(), false);
    go->AddComponent<RectTransform>()->sizeDelta = {300, 50};
    go->AddComponent<Image>();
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
    GameObject* panel = world.CreateGameObject("Panel");
    panel->transform()->SetParent(canvas->transform(), false);
    panel->AddComponent<RectTransform>()->StretchToParent();
    panel->AddComponent<Image>();
    input.SetAxis("RightY", 1);
    world.Step();
    EXPECT_FALSE(slider->isPointerDown());
}

}  // namespace
}  // namespace engine
