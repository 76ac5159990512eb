/*
 * Registers an empty script type with no fields or methods listed.
 */
#include "game/level/props/DigConstructionLVL.h"

namespace game {

CSIM_REFLECT(DigConstructionLVL) {}

}  // namespace game
