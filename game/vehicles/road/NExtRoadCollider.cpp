/*
 * Shows the next checkpoint object whenever this one is enabled.
 */
#include "game/vehicles/road/NExtRoadCollider.h"

namespace game {

using namespace engine;

CSIM_REFLECT(NExtRoadCollider) {
    CSIM_FIELD(NextCheckpointObjjj);
}

void NExtRoadCollider::OnEnable() {
    Show(NextCheckpointObjjj);
}

}  // namespace game
