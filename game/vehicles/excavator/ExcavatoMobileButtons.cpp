/*
 * Turns the excavator's four lever sliders into motion. A drag handler sets a direction, on the
 * joint's static instance for boom, arm and bucket or on the ExcavatorController for the body, and
 * gives the moving part the outline shader. The matching stop handler clears the direction,
 * recentres the lever at 0.5 and puts the plain shader back. The handlers turn nothing themselves;
 * they only leave flags and values for the joints and the controller to act on.
 */
#include "game/vehicles/excavator/ExcavatoMobileButtons.h"

#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/vehicles/excavator/ExcuvatorPartMove2.h"
#include "game/vehicles/excavator/ExcuvatorSandBoom.h"
#include "game/vehicles/excavator/ExcuvatorSandBucket.h"

namespace game {

using namespace engine;
namespace k = keys;

CSIM_REFLECT(ExcavatoMobileButtons) {
    CSIM_FIELD(excavatorBodyRotate);
    CSIM_FIELD(excavatorBoomRotate);
    CSIM_FIELD(excavatorArmRotate);
    CSIM_FIELD(excavatorBucketRotate);
    CSIM_FIELD(MechanicalSound);
    CSIM_FIELD(excController);
    CSIM_FIELD(OutLine);
    CSIM_FIELD(Unlit);
    CSIM_FIELD(autoControls);
    CSIM_FIELD(manualControls);
    CSIM_METHOD(assignExcController);
    CSIM_METHOD(ExcavatorBodyRotate);
    CSIM_METHOD(ExcavatorBodyRotateStop);
    CSIM_METHOD(ExcavatorBoomRotate);
    CSIM_METHOD(ExcavatorBoomRotateStop);
    CSIM_METHOD(ExcavatorArmRotate);
    CSIM_METHOD(ExcavatorArmRotateStop);
    CSIM_METHOD(ExcavatorBucketRotate);
    CSIM_METHOD(ExcavatorBucketRotateStop);
    CSIM_METHOD(MechSoundOn);
    CSIM_METHOD(MechSoundOff);
}

namespace {

// Setting the value without notifying keeps the recentring from running a drag handler.
void Neutral(const Ref<Slider>& s) {
    if (Slider* slider = s.get()) slider->SetValueWithoutNotify(0.5f);
}

// A slider with no joint to drive logs once per operation and does nothing more.
template <class Joint>
Joint* JointOrLog(const Ref<Slider>& slider, const char* what) {
    Joint* joint = Joint::Static.get();
    if (!joint || !slider) {
        Log().info("{} Exception Catch", what);
        return nullptr;
    }
    // A non-null result also means that the slider exists; the callers dereference it without
    // another test.
    return joint;
}

// Drag: off the middle one way or the other sets one direction and clears the other.
template <class Joint>
void DragJoint(Joint& joint, float value, float positiveAbove) {
    // Values from 0.5 up to positiveAbove change neither flag, so the last direction keeps
    // running. With 0.6, a lever moved from 0.7 back to 0.55 still turns about +X until it is
    // released or drops below 0.5.
    if (value > positiveAbove) {
        joint.ActiobBool2 = true;
        joint.ActiobBool = false;
    } else if (value < 0.5f) {
        joint.ActiobBool = true;
        joint.ActiobBool2 = false;
    }
}

// Release stops the joint whatever value the lever was let go at: a lever brought back to the
// middle first would otherwise leave its last direction running.
template <class Joint>
void ReleaseJoint(Joint& joint, Slider& slider) {
    joint.ActiobBool = false;
    joint.ActiobBool2 = false;
    slider.SetValueWithoutNotify(0.5f);
}

}  // namespace

void ExcavatoMobileButtons::Start() {
    Neutral(excavatorBodyRotate);
    Neutral(excavatorBoomRotate);
    Neutral(excavatorArmRotate);
    Neutral(excavatorBucketRotate);
    OutLine = Shader::Find("Custom/Outline");
    Unlit = Shader::Find("Unlit/Texture");
    // A shader that was not found is replaced by the one the body wears now, so a swap always has
    // something to set. If the controller or its body renderer is absent too, the Ref stays empty
    // and SetShader skips the part.
    if (!OutLine || !Unlit) {
        assignExcController();
        Shader* current = nullptr;
        if (ExcavatorController* c = excController.get())
            if (MeshRenderer* body = c->bodyMat.get()) current = body->material()->shaderPtr();
        if (!OutLine) OutLine = current;
        if (!Unlit) Unlit = current;
    }
    // Either of the two modes selects the manual set; exactly one of the lists is activated.
    const bool manual = IsModeSelected(Mode::ManualExcavator) || IsModeSelected(Mode::SteerExcavator);
    for (const GO& go : autoControls) SetActive(go, !manual);
    for (const GO& go : manualControls) SetActive(go, manual);
}

// Keeps the first controller found and searches the scene only when there is no static instance.
// The handlers call it again on each use, so a controller that appears after Start is still picked
// up.
void ExcavatoMobileButtons::assignExcController() {
    if (!excController)
        excController = ExcavatorController::Static ? ExcavatorController::Static.get()
                                                    : FindObjectOfType<ExcavatorController>();
}

void ExcavatoMobileButtons::SetShader(MeshRenderer* part, Shader* shader) {
    if (part && shader) part->material()->SetShader(shader);
}

void ExcavatoMobileButtons::ExcavatorBodyRotate() {
    assignExcController();
    ExcavatorController* c = excController.get();
    Slider* s = excavatorBodyRotate.get();
    if (!c || !s) {
        Log().info("Excavator Body Rotate Exception Catch");
        return;
    }
    // The body has no pair of flags; the sign of TempRotationVal is its direction. A lever at
    // exactly 0.5 leaves the previous sign, and the stop handler clears it.
    if (s->value > 0.5f)
        c->TempRotationVal = 1;
    else if (s->value < 0.5f)
        c->TempRotationVal = -1;
    SetShader(c->bodyMat.get(), OutLine.get());
}

void ExcavatoMobileButtons::ExcavatorBodyRotateStop() {
    assignExcController();
    ExcavatorController* c = excController.get();
    Slider* s = excavatorBodyRotate.get();
    if (!c || !s) {
        Log().info("Excavator Body Rotate Stop Exception Catch");
        return;
    }
    s->SetValueWithoutNotify(0.5f);
    // Both values are cleared, since a drag writes only TempRotationVal and the turn must not go
    // on from either.
    c->rotationVal = 0;
    c->TempRotationVal = 0;
    SetShader(c->bodyMat.get(), Unlit.get());
}

void ExcavatoMobileButtons::ExcavatorBoomRotate() {
    auto* j = JointOrLog<ExcuvatorSandPart1Move>(excavatorBoomRotate, "Excavator Boom Rotate");
    if (!j) return;
    // With the threshold at 0.5 there is no dead band: 0.51 already sets +X and 0.49 sets -X.
    DragJoint(*j, excavatorBoomRotate->value, 0.5f);
    assignExcController();
    // The highlight is optional: without a controller the boom still moves and only the shader
    // change is skipped.
    if (excController) SetShader(excController->boomMat.get(), OutLine.get());
}

void ExcavatoMobileButtons::ExcavatorBoomRotateStop() {
    auto* j = JointOrLog<ExcuvatorSandPart1Move>(excavatorBoomRotate, "Excavator Boom Rotate Stop");
    if (!j) return;
    // The joint is stopped before the controller is looked up, so a missing controller cannot keep
    // it running.
    ReleaseJoint(*j, *excavatorBoomRotate);
    assignExcController();
    if (excController) SetShader(excController->boomMat.get(), Unlit.get());
}

void ExcavatoMobileButtons::ExcavatorArmRotate() {
    auto* j = JointOrLog<ExcuvatorPartMove2>(excavatorArmRotate, "Excavator Arm Rotate");
    if (!j) return;
    // Same threshold as the boom, on the arm joint's own static instance.
    DragJoint(*j, excavatorArmRotate->value, 0.5f);
    assignExcController();
    if (excController) SetShader(excController->armMat.get(), OutLine.get());
}

void ExcavatoMobileButtons::ExcavatorArmRotateStop() {
    auto* j = JointOrLog<ExcuvatorPartMove2>(excavatorArmRotate, "Excavator Arm Rotate Stop");
    if (!j) return;
    // Clears both directions, so it does not matter which way the arm was moving.
    ReleaseJoint(*j, *excavatorArmRotate);
    assignExcController();
    if (excController) SetShader(excController->armMat.get(), Unlit.get());
}

void ExcavatoMobileButtons::ExcavatorBucketRotate() {
    auto* j = JointOrLog<ExcuvatorSandPart3>(excavatorBucketRotate, "Excavator Bucket Rotate");
    if (!j) return;
    // A dead band from 0.5 to 0.6 on the curl side only.
    DragJoint(*j, excavatorBucketRotate->value, 0.6f);
    assignExcController();
    if (excController) SetShader(excController->bucketMat.get(), OutLine.get());
}

void ExcavatoMobileButtons::ExcavatorBucketRotateStop() {
    auto* j = JointOrLog<ExcuvatorSandPart3>(excavatorBucketRotate, "Excavator Bucket Rotate Stop");
    if (!j) return;
    // Also ends a motion left running while the lever rested in the dead band.
    ReleaseJoint(*j, *excavatorBucketRotate);
    assignExcController();
    if (excController) SetShader(excController->bucketMat.get(), Unlit.get());
}

void ExcavatoMobileButtons::MechSoundOn() {
    if (AudioSource* a = MechanicalSound.get()) a->Play();
}

void ExcavatoMobileButtons::MechSoundOff() {
    if (AudioSource* a = MechanicalSound.get()) a->Stop();
}

}  // namespace game
