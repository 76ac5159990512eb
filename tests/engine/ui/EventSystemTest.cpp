// Pointer input through the event system: hit order, what is ignored and what blocks, click rules,
// drags and the handler interfaces.
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "UiTestUtil.h"

namespace engine::uitest {
namespace {

using UiEventSystem = UiTest;

// The point (160, 160) lies inside all three images, so RaycastAll must list them from top to
// bottom: Over by its canvas's sortingOrder, then Front before Back as the later sibling. (500,
// 500) lies outside them all and gives null.
TEST_F(UiEventSystem, TopmostWidgetWinsAndCanvasOrderBeatsHierarchy) {
    GameObject* late = MakeCanvas("Late", 5);
    GameObject* early = MakeCanvas("Early", 0);  // later in the hierarchy but drawn first
    Image* back = MakeImage("Back", early, {0, 0, 400, 400});
    Image* front = MakeImage("Front", early, {100, 100, 100, 100});
    Image* over = MakeImage("Over", late, {150, 150, 100, 100});

    EXPECT_EQ(events().Raycast({50, 50}), back->gameObject());
    EXPECT_EQ(events().Raycast({120, 120}), front->gameObject()) << "later sibling is drawn on top";
    EXPECT_EQ(events().Raycast({160, 160}), over->gameObject()) << "higher sortingOrder wins";
    const std::vector<GameObject*> all = events().RaycastAll({160, 160});
    const std::vector<GameObject*> expected = {over->gameObject(), front->gameObject(), back->gameObject()};
    EXPECT_EQ(all, expected);
    EXPECT_EQ(events().Raycast({500, 500}), nullptr);

    // Now below Early's 0, so Front wins at the same point although Over still covers it.
    late->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(events().Raycast({160, 160}), front->gameObject());
}

// The canvases are remembered between frames: a reorder, a canvas shown, hidden or added must count.
TEST_F(UiEventSystem, CanvasOrderFollowsReordersAndCanvasesShownHiddenOrAddedLater) {
    // Both canvases keep the default sortingOrder, and their images cover the same area. Whatever
    // Raycast returns is therefore decided by hierarchy order alone.
    GameObject* first = MakeCanvas("First");
    GameObject* second = MakeCanvas("Second");
    Image* a = MakeImage("A", first, {0, 0, 100, 100});
    Image* b = MakeImage("B", second, {0, 0, 100, 100});
    const Vector2 p{50, 50};
    ASSERT_EQ(events().Raycast(p), b->gameObject()) << "ties go by hierarchy order";

    second->transform()->SetSiblingIndex(0);
    EXPECT_EQ(events().Raycast(p), a->gameObject()) << "root moved before the other";
    // Puts the order back, so that the visibility checks below start with B on top and a switch to
    // A can be put down to the hidden canvas.
    second->transform()->SetSiblingIndex(1);
    ASSERT_EQ(events().Raycast(p), b->gameObject());

    second->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(events().Raycast(p), a->gameObject()) << "hidden canvas";
    second->GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_EQ(events().Raycast(p), b->gameObject()) << "shown again";
    second->SetActive(false);
    EXPECT_EQ(events().Raycast(p), a->gameObject()) << "inactive canvas";
    second->SetActive(true);

    GameObject* holder = MakeCanvas("Holder");
    Image* c = MakeImage("C", holder, {0, 0, 100, 100});
    EXPECT_EQ(events().Raycast(p), c->gameObject()) << "canvas added later";
    // Nesting takes C out of the root order. It is now drawn with First, which comes before
    // Second, so B is on top again even though Holder was added last.
    holder->transform()->SetParent(first->transform());
    EXPECT_EQ(events().Raycast(p), b->gameObject()) << "nested under the first canvas, drawn with it";
}

// Each case hides the top image in one way, expects the hit to fall through to the one below, then
// undoes it. The second check matters for the next case too, which has to start with Top visible.
TEST_F(UiEventSystem, HiddenWidgetsAreIgnored) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* under = MakeImage("Under", canvas, {0, 0, 200, 200});
    Image* top = MakeImage("Top", canvas, {0, 0, 200, 200});
    const Vector2 p{100, 100};
    ASSERT_EQ(events().Raycast(p), top->gameObject());

