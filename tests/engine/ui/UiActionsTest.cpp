// The driver's view of the UI: what is shown, labels, and actions that refuse hidden or locked controls.
#include "engine/ui/UiActions.h"

#include <gtest/gtest.h>

#include "UiTestUtil.h"

namespace engine::uitest {
namespace {

using UiActions = UiTest;

// Clicking by label needs exactly one shown match. The test goes through one match, two matches, a
// match made unique by hiding the other, a hidden match and no match.
TEST_F(UiActions, ClickByLabelFindsTheOneShownButton) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    GameObject* menu = MakeRect("Menu", canvas, {0, 0, 1280, 720});
    GameObject* settings = MakeRect("Settings", canvas, {0, 0, 1280, 720});
    Button* play = MakeButton("Play", menu, {0, 0, 100, 50}, "PLAY");
    Button* backA = MakeButton("BackA", menu, {200, 0, 100, 50}, "BACK");
    Button* backB = MakeButton("BackB", settings, {200, 100, 100, 50}, "BACK");
    // The amounts 1, 10 and 100 make the sum show which buttons fired: 11 means PLAY and the
    // menu's BACK once each, and the settings one not at all.
    play->onClick.bindings.push_back(Bind(probe, "Hit", 1));
    backA->onClick.bindings.push_back(Bind(probe, "Hit", 10));
    backB->onClick.bindings.push_back(Bind(probe, "Hit", 100));

    EXPECT_EQ(LabelOf(play), "PLAY");
    // The search returns both BACK buttons; refusing to choose between them is left to the click.
    EXPECT_EQ(FindButtonsByLabel(world, "BACK").size(), 2u);
    EXPECT_TRUE(ClickByLabel(world, "PLAY"));
    EXPECT_EQ(probe->hits, 1);

    UiResult r = ClickByLabel(world, "BACK");
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("ambiguous"), std::string::npos) << r.reason;
    settings->SetActive(false);
    EXPECT_TRUE(ClickByLabel(world, "BACK")) << "only one BACK is shown now";
    EXPECT_EQ(probe->hits, 11);

    // Hiding the parent hides PLAY as well. The refusal then says the button is not shown, and the
    // unchanged total of 11 confirms that no refused click reached a binding.
    menu->SetActive(false);
    r = ClickByLabel(world, "PLAY");
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("not shown"), std::string::npos) << r.reason;
    EXPECT_FALSE(ClickByLabel(world, "QUIT"));
    EXPECT_EQ(probe->hits, 11);
}

// Puts one obstacle at a time in front of the same button and expects both Click and Press to
// refuse, then checks that the button works once they are all gone.
TEST_F(UiActions, ActionsRefuseHiddenAndLockedControls) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    Button* b = MakeButton("B", canvas, {0, 0, 100, 50}, "GO");
    b->onClick.bindings.push_back(Bind(probe, "Hit", 1));

    // A way to block the button: apply(true) puts the obstacle in place, apply(false) removes it,
    // and reason is text the refusal must contain.
    struct Case {
        const char* what;
        std::function<void(bool)> apply;
        const char* reason;
    };
    const Case cases[] = {
        {"inactive", [&](bool on) { b->gameObject()->SetActive(!on); }, "not shown"},
        {"disabled button", [&](bool on) { b->SetEnabled(!on); }, "not shown"},
        {"disabled canvas", [&](bool on) { canvas->GetComponent<Canvas>()->SetEnabled(!on); }, "not shown"},
        {"not interactable", [&](bool on) { b->interactable = !on; }, "not interactable"},
    };
    for (const Case& c : cases) {
        c.apply(true);
        const UiResult r = Click(b);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.what << ": " << r.reason;
        EXPECT_FALSE(Press(b)) << c.what;
        // The obstacle is removed before the next row, so each refusal has a single cause and the
        // final click can succeed.
        c.apply(false);
    }
    // Zero hits here shows that the refused actions had no side effects, beyond merely returning
    // false.
    EXPECT_EQ(probe->hits, 0);
    EXPECT_TRUE(Click(b));
    EXPECT_EQ(probe->hits, 1);
}

// Press and Release are two halves of one held pointer, so each is refused when the button is in
// the wrong state for it. The log also fixes the order of events: down, up, then click.
TEST_F(UiActions, PressAndReleaseDispatchLikeAFinger) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    Button* b = MakeButton("Up", canvas, {0, 0, 100, 50});
    auto* trigger = b->gameObject()->AddComponent<EventTrigger>();
    trigger->pointerDown.bindings.push_back(Bind(probe, "Down"));
    trigger->pointerUp.bindings.push_back(Bind(probe, "Up"));
    b->onClick.bindings.push_back(Bind(probe, "Hit", 1));

    EXPECT_FALSE(Release(b)) << "nothing is held";
    ASSERT_TRUE(Press(b));
    EXPECT_TRUE(b->isPointerDown());
    EXPECT_FALSE(Press(b)) << "already held";
    // The hold has to last over several frames without an event of its own; the log below has
    // nothing between Down and Up.
    world.RunFrames(3);
    ASSERT_TRUE(Release(b));
    EXPECT_EQ(probe->log, (std::vector<std::string>{"Down", "Up", "Hit1"}));

    probe->log.clear();
    ASSERT_TRUE(Press(b));
    b->gameObject()->SetActive(false);  // the press hid it: the release goes nowhere
    // Release still reports success because the button was being held, although neither Up nor
    // Hit1 is logged for the hidden object.
    EXPECT_TRUE(Release(b));
    EXPECT_EQ(probe->log, std::vector<std::string>{"Down"});
}

