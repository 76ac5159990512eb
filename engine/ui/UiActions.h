#pragma once
// What a tester or the automation driver does with the UI. Each action dispatches the same events a
// real pointer would on that control (enter, down, drag, up, click), at once, and refuses with a
// reason when the control is not shown or not interactable.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace engine {

struct UiResult {
    bool ok = true;
    std::string reason;  ///< why it failed; empty on success

    static UiResult Ok() { return {}; }
    static UiResult Fail(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

/// Text of the first Text in the control's children (itself included); an active one wins.
std::string LabelOf(const Selectable* control);
/// Every button whose label is `label`, shown or not, in hierarchy order.
std::vector<Button*> FindButtonsByLabel(World& world, std::string_view label);
/// The one shown, interactable button labelled `label`. Fails when none is shown, when several shown
/// buttons share the label, or when the shown one is not interactable.
UiResult FindButtonToClick(World& world, std::string_view label, Button** out);
UiResult ClickByLabel(World& world, std::string_view label);

/// Shown and interactable, or why not.
UiResult CanOperate(const Selectable* control);
/// Pointer down, up and click on the control.
UiResult Click(Selectable* control);
/// Pointer down on the control, held until Release.
UiResult Press(Selectable* control);
/// Pointer up (and click, as the pointer is still over it) on a control held by Press.
UiResult Release(Selectable* control);
/// Grabs the slider's handle and drags it to `value` (within float rounding), holding it there.
UiResult SlideTo(Slider* slider, float value);
/// Lifts the pointer holding the slider.
UiResult ReleaseSlider(Slider* slider);
// The same with an explicit pointer id (key bindings hold controls with pointers of their own).
UiResult Press(Selectable* control, int pointerId);
UiResult Release(Selectable* control, int pointerId);
UiResult SlideTo(Slider* slider, float value, int pointerId);

/// Shown texts in draw order.
std::vector<Text*> ShownTexts(World& world);
/// Topmost raycast target under a reference point, or null.
GameObject* TopmostAt(World& world, Vector2 positionRef);

}  // namespace engine
