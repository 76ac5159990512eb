#include "engine/ui/EventTrigger.h"

#include "engine/core/Reflect.h"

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

}  // namespace engine
