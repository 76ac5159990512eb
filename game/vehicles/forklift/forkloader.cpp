/*
 * Registers the trigger reference that Palletload shows again at drop-off.
 */
#include "game/vehicles/forklift/forkloader.h"

namespace game {

CSIM_REFLECT(forkloader) {
    CSIM_FIELD(forktrigr);
}

}  // namespace game
