/*
 * Turns one manual joint while a button is held and shows the image for that direction. The button
 * methods only set flags; Update passes them to StepJoint, which turns the joint and ramps the
 * rate, and then refreshes the images.
 */
#include "game/vehicles/excavator/ExcuvatorManualJoint.h"

#include "game/vehicles/excavator/JointMotion.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ExcuvatorPart1Move) {
    CSIM_FIELD(speed);
    CSIM_FIELD(speed2);
    CSIM_FIELD(ActiobBool);
    CSIM_FIELD(ActiobBool2);
    CSIM_FIELD(ForwardImage);
    CSIM_FIELD(NeutralImage);
    CSIM_FIELD(ReverseImage);
    CSIM_FIELD(Hand1);
    CSIM_FIELD(starter);
    CSIM_FIELD(counter);
    CSIM_METHOD(UPBtnClickDown);
    CSIM_METHOD(UPBtnClickUp);
    CSIM_METHOD(DOWNBtnClickDown);
    CSIM_METHOD(DOWNBtnClickUp);
}

void ShowDirection(const Ref<GameObject>& forward, const Ref<GameObject>& neutral,
                   const Ref<GameObject>& reverse, int direction) {
    SetActive(forward, direction > 0);
    SetActive(neutral, direction == 0);
    SetActive(reverse, direction < 0);
}

void ExcuvatorPart1Move::Start() {
    ActiobBool = ActiobBool2 = false;
    speed = speed2 = 0;
    ShowDirection(ForwardImage, NeutralImage, ReverseImage, 0);
}

void ExcuvatorPart1Move::Update() {
    if (starter) {
        // At 3 units per second the hint goes after about a third of a second. The counter is not
        // reset when starter clears, so separate holds add up.
        counter += 3 * Time::deltaTime();
        if (counter >= 1) Hide(Hand1);
    }
    // The limits are quaternion x values, not degrees: for a pure X turn, -0.26 is about -30
    // degrees and -0.0873 about -10. With no cap, ten held frames from rest bring the rate to 20.
    static constexpr JointLimits kLimits{-0.26f, -0.08733339f, 2.0f, 0.0f};
    StepJoint(*transform(), kLimits, ActiobBool, ActiobBool2, speed, speed2);
    // With both buttons held the forward image wins, just as StepJoint then ramps only the
    // negative rate.
    ShowDirection(ForwardImage, NeutralImage, ReverseImage, ActiobBool ? 1 : ActiobBool2 ? -1 : 0);
}

void ExcuvatorPart1Move::UPBtnClickDown() {
    ActiobBool = true;
}
void ExcuvatorPart1Move::UPBtnClickUp() {
    ActiobBool = false;
}
void ExcuvatorPart1Move::DOWNBtnClickDown() {
    ActiobBool2 = true;
}
void ExcuvatorPart1Move::DOWNBtnClickUp() {
    ActiobBool2 = false;
}

}  // namespace game
