/*
 * Publishes the arm through a static reference for the sliders and preset zones, and hands its
 * flags and rates to StepJoint in every physics step.
 */
#include "game/vehicles/loader/CatterpillarBladeMove.h"

#include "game/vehicles/loader/JointStep.h"

namespace game {

using namespace engine;

Ref<CatterpillarBladeMove> CatterpillarBladeMove::StaTic_CPBM;

CSIM_REFLECT(CatterpillarBladeMove) {
    CSIM_FIELD(speed);
    CSIM_FIELD(speed2);
    CSIM_FIELD(ActiobBool);
    CSIM_FIELD(ActiobBool2);
    CSIM_METHOD(UPBtnClickDown);
    CSIM_METHOD(UpBtnClickUp);
    CSIM_METHOD(DownBtnClickDown);
    CSIM_METHOD(DownBtnClickUp);
    CSIM_METHOD(atiobolfalse_func);
}

void CatterpillarBladeMove::Awake() {
    StaTic_CPBM = this;
}

void CatterpillarBladeMove::FixedUpdate() {
    // Both rates start at 0, so the first held step turns nothing; the negative rate then runs
    // 0.2, 0.4 and so on.
    const JointLimits limits{kNegativeLimit, true, kPositiveLimit, kNegativeStep, kPositiveStep};
    StepJoint(*transform(), limits, Time::fixedDeltaTime(), ActiobBool, ActiobBool2, speed, speed2);
}

}  // namespace game
