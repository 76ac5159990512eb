/*
 * Only registers the navigation line for reflection.
 */
#include "game/vehicles/road/RoadNav.h"

namespace game {

CSIM_REFLECT(RoadNav) {
    CSIM_FIELD(NavLine);
}

}  // namespace game
