#pragma once
// Holds the scene script ExcuvatorSandPart3: the bucket joint.
#include "game/vehicles/excavator/ButtonJoint.h"

namespace game {

/// The bucket joint: positive curls it in (q.x above 0 holds a load), negative tips it out.
class ExcuvatorSandPart3 : public ButtonJoint {
    CSIM_CLASS(ExcuvatorSandPart3, ButtonJoint)
public:
    static engine::Ref<ExcuvatorSandPart3> Static;

    void Start() override;
    JointLimits limits() const override { return {-0.26f, 0.55f, 3.5f, 50.0f}; }

    void UPBtnClickDown();
    void UPBtnClickUp();
    void DownBtnClickDown();
    void DownBtnClickUp();
};

}  // namespace game
