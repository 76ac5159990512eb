// A named key works an on-screen button as a tap would: held, it presses; released, it clicks.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"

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

}  // namespace
}  // namespace engine
