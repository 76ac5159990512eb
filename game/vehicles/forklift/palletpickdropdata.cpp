/*
 * Registers the slot's two values; it has no behaviour itself.
 */
#include "game/vehicles/forklift/palletpickdropdata.h"

namespace game {

CSIM_REFLECT(palletpickdropdata) {
    CSIM_FIELD(forkliftPos);
    CSIM_FIELD(loadpalletontruck);
}

}  // namespace game
