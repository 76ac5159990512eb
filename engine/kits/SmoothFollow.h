#pragma once
// Follow camera that trails a target from behind: its yaw and height catch up with the target's
// at the given damping rates, so quick turns swing the view round smoothly.
#include "engine/core/World.h"

namespace engine {

class SmoothFollow : public Behaviour {
    CSIM_CLASS(SmoothFollow, Behaviour)
public:
    Ref<Transform> target;
    /// Horizontal distance behind the target, metres.
    float distance = 10.0f;
    /// Height above the target, metres.
    float height = 5.0f;
    /// Rate at which the height catches up, per second; 0 keeps the current height.
    float heightDamping = 2.0f;
    /// Rate at which the yaw catches up, per second; 0 keeps the current yaw.
    float rotationDamping = 3.0f;

    void LateUpdate() override;
    /// Jumps to the resting place behind the target at once.
    void SnapToTarget();
};

}  // namespace engine
