#include "game/level/props/DelayOFF.h"

namespace game {

using namespace engine;

CSIM_REFLECT(DelayOFF) {
    CSIM_FIELD(Delaytime);
    CSIM_METHOD(OffThis);
}

void DelayOFF::OnEnable() {
    Invoke(&DelayOFF::OffThis, Delaytime);
}

// Scheduled again at start, as the scenes expect; the second hide finds the object already hidden.
void DelayOFF::Start() {
    Invoke(&DelayOFF::OffThis, Delaytime);
}

void DelayOFF::OffThis() {
    gameObject()->SetActive(false);
}

}  // namespace game