    struct Case {
        const char* what;
        std::function<void(bool hide)> apply;
    };
    GameObject* groupHolder = top->gameObject();
    const Case cases[] = {
        {"inactive object", [&](bool h) { top->gameObject()->SetActive(!h); }},
        {"disabled image", [&](bool h) { top->SetEnabled(!h); }},
        {"not a raycast target", [&](bool h) { top->raycastTarget = !h; }},
        {"canvas group not blocking",
         [&](bool h) {
             // The group is added by the first call and found again by the second, so hiding and
             // restoring act on the same component. It sits on the top image itself, which leaves
             // Under unaffected.
             auto* g = groupHolder->GetComponent<CanvasGroup>();
             if (!g) g = groupHolder->AddComponent<CanvasGroup>();
             g->blocksRaycasts = !h;
         }},
    };
    for (const Case& c : cases) {
        c.apply(true);
        EXPECT_EQ(events().Raycast(p), under->gameObject()) << c.what;
        c.apply(false);
        EXPECT_EQ(events().Raycast(p), top->gameObject()) << c.what << " (restored)";
    }
    // Both images belong to this canvas, so nothing is left to hit, unlike in the cases above.
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(events().Raycast(p), nullptr) << "disabled canvas";
}

// The colour plays no part in hit testing. An invisible image can thus serve as an input blocker,
// and raycastTarget is the switch for letting input through.
TEST_F(UiEventSystem, TransparentImagesStillBlock) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage("Under", canvas, {0, 0, 200, 200});
    Image* blocker = MakeImage("Blocker", canvas, {0, 0, 200, 200});
    blocker->color = Color::clear();
    EXPECT_EQ(events().Raycast({10, 10}), blocker->gameObject());
}

// The two buttons add 1 and 10 to the same counter, so the total tells which one was clicked: 1
// after the tap on A, still 1 after the press that slid to B, and 11 after the touch on B.
TEST_F(UiEventSystem, ClickNeedsPressAndReleaseOnTheSameButton) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    Button* a = MakeButton("A", canvas, {0, 0, 100, 100}, "A");
    Button* b = MakeButton("B", canvas, {200, 0, 100, 100}, "B");
    a->onClick.bindings.push_back(Bind(probe, "Hit", 1));
    b->onClick.bindings.push_back(Bind(probe, "Hit", 10));

    Tap({50, 50});
    EXPECT_EQ(probe->hits, 1);

    input().InjectPointerDown({50, 50});
    world.Step();
    EXPECT_TRUE(a->isPointerDown());
    EXPECT_EQ(a->currentSelectionState(), SelectionState::Pressed);
    // Move and release are queued together and handled in a single Step. The press belongs to A
    // and the release happens over B, so neither counts it as a click.
    input().InjectPointerMove({250, 50});
    input().InjectPointerUp({250, 50});
    world.Step();
    EXPECT_EQ(probe->hits, 1) << "released over another button: no click anywhere";
    EXPECT_FALSE(a->isPointerDown());

    // Press and release arrive within one frame and must still make a click. The pointer id has to
    // be the same in both calls for them to belong together.
    input().InjectPointerDown({250, 50}, 3);  // a touch
    input().InjectPointerUp({250, 60}, 3);
    world.Step();
    EXPECT_EQ(probe->hits, 11);
}

// The locked button lies exactly over the other one. A total of 0 shows that it neither clicked
// nor let the tap through, and 10 after unlocking shows that only the upper button reacts.
TEST_F(UiEventSystem, NonInteractableButtonBlocksButDoesNotClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    Button* under = MakeButton("Under", canvas, {0, 0, 100, 100});
    Button* locked = MakeButton("Locked", canvas, {0, 0, 100, 100});
    under->onClick.bindings.push_back(Bind(probe, "Hit", 1));
    locked->onClick.bindings.push_back(Bind(probe, "Hit", 10));
    locked->interactable = false;
    Tap({50, 50});
    EXPECT_EQ(probe->hits, 0);
    EXPECT_EQ(locked->currentSelectionState(), SelectionState::Disabled);
    locked->SetInteractable(true);
    Tap({50, 50});
    EXPECT_EQ(probe->hits, 10);
}

TEST_F(UiEventSystem, CanvasGroupSwitchesInteractionOff) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    GameObject* panel = MakeRect("Panel", canvas, {0, 0, 300, 300});
    auto* group = panel->AddComponent<CanvasGroup>();
    // Set on the parent panel, while the button's own interactable flag is left alone.
    // IsInteractable must therefore take the groups above the button into account.
    group->interactable = false;
    Button* b = MakeButton("B", panel, {0, 0, 100, 100});
    b->onClick.bindings.push_back(Bind(probe, "Hit", 1));
    EXPECT_FALSE(b->IsInteractable());
    Tap({50, 50});
    EXPECT_EQ(probe->hits, 0);
}

