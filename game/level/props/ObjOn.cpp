/*
 * Passes its own enabling on to obj; disabling it does not hide obj again.
 */
#include "game/level/props/ObjOn.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ObjOn) {
    CSIM_FIELD(obj);
}

void ObjOn::OnEnable() {
    Show(obj);
}

}  // namespace game
