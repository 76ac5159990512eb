/*
 * Moves the arm joint from two press-and-hold buttons. The button methods set or clear a flag per
 * direction, and Update hands both to StepJoint, which turns, ramps, and resets the rates once
 * neither is held.
 */
#include "game/vehicles/excavator/ExcuvatorPartMove2.h"

#include "game/vehicles/excavator/JointMotion.h"

namespace game {

using namespace engine;

Ref<ExcuvatorPartMove2> ExcuvatorPartMove2::Static;

CSIM_REFLECT(ExcuvatorPartMove2) {
    CSIM_FIELD(speed);
    CSIM_FIELD(speed2);
    CSIM_FIELD(ActiobBool);
    CSIM_FIELD(ActiobBool2);
    CSIM_METHOD(UPBtnClickDown);
    CSIM_METHOD(UPBtnClickUp);
    CSIM_METHOD(DOWNBtnClickDown);
    CSIM_METHOD(DOWNBtnClickUp);
}

void ExcuvatorPartMove2::Start() {
    Static = this;
}

void ExcuvatorPartMove2::Update() {
    // From rest the rate reaches its cap of 15 after 30 held frames. For a pure X turn the range
    // is about -34 to 4 degrees.
    static constexpr JointLimits kLimits{-0.29f, 0.0344f, 0.5f, 15.0f};
    StepJoint(*transform(), kLimits, ActiobBool, ActiobBool2, speed, speed2);
}

void ExcuvatorPartMove2::UPBtnClickDown() {
    ActiobBool = true;
}
void ExcuvatorPartMove2::UPBtnClickUp() {
    ActiobBool = false;
}
void ExcuvatorPartMove2::DOWNBtnClickDown() {
    ActiobBool2 = true;
}
void ExcuvatorPartMove2::DOWNBtnClickUp() {
    ActiobBool2 = false;
}

}  // namespace game
