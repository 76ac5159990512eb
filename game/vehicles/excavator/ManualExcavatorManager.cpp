/*
 * Records the object last reported inside the trigger and keeps it after that object leaves.
 */
#include "game/vehicles/excavator/ManualExcavatorManager.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ManualExcavatorManager) {
    CSIM_FIELD(tempTriggerGo);
}

void ManualExcavatorManager::OnTriggerStay(Collider* other) {
    if (other) tempTriggerGo = other->gameObject();
}

}  // namespace game
