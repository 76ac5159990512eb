/*
 * Lists the fields that reflection exposes for the trigger and binding components, and ties axis
 * bindings to their world's EventSystem.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace engine {

CSIM_REFLECT(EventTrigger) {
    CSIM_FIELD(pointerDown);
    CSIM_FIELD(pointerUp);
    CSIM_FIELD(pointerClick);
    CSIM_FIELD(pointerEnter);
    CSIM_FIELD(pointerExit);
    CSIM_FIELD(beginDrag);
    CSIM_FIELD(drag);
    CSIM_FIELD(endDrag);
}
CSIM_REFLECT(UiKeyBinding) {
    CSIM_FIELD(key);
    CSIM_FIELD(negativeKey);
}
CSIM_REFLECT(UiAxisBinding) {
    CSIM_FIELD(axis);
    CSIM_FIELD(deadZone);
    CSIM_FIELD(invert);
}

// Key bindings need no such hook: they are searched for when a key event arrives, while axes are
// polled every frame.
void UiAxisBinding::OnEnable() {
    if (World* w = gameObject()->world()) w->GetSystem<EventSystem>().AddAxisBinding(this);
}

void UiAxisBinding::OnDisable() {
    if (World* w = gameObject()->world()) w->GetSystem<EventSystem>().RemoveAxisBinding(this);
}

}  // namespace engine