// SlideTo leaves the pointer down, so a second call moves the handle already held. That is why the
// log has two value changes and just one Up, which comes from ReleaseSlider.
TEST_F(UiActions, SlideToDragsTheHandleAndHoldsIt) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    Slider* s = MakeSlider("Body", canvas, {100, 600, 400, 40});
    // The starting value is set without notifying, and before the binding is added, so it leaves
    // no entry in the log.
    s->SetValueWithoutNotify(0.5f);
    s->onValueChanged.bindings.push_back(Bind(probe, "Value", {}, true));
    auto* trigger = s->gameObject()->AddComponent<EventTrigger>();
    trigger->pointerUp.bindings.push_back(Bind(probe, "Up"));

    ASSERT_TRUE(SlideTo(s, 0.8f));
    EXPECT_NEAR(s->value, 0.8f, 1e-6);
    EXPECT_TRUE(s->isPointerDown());
    ASSERT_TRUE(SlideTo(s, 0.25f));
    EXPECT_NEAR(s->value, 0.25f, 1e-6);
    ASSERT_TRUE(ReleaseSlider(s));
    EXPECT_FALSE(s->isPointerDown());
    ASSERT_EQ(probe->log, (std::vector<std::string>{"Value", "Value", "Up"}));

    // Locked after release, the slider must refuse the drag and keep 0.25.
    s->interactable = false;
    EXPECT_FALSE(SlideTo(s, 1.0f));
    EXPECT_NEAR(s->value, 0.25f, 1e-6);
}

// Covers a slider with no fill, handle or image children, over a range that is not 0 to 1 and in
// directions where the value grows upward or leftward.
TEST_F(UiActions, SlidersThatDrawThemselvesAndReversedSliders) {
    GameObject* canvas = MakeCanvas("Canvas");
    Slider* bare = MakeRect("Bare", canvas, {0, 0, 100, 300})->AddComponent<Slider>();
    bare->direction = SliderDirection::BottomToTop;
    bare->minValue = -1;
    bare->maxValue = 1;
    // In the range -1 to 1, the value 0.5 lies (0.5+1)/2 = 0.75 of the way along, counted from the
    // bottom edge.
    ASSERT_TRUE(SlideTo(bare, 0.5f));
    EXPECT_NEAR(bare->value, 0.5f, 1e-5);
    EXPECT_EQ(TopmostAt(world, {50, 10}), bare->gameObject()) << "a self-drawn slider takes hits";
    ASSERT_TRUE(ReleaseSlider(bare));
    bare->direction = SliderDirection::RightToLeft;
    // Here -0.5 is 0.25 of the way along, counted from the right edge. The slider was released
    // first, so this drag starts afresh in the new direction.
    ASSERT_TRUE(SlideTo(bare, -0.5f));
    EXPECT_NEAR(bare->value, -0.5f, 1e-5);
}

// The original is copied while held, to show that the pressed state stays behind while the label
// child and the click binding come along.
TEST_F(UiActions, InstantiatedControlsStartReleasedAndKeepTheirBindings) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    Button* original = MakeButton("Level", canvas, {0, 0, 100, 50}, "1");
    original->onClick.bindings.push_back(Bind(probe, "Hit", 1));
    ASSERT_TRUE(Press(original));
    GameObject* copyGo = world.Instantiate(original->gameObject(), canvas->transform());
    Button* copy = copyGo->GetComponent<Button>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isPointerDown());
    EXPECT_EQ(LabelOf(copy), "1");
    // Both buttons are labelled "1", so the original is hidden to leave the copy as the sole
    // match. The hit then proves that the copied binding still targets the same probe, which lies
    // outside the copied tree.
    original->gameObject()->SetActive(false);
    EXPECT_TRUE(ClickByLabel(world, "1"));
    EXPECT_EQ(probe->hits, 1);
}

// One text stays visible beside three that are ruled out for different reasons: an inactive
// object, a fully transparent colour and a disabled canvas. A text under no canvas is checked on
// its own at the end.
TEST_F(UiActions, ShownTextsSkipHiddenOnes) {
    GameObject* canvas = MakeCanvas("Canvas");
    Text* coins = MakeRect("Coins", canvas, {0, 0, 100, 30})->AddComponent<Text>();
    coins->text = "500";
    Text* hidden = MakeRect("Hidden", canvas, {0, 40, 100, 30})->AddComponent<Text>();
    hidden->text = "secret";
    hidden->gameObject()->SetActive(false);
    Text* faded = MakeRect("Faded", canvas, {0, 80, 100, 30})->AddComponent<Text>();
    faded->text = "ghost";
    faded->color.a = 0;
    GameObject* other = MakeCanvas("Other");
    Text* off = MakeRect("Off", other, {0, 0, 100, 30})->AddComponent<Text>();
    off->text = "off";
    other->GetComponent<Canvas>()->SetEnabled(false);

    const std::vector<Text*> shown = ShownTexts(world);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], coins);
    EXPECT_FALSE(IsShown(off));
    EXPECT_FALSE(IsShown(faded));
    GameObject* loose = world.CreateGameObject("Loose");
    EXPECT_FALSE(IsShown(loose->AddComponent<Text>())) << "not under a canvas";
}

}  // namespace
}  // namespace engine::uitest
