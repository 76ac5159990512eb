/*
 * Only registers the drilled piece's looks for reflection.
 */
#include "game/vehicles/road/RoadDrill.h"

namespace game {

CSIM_REFLECT(RoadDrill) {
    CSIM_FIELD(roadDrillTexture);
    CSIM_FIELD(dirtTexture);
    CSIM_FIELD(debris);
}

}  // namespace game
