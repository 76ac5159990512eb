/*
 * Passes its own disabling on to obj; enabling it again does not bring obj back.
 */
#include "game/level/props/ObjOff.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ObjOff) {
    CSIM_FIELD(obj);
}

void ObjOff::OnDisable() {
    Hide(obj);
}

}  // namespace game
