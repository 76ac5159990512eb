/*
 * Only registers the zone's lists for reflection; RoadTaskZone reads them by index.
 */
#include "game/vehicles/road/LandSlideRemove.h"

namespace game {

CSIM_REFLECT(LandSlideRemove) {
    CSIM_FIELD(RoadStones);
    CSIM_FIELD(SideStones);
    CSIM_FIELD(Arrows);
    CSIM_FIELD(Landslidemove);
}

}  // namespace game
