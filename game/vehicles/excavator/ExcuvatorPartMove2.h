/*
 * Gives the button-driven arm joint its turning limits and its press and release handlers.
 */
#pragma once
#include "game/vehicles/excavator/ButtonJoint.h"

namespace game {

/// The arm joint.
class ExcuvatorPartMove2 : public ButtonJoint {
    CSIM_CLASS(ExcuvatorPartMove2, ButtonJoint)
public:
    static engine::Ref<ExcuvatorPartMove2> Static;

    void Start() override;
    // The rate gains 0.5 a frame, so it reaches the cap of 15 after 30 frames.
    JointLimits limits() const override { return {-0.29f, 0.0344f, 0.5f, 15.0f}; }

    void UPBtnClickDown();
    void UPBtnClickUp();
    void DOWNBtnClickDown();
    void DOWNBtnClickUp();
};

}  // namespace game
