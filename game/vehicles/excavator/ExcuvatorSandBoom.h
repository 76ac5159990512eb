#pragma once
// Holds the scene script ExcuvatorSandPart1Move: the boom joint.
#include "game/vehicles/excavator/ButtonJoint.h"

namespace game {

/// The boom joint: the negative direction raises it.
class ExcuvatorSandPart1Move : public ButtonJoint {
    CSIM_CLASS(ExcuvatorSandPart1Move, ButtonJoint)
public:
    static engine::Ref<ExcuvatorSandPart1Move> Static;

    void Start() override;
    JointLimits limits() const override { return {-0.46f, 0.09733339f, 0.5f, 15.0f}; }

    void UPBtnClickDown();
    void UPBtnClickUp();
    void DOWNBtnClickDown();
    void DOWNBtnClickUp();
};

}  // namespace game
