#include "game/vehicles/forklift/forkloader.h"

namespace game {

CSIM_REFLECT(forkloader) {
    CSIM_FIELD(forktrigr);
}

CSIM_REFLECT(palletpickdropdata) {
    CSIM_FIELD(forkliftPos);
    CSIM_FIELD(loadpalletontruck);
}

}  // namespace game
