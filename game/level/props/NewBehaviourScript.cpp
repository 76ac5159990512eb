/*
 * Gives the type an empty reflection body and no behaviour.
 */
#include "game/level/props/NewBehaviourScript.h"

namespace game {

CSIM_REFLECT(NewBehaviourScript) {}

}  // namespace game
