/*
 * Turns a key into synthetic pointer events for the handler components on the same object. Update
 * calls Press and Release from the key state, and pressed_ pairs them, so repeated calls of either
 * do nothing.
 */
#include "engine/kits/KeyToButton.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CSIM_REFLECT(KeyToButton) {
    CSIM_FIELD(key);
    CSIM_METHOD(Press);
}

PointerEventData KeyToButton::MakeEvent() const {
    PointerEventData e;
    e.pointerId = kPointerId;
    if (auto* rt = GetComponent<RectTransform>()) e.position = e.pressPosition = rt->centerReference();
    e.pointerEnter = e.pointerPress = e.rawPointerPress = Ref<GameObject>(gameObject());
    e.eligibleForClick = true;
    e.clickCount = 1;
    return e;
}

void KeyToButton::Press() {
    if (*pressed_) return;
    pressed_ = true;
    const PointerEventData e = MakeEvent();
    for (auto* h : GetComponents<IPointerDownHandler>())
        if (auto* c = dynamic_cast<Component*>(h); c && c != this && c->enabled()) h->OnPointerDown(e);
}

void KeyToButton::Release(bool click) {
    if (!*pressed_) return;
    // Cleared before the handlers run, so a Release made from inside one returns at once.
    pressed_ = false;
    const PointerEventData e = MakeEvent();
    for (auto* h : GetComponents<IPointerUpHandler>())
        if (auto* c = dynamic_cast<Component*>(h); c && c != this && c->enabled()) h->OnPointerUp(e);
    // Checked after the up handlers, since one of them may have deactivated the object.
    if (!click || !gameObject()->activeInHierarchy()) return;
    for (auto* h : GetComponents<IPointerClickHandler>())
        if (auto* c = dynamic_cast<Component*>(h); c && c->enabled()) h->OnPointerClick(e);
}

void KeyToButton::Update() {
    if (key.empty()) return;
    // The second test catches a key that was already down when this component began updating.
    if (Input::GetKeyDown(key) || (!*pressed_ && Input::GetKey(key))) Press();
    // A Press made by code while the key is up also ends here, with a click, at the next Update.
    if (*pressed_ && !Input::GetKey(key)) Release(true);
}

void KeyToButton::OnDisable() {
    // Handlers get their pointer up, but no click.
    Release(false);
}

}  // namespace engine
