/*
 * Moves the boom joint from two press-and-hold buttons. Up commands the -X turn and down the +X
 * turn; Update passes both flags to StepJoint, which keeps the rates between frames.
 */
#include "game/vehicles/excavator/ExcuvatorSandBoom.h"

#include "game/vehicles/excavator/JointMotion.h"

namespace game {

using namespace engine;

Ref<ExcuvatorSandPart1Move> ExcuvatorSandPart1Move::Static;

CSIM_REFLECT(ExcuvatorSandPart1Move) {
    CSIM_FIELD(speed);
    CSIM_FIELD(speed2);
    CSIM_FIELD(ActiobBool);
    CSIM_FIELD(ActiobBool2);
    CSIM_METHOD(UPBtnClickDown);
    CSIM_METHOD(UPBtnClickUp);
    CSIM_METHOD(DOWNBtnClickDown);
    CSIM_METHOD(DOWNBtnClickUp);
}

void ExcuvatorSandPart1Move::Start() {
    Static = this;
}

void ExcuvatorSandPart1Move::Update() {
    // The range is about -55 to 11 degrees for a pure X turn. Rates reset only in a frame with
    // neither flag set, so a direct change of direction keeps the old direction's rate stored.
    static constexpr JointLimits kLimits{-0.46f, 0.09733339f, 0.5f, 15.0f};
    StepJoint(*transform(), kLimits, ActiobBool, ActiobBool2, speed, speed2);
}

void ExcuvatorSandPart1Move::UPBtnClickDown() {
    ActiobBool = true;
}
void ExcuvatorSandPart1Move::UPBtnClickUp() {
    ActiobBool = false;
}
void ExcuvatorSandPart1Move::DOWNBtnClickDown() {
    ActiobBool2 = true;
}
void ExcuvatorSandPart1Move::DOWNBtnClickUp() {
    ActiobBool2 = false;
}

}  // namespace game
