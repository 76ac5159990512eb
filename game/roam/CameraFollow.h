#pragma once
#include <vector>

#include "engine/Script.h"

namespace game {

/// On the main camera of the key-driven enter and exit: follows the driven car, or the walking
/// character when it has no camera of its own.
class CameraFollow : public engine::Behaviour {
    CSIM_CLASS(CameraFollow, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::Transform>> targetCars;
    engine::Ref<engine::Transform> targetCharacter;
    bool fpCharacter = false;  ///< the character has its own camera; this one is for cars only
    engine::Ref<engine::Transform> camTarget;
    float distance = 0, height = 0;
    float Distance = 6, Height = 5;
    float heightDamping = 0.5f;
    float rotationDamping = 1;

    void Awake() override;
    void LateUpdate() override;

    /// The car of `targetCars` whose driving scripts include an enabled one; null when none.
    engine::Transform* DrivenCar() const;

private:
    void SetCameraOn(bool on);
};

}  // namespace game
