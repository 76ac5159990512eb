/*
 * Moves the bucket joint from two press-and-hold buttons, with Update feeding their flags to
 * StepJoint.
 */
#include "game/vehicles/excavator/ExcuvatorSandBucket.h"

#include "game/vehicles/excavator/JointMotion.h"

namespace game {

using namespace engine;

Ref<ExcuvatorSandPart3> ExcuvatorSandPart3::Static;

CSIM_REFLECT(ExcuvatorSandPart3) {
    CSIM_FIELD(speed);
    CSIM_FIELD(speed2);
    CSIM_FIELD(ActiobBool);
    CSIM_FIELD(ActiobBool2);
    CSIM_METHOD(UPBtnClickDown);
    CSIM_METHOD(UPBtnClickUp);
    CSIM_METHOD(DownBtnClickDown);
    CSIM_METHOD(DownBtnClickUp);
}

void ExcuvatorSandPart3::Start() {
    Static = this;
}

void ExcuvatorSandPart3::Update() {
    // The cap is tested before the step, so the rate passes it slightly: 14 frames give 49, the
    // 15th gives 52.5, where it stays.
    static constexpr JointLimits kLimits{-0.26f, 0.55f, 3.5f, 50.0f};
    StepJoint(*transform(), kLimits, ActiobBool, ActiobBool2, speed, speed2);
}

void ExcuvatorSandPart3::UPBtnClickDown() {
    // Up drives the positive flag here, the reverse of the boom and arm joints, because positive
    // curls the bucket in.
    ActiobBool2 = true;
}
void ExcuvatorSandPart3::UPBtnClickUp() {
    ActiobBool2 = false;
}
void ExcuvatorSandPart3::DownBtnClickDown() {
    ActiobBool = true;
}
void ExcuvatorSandPart3::DownBtnClickUp() {
    ActiobBool = false;
}

}  // namespace game
