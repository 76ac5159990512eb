#pragma once
#include "engine/Script.h"

namespace game {

/// The menu camera's slow turn round the display vehicles: it spins the pivot that the camera's
/// follow behaviour trails, so the camera circles the turntable while both are enabled.
class MenuCameraRotate : public engine::Behaviour {
    CSIM_CLASS(MenuCameraRotate, engine::Behaviour)
public:
    engine::Ref<engine::Transform> pivot;
    /// Yaw rate of the pivot, degrees per second.
    float degreesPerSecond = 12.0f;

    void Update() override;
};

}  // namespace game