TEST_F(UiEventSystem, PressAndHoldThroughAnEventTrigger) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    Button* b = MakeButton("Hold", canvas, {0, 0, 100, 100});
    auto* trigger = b->gameObject()->AddComponent<EventTrigger>();
    trigger->pointerDown.bindings.push_back(Bind(probe, "Down"));
    trigger->pointerUp.bindings.push_back(Bind(probe, "Up"));
    input().InjectPointerDown({10, 10}, 0);
    // Five frames of holding must log a single Down, because the trigger reports the press and not
    // the held state.
    world.RunFrames(5);
    EXPECT_EQ(probe->log, std::vector<std::string>{"Down"});
    input().InjectPointerMove({400, 400}, 0);  // slid off the button: the release still reaches it
    input().InjectPointerUp({400, 400}, 0);
    world.Step();
    EXPECT_EQ(probe->log, (std::vector<std::string>{"Down", "Up"}));
}

// The track runs from x 100 to 300, so the value is (x - 100) / 200: 250 gives 0.75, 150 gives
// 0.25, and 500 would give 2 and is clamped to 1. The drag continues with the pointer off the
// slider, and the release there still reaches it.
TEST_F(UiEventSystem, SliderFollowsTheDragAndReleaseFiresPointerUp) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    Slider* s = MakeSlider("Slider", canvas, {100, 100, 200, 40});
    s->SetValueWithoutNotify(0.5f);
    s->onValueChanged.bindings.push_back(Bind(probe, "Value", {}, true));
    auto* trigger = s->gameObject()->AddComponent<EventTrigger>();
    trigger->pointerDown.bindings.push_back(Bind(probe, "Down"));
    trigger->pointerUp.bindings.push_back(Bind(probe, "Up"));

    // At 0.5 the middle of the handle is at x 200, right under this press. The log below confirms
    // that no Value was sent for it.
    input().InjectPointerDown({200, 120});  // on the handle: no jump
    world.Step();
    EXPECT_FLOAT_EQ(s->value, 0.5f);
    input().InjectPointerMove({250, 125});
    world.Step();
    EXPECT_FLOAT_EQ(s->value, 0.75f);
    input().InjectPointerMove({500, 125});  // past the end
    world.Step();
    EXPECT_FLOAT_EQ(s->value, 1.0f);
    input().InjectPointerUp({500, 125});
    world.Step();
    EXPECT_EQ(probe->log, (std::vector<std::string>{"Down", "Value", "Value", "Up"}));
    EXPECT_EQ(probe->values, (std::vector<float>{0.75f, 1.0f}));
    EXPECT_EQ(s->handleRect->rectReference().center().x, 300) << "handle at the end of the track";

    // Cleared so that the order within the next press can be read by itself. There the slider's
    // jump must be logged before the trigger's Down, so a Down listener already finds the new
    // value.
    probe->log.clear();
    input().InjectPointerDown({150, 120});  // off the handle: jumps to the pointer
    world.Step();
    EXPECT_FLOAT_EQ(s->value, 0.25f);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"Value", "Down"}));
}

// Four calls give three notifications: 0.8, 0.5, nothing for the repeated 0.5, and 7 limited to
// the default maximum of 1. Listeners receive the clamped value, not the one passed in.
TEST_F(UiEventSystem, SliderOperationsRestoringTheMiddleNotifyListeners) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    Slider* s = MakeSlider("Slider", canvas, {0, 0, 100, 20});
    s->onValueChanged.bindings.push_back(Bind(probe, "Value", {}, true));
    s->SetValue(0.8f);
    s->SetValue(0.5f);
    s->SetValue(0.5f);  // unchanged: silent
    s->SetValue(7);     // clamped
    EXPECT_EQ(probe->values, (std::vector<float>{0.8f, 0.5f, 1.0f}));
    s->wholeNumbers = true;
    // Raised before the next call, as 3.6 would otherwise be clamped to 1. With whole numbers on,
    // it is rounded to 4.
    s->maxValue = 10;
    s->SetValue(3.6f);
    EXPECT_FLOAT_EQ(s->value, 4.0f);
}

