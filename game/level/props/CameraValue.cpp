/*
 * Copies the level's framing numbers into the scene's VehicleCamera once at start; a group whose
 * switch is off leaves the camera's own setting alone.
 */
#include "game/level/props/CameraValue.h"

namespace game {

using namespace engine;

CSIM_REFLECT(CameraValue) {
    CSIM_FIELD(vdxCam);
    CSIM_FIELD(tpsBool);
    CSIM_FIELD(TpsDistance);
    CSIM_FIELD(TpsHeight);
    CSIM_FIELD(tpsPitchBool);
    CSIM_FIELD(TpsPitchAngle);
    CSIM_FIELD(topBool);
    CSIM_FIELD(TopDistance);
}

void CameraValue::Start() {
    vdxCam = FindObjectOfType<VehicleCamera>(true);
    VehicleCamera* cam = vdxCam.get();
    if (!cam) return;
    // Distance and height share one switch, so turning it on applies both, even if one is still 0.
    if (tpsBool) {
        cam->tpsDistance = TpsDistance;
        cam->tpsHeight = TpsHeight;
    }
    if (topBool) cam->topDistance = TopDistance;
    if (tpsPitchBool) cam->tpsPitch = TpsPitchAngle;
}

}  // namespace game
