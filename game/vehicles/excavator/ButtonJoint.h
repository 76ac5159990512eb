#pragma once
// The excavator's button-driven arm joints: held buttons set a direction, each frame turns the joint
// about local X within its limits (JointMotion.h). The joints differ only in their limits.
#include "engine/Script.h"
#include "game/vehicles/excavator/JointMotion.h"

namespace game {

class ButtonJoint : public engine::Behaviour {
    CSIM_CLASS(ButtonJoint, engine::Behaviour)
public:
    float speed = 0, speed2 = 0;
    bool ActiobBool = false;   ///< about -X
    bool ActiobBool2 = false;  ///< about +X

    void Update() override;
    /// The joint's limits and ramp.
    virtual JointLimits limits() const = 0;
};

}  // namespace game
