#pragma once
#include "engine/Script.h"

namespace game {

/// A level's own chase-camera framing, applied when the level starts.
class CameraValue : public engine::Behaviour {
    CSIM_CLASS(CameraValue, engine::Behaviour)
public:
    engine::Ref<engine::VehicleCamera> vdxCam;
    bool tpsBool = true;
    float TpsDistance = 0, TpsHeight = 0;
    bool tpsPitchBool = false;
    float TpsPitchAngle = 0;
    bool topBool = false;
    float TopDistance = 0;

    void Start() override;
};

}  // namespace game
