/*
 * Holds one Transform reference and registers it for reflection, with no behaviour of its own.
 */
#include "game/level/props/Respawn.h"

namespace game {

using namespace engine;

CSIM_REFLECT(Respawn) {
    CSIM_FIELD(RespawnPos);
}

}  // namespace game
