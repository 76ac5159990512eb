/*
 * Tracks pointer and focus state for controls and turns left clicks into button events and toggle
 * changes. Canvas groups on the object or its ancestors can switch interaction off. Toggle changes
 * made through the setters or a click go through Toggle::Set, which applies the group's rule,
 * updates the checkmark and then notifies. A group holds no member list; it searches the world for
 * toggles that refer to it, so membership follows each toggle's group field.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

CSIM_REFLECT(Selectable) {
    CSIM_FIELD(interactable);
    CSIM_FIELD(targetGraphic);
    CSIM_FIELD(transition);
    CSIM_FIELD(normalColor);
    CSIM_FIELD(highlightedColor);
    CSIM_FIELD(pressedColor);
    CSIM_FIELD(selectedColor);
    CSIM_FIELD(disabledColor);
    CSIM_FIELD(colorMultiplier);
    CSIM_FIELD(highlightedSprite);
    CSIM_FIELD(pressedSprite);
    CSIM_FIELD(disabledSprite);
    CSIM_METHOD(SetInteractable);
}
CSIM_REFLECT(Button) {
    CSIM_FIELD(onClick);
}
CSIM_REFLECT(Toggle) {
    CSIM_FIELD(isOn);
    CSIM_FIELD(graphic);
    CSIM_FIELD(group);
    CSIM_FIELD(onValueChanged);
    CSIM_METHOD(SetIsOn);
}
CSIM_REFLECT(ToggleGroup) {
    CSIM_FIELD(allowSwitchOff);
}

// ---- Selectable ---------------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // The walk stops only after all groups on this object are checked, so another group
            // beside the one that ignores its parents can still switch interaction off.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority: a focused control under the pointer reports
    // Selected, not Highlighted, and a pressed one reports Pressed even while focused.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown()) return SelectionState::Pressed;
    // Keyboard and controller focus (the event system's selected object) shows as Selected.
    if (World* w = gameObject() ? gameObject()->world() : nullptr)
        if (auto* es = w->FindSystem<EventSystem>(); es && es->currentSelectedGameObject() == gameObject())
            return SelectionState::Selected;
    if (isPointerInside()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Presses are counted, so with two pointers down and one lifted the control stays pressed.
    // OnPointerUp stops at zero, since OnDisable may have cleared the count while a pointer was
    // still down.
    ++*pointerDowns_;
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    *pointerDowns_ = std::max(0, *pointerDowns_ - 1);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    ++*pointerInside_;
}

void Selectable::OnPointerExit(const PointerEventData&) {
    *pointerInside_ = std::max(0, *pointerInside_ - 1);
}

void Selectable::OnDisable() {
    // Clearing both counts keeps a control disabled in mid-press from coming back as pressed or
    // highlighted.
    pointerDowns_ = 0;
    pointerInside_ = 0;
}

// ---- Button -------------------------------------------------------------------------------------

void Button::OnPointerClick(const PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Tested at click time, so a control switched off between press and release does not fire.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- Toggle -------------------------------------------------------------------------------------

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    const bool before = isOn;
    // Stored before the group is asked, because AnyTogglesOn counts this toggle too. Turning off
    // the only toggle that is on makes it return false; without allowSwitchOff isOn goes back to
    // true, equals before, and no event is sent.
    isOn = value;
    ToggleGroup* g = group.get();
    if (before != value && g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last toggle on in a group that does not allow switching off stays on.
        if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn = true;
            if (!before)
                for (Toggle* t : g->toggles())
                    if (t != this && t->isOn) t->Set(false, notify);
        }
    }
    // Runs even when nothing changed, so the checkmark also catches up with a direct write to
    // isOn. In a group, the toggles being turned off send their events before this one does.
    SyncGraphic();
    if (notify && isOn != before) onValueChanged.Invoke(isOn);
}

void Toggle::SyncGraphic() {
    if (Graphic* g = graphic.get()) g->SetHiddenByOwner(!isOn);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Set(!isOn, true);
}

void Toggle::OnEnable() {
    // Brings the checkmark in line with an isOn that was set without going through Set.
    SyncGraphic();
}

// ---- ToggleGroup --------------------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    World* w = gameObject() ? gameObject()->world() : nullptr;
    if (!w) return out;
    for (Toggle* t : w->FindObjectsOfType<Toggle>(true))
        if (t->group.get() == this) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn) return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool keep = allowSwitchOff;
    // Without this the last toggle would switch itself back on in Toggle::Set. The toggles'
    // onValueChanged handlers run while the flag is still true; the old value returns after the
    // loop.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->SetIsOn(false);
    allowSwitchOff = keep;
}

}  // namespace engine