// The press hits Icon, which has no handlers, so the events go up to the probe on Panel. The
// release at x 80 is outside Icon, which ends at 60, but still over Panel. Press and release thus
// resolve to the same object, and the click is sent in spite of the drag.
TEST_F(UiEventSystem, HandlerInterfacesBubbleToTheFirstObjectWithAHandler) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect("Panel", canvas, {0, 0, 400, 400});
    panel->AddComponent<Image>();
    auto* probe = panel->AddComponent<UiTestProbe>();
    MakeImage("Icon", panel, {10, 10, 50, 50});  // a child graphic without handlers
    input().InjectPointerDown({20, 20});
    // Moves by 5, which must not start a drag: the expected log has no OnDrag@25. The move to 60
    // then logs both OnBeginDrag and its own OnDrag.
    input().InjectPointerMove({25, 20});  // below the drag threshold
    world.Step();
    input().InjectPointerMove({60, 20});
    input().InjectPointerMove({80, 20});
    input().InjectPointerUp({80, 20});
    world.Step();
    const std::vector<std::string> expected = {"OnPointerDown", "OnBeginDrag",    "OnDrag@60", "OnDrag@80",
                                               "OnPointerUp",   "OnPointerClick", "OnEndDrag"};
    EXPECT_EQ(probe->log, expected);
}

// Dragging from y 25 to -25 moves the content by -50, which takes the button along to -50..0,
// again under the pointer. The release position alone would not rule out a click, so the press
// itself has to be cancelled once the scroll view takes the drag.
TEST_F(UiEventSystem, ADragTakenByAScrollViewCancelsTheButtonPress) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    GameObject* view = MakeRect("View", canvas, {0, 0, 200, 200});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = MakeRect("Content", view, {0, 0, 200, 600});
    scroll->content = content->GetComponent<RectTransform>();
    Button* b = MakeButton("Item", content, {0, 0, 200, 50});
    b->onClick.bindings.push_back(Bind(probe, "Hit", 1));

    input().InjectPointerDown({100, 25});  // on the button
    input().InjectPointerMove({100, -25});
    input().InjectPointerUp({100, -25});
    world.Step();
    EXPECT_EQ(probe->hits, 0) << "dragging scrolled instead of clicking";
    EXPECT_EQ(content->GetComponent<RectTransform>()->rectReference().y, -50);
    EXPECT_FALSE(b->isPointerDown());

    // From -50, a drag of +500 would put the content at 450, but it must stop at 0, where its top
    // edge meets the view's.
    input().InjectPointerDown({100, 100});
    input().InjectPointerMove({100, 600});
    input().InjectPointerUp({100, 600});
    world.Step();
    EXPECT_EQ(content->GetComponent<RectTransform>()->rectReference().y, 0) << "clamped at the top";

    // The drag below goes upwards from 0, a direction in which an enabled view would scroll, so
    // the unchanged position is due to the disabling.
    scroll->SetEnabled(false);
    input().InjectPointerDown({100, 150});
    input().InjectPointerMove({100, 50});
    input().InjectPointerUp({100, 50});
    world.Step();
    EXPECT_EQ(content->GetComponent<RectTransform>()->rectReference().y, 0)
        << "a disabled scroll view stays put";
}

// T0 covers x 0 to 80 and T1 covers 100 to 180, so both taps at x 140 land on T1. The first turns
// it on and T0 off through the shared group. The second would leave none on and is refused.
TEST_F(UiEventSystem, ToggleFlipsOnClickAndGroupsKeepOneOn) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* toggles[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* go = MakeRect(i == 0 ? "T0" : "T1", canvas, {i * 100.0f, 0, 80, 80});
        go->AddComponent<Image>();
        Image* check = MakeImage("Check", go, {0, 0, 80, 80});
        toggles[i] = go->AddComponent<Toggle>();
        toggles[i]->graphic = check;
        toggles[i]->isOn = i == 0;
        toggles[i]->group = group;
        // isOn was written directly as a field, so the check mark has to be brought in line by
        // hand before its visibility is tested.
        toggles[i]->SyncGraphic();
    }
    // Bound after the setup, and on T1 alone, so one hit stands for its single change from off to
    // on.
    toggles[1]->onValueChanged.bindings.push_back(Bind(probe, "Hit", 1));
    EXPECT_FALSE(IsShown(toggles[1]->graphic.get()));
    Tap({140, 40});
    EXPECT_TRUE(toggles[1]->isOn);
    EXPECT_FALSE(toggles[0]->isOn);
    EXPECT_TRUE(IsShown(toggles[1]->graphic.get()));
    EXPECT_EQ(probe->hits, 1);
    Tap({140, 40});
    EXPECT_TRUE(toggles[1]->isOn) << "the last one on stays on";
}

