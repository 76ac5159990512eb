/*
 * Enabling the object starts a timer of Delaytime seconds, and when it runs out the object
 * deactivates itself.
 */
#include "game/level/props/AutoOffObj.h"

namespace game {

using namespace engine;

CSIM_REFLECT(AutoOffObj) {
    CSIM_FIELD(Delaytime);
    CSIM_METHOD(OffObj);
}

void AutoOffObj::OnEnable() {
    Invoke(&AutoOffObj::OffObj, Delaytime);
}

void AutoOffObj::OffObj() {
    gameObject()->SetActive(false);
}

}  // namespace game
