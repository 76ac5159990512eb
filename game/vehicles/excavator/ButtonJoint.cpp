/*
 * Each frame passes the joint's flags, speeds and limits to StepJoint; subclasses supply only the
 * limits.
 */
#include "game/vehicles/excavator/ButtonJoint.h"

namespace game {

CSIM_REFLECT(ButtonJoint) {
    CSIM_FIELD(speed);
    CSIM_FIELD(speed2);
    CSIM_FIELD(ActiobBool);
    CSIM_FIELD(ActiobBool2);
}

void ButtonJoint::Update() {
    StepJoint(*transform(), limits(), ActiobBool, ActiobBool2, speed, speed2);
}

}  // namespace game
