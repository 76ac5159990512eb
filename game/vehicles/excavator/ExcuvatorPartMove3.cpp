/*
 * Turns a joint towards +X while the down button is held, and hides a hand hint after enough
 * holding. Each button method switches a motion flag together with its hint timer; Update advances
 * the timers, steps the joint and then refreshes the images.
 */
#include "game/vehicles/excavator/ExcuvatorPartMove3.h"

#include <limits>

#include "game/vehicles/excavator/ExcuvatorManualJoint.h"
#include "game/vehicles/excavator/JointMotion.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ExcuvatorPartMove3) {
    CSIM_FIELD(speed);
    CSIM_FIELD(speed2);
    CSIM_FIELD(ActiobBool);
    CSIM_FIELD(ActiobBool2);
    CSIM_FIELD(ForwardImage);
    CSIM_FIELD(NeutralImage);
    CSIM_FIELD(ReverseImage);
    CSIM_FIELD(Hand1);
    CSIM_FIELD(hand2);
    CSIM_FIELD(starter);
    CSIM_FIELD(downstart);
    CSIM_FIELD(Once);
    CSIM_FIELD(counter);
    CSIM_FIELD(downCounter);
    CSIM_METHOD(UPBtnClickDown);
    CSIM_METHOD(UPBtnClickUp);
    CSIM_METHOD(DOWNBtnClickDown);
    CSIM_METHOD(DOWNBtnClickUp);
}

void ExcuvatorPartMove3::Start() {
    ActiobBool = ActiobBool2 = false;
    speed = speed2 = 0;
    ShowDirection(ForwardImage, NeutralImage, ReverseImage, 0);
}

void ExcuvatorPartMove3::Update() {
    const float dt = Time::deltaTime();
    if (starter) {
        // Timers run at 3 units per second, so this hint needs about 0.67 s of holding and the
        // other 0.5 s. Release pauses a timer without resetting it, so short presses add up.
        counter += 3 * dt;
        // Once is shared by both hints: whichever timer finishes first closes the other's branch
        // too.
        if (counter >= 2 && !Once) {
            Hide(Hand1);
            Once = true;
        }
    }
    if (downstart) {
        downCounter += 3 * dt;
        if (downCounter >= 1.5f && !Once) {
            Hide(hand2);
            Once = true;
        }
    }
    // No negative turn: the -X limit is never passed, so the up button only ramps and shows.
    static constexpr JointLimits kLimits{std::numeric_limits<float>::infinity(), 0.5062159f, 2.0f, 0.0f};
    // The limit 0.5062159 is about 61 degrees for a pure X turn. With no cap, the held rate grows
    // by 2 each frame, even when the joint rests at its limit.
    StepJoint(*transform(), kLimits, ActiobBool, ActiobBool2, speed, speed2);
    ShowDirection(ForwardImage, NeutralImage, ReverseImage, ActiobBool ? 1 : ActiobBool2 ? -1 : 0);
}

void ExcuvatorPartMove3::UPBtnClickDown() {
    ActiobBool = starter = true;
}
void ExcuvatorPartMove3::UPBtnClickUp() {
    ActiobBool = starter = false;
}
void ExcuvatorPartMove3::DOWNBtnClickDown() {
    ActiobBool2 = downstart = true;
}
void ExcuvatorPartMove3::DOWNBtnClickUp() {
    ActiobBool2 = downstart = false;
}

}  // namespace game
