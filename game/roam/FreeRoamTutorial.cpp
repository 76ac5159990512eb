/*
 * Registers the tour's point list with the engine's reflection, nothing more.
 */
#include "game/roam/FreeRoamTutorial.h"

namespace game {

CSIM_REFLECT(FreeRoamTutorial) {
    CSIM_FIELD(Points);
}

}  // namespace game