TEST_F(UiEventSystem, InputFieldTakesTypedTextWhileFocused) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    GameObject* go = MakeRect("Field", canvas, {0, 0, 300, 50});
    go->AddComponent<Image>();
    Text* label = MakeRect("Text", go, {0, 0, 300, 50})->AddComponent<Text>();
    Text* placeholder = MakeRect("Placeholder", go, {0, 0, 300, 50})->AddComponent<Text>();
    placeholder->text = "Name...";
    auto* field = go->AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = placeholder;
    field->characterLimit = 5;
    field->onEndEdit.bindings.push_back(Bind(probe, "Hit", 1));
    // Called after label, placeholder and limit are assigned, because it works on those parts.
    field->UpdateLabel();

    // The field has no focus yet, so this text must be dropped and not kept for when the field is
    // tapped.
    input().InjectText("ignored");
    world.Step();
    EXPECT_EQ(field->text, "");
    Tap({10, 10});
    EXPECT_TRUE(field->isFocused());
    input().InjectText("Digger");
    world.Step();
    EXPECT_EQ(field->text, "Digge") << "cut at the character limit";
    EXPECT_EQ(label->text, "Digge");
    EXPECT_FALSE(placeholder->enabled());
    // The key events of this frame are handled in order: Backspace turns "Digge" into "Digg", then
    // Return ends the edit, keeps the text and fires onEndEdit once.
    input().InjectKey("Backspace", true);
    input().InjectKey("Backspace", false);
    input().InjectKey("Return", true);
    world.Step();
    EXPECT_EQ(field->text, "Digg");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(probe->hits, 1);
    // Focuses the field again and then presses outside it. onEndEdit fires a second time although
    // nothing was typed in between.
    Tap({10, 10});
    Tap({600, 600});
    EXPECT_FALSE(field->isFocused()) << "a press elsewhere ends the edit";
    EXPECT_EQ(probe->hits, 2);
}

// A bound key works its control like a pointer: Q gives the button's trigger Down and Up, and the
// slider reports isPointerDown while its key is held. Both keys change in the same frame, so one
// binding must not get in the way of the other.
TEST_F(UiEventSystem, KeyBindingHoldsAndReleasesItsControl) {
    GameObject* canvas = MakeCanvas("Canvas");
    UiTestProbe* probe = MakeProbe();
    Button* b = MakeButton("Swing", canvas, {0, 0, 100, 100});
    auto* trigger = b->gameObject()->AddComponent<EventTrigger>();
    trigger->pointerDown.bindings.push_back(Bind(probe, "Down"));
    trigger->pointerUp.bindings.push_back(Bind(probe, "Up"));
    b->gameObject()->AddComponent<UiKeyBinding>()->key = "Q";
    Slider* s = MakeSlider("Boom", canvas, {300, 0, 200, 40});
    s->SetValueWithoutNotify(0.5f);
    auto* sk = s->gameObject()->AddComponent<UiKeyBinding>();
    sk->key = "UpArrow";
    sk->negativeKey = "DownArrow";

    input().InjectKey("Q", true);
    input().InjectKey("DownArrow", true);
    world.Step();
    EXPECT_EQ(probe->log, std::vector<std::string>{"Down"});
    // One Step with the negative key held takes the slider from 0.5 straight to its minimum.
    EXPECT_FLOAT_EQ(s->value, 0.0f);
    EXPECT_TRUE(s->isPointerDown());
    input().InjectKey("Q", false);
    input().InjectKey("DownArrow", false);
    world.Step();
    EXPECT_EQ(probe->log, (std::vector<std::string>{"Down", "Up"}));
    EXPECT_FALSE(s->isPointerDown());

    // Q was released above, so the next press is a new one. The log staying at two entries shows
    // that the inactive button did not receive it.
    b->gameObject()->SetActive(false);
    input().InjectKey("Q", true);
    world.Step();
    EXPECT_EQ(probe->log.size(), 2u) << "a hidden control ignores its key";
}

}  // namespace
}  // namespace engine::uitest
