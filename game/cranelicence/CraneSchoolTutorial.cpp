/*
 * Steers the first lesson by polling the crane's body yaw and boom angle every frame and locking
 * or unlocking buttons to match. Part1 splits the sequence: turn, lower, reach and pick up come
 * first, then lift, turn on and lower again. The hints and locks of the current step are applied
 * again each frame, while Once lets the crane be stopped only on the frame where the step changes.
 */
#include "game/cranelicence/CraneSchoolTutorial.h"

#include "game/cranelicence/CraneLicense.h"
#include "game/vehicles/crane/CS_Pickable.h"
#include "game/vehicles/crane/MobileCraneController.h"

namespace game {

using namespace engine;

CSIM_REFLECT(CraneSchoolTutorial) {
    CSIM_FIELD(Controller);
    CSIM_FIELD(FeetUpButton);
    CSIM_FIELD(FeetDownButton);
    CSIM_FIELD(BodyRightButton);
    CSIM_FIELD(BodyLeftButton);
    CSIM_FIELD(ArmForwardButton);
    CSIM_FIELD(ArmBackWardButton);
    CSIM_FIELD(RopeUpButton);
    CSIM_FIELD(RopeDownButton);
    CSIM_FIELD(FeetUp);
    CSIM_FIELD(FeetDown);
    CSIM_FIELD(BodyRight);
    CSIM_FIELD(BodyLeft);
    CSIM_FIELD(ArmForward);
    CSIM_FIELD(ArmBackWard);
    CSIM_FIELD(Part1);
    CSIM_FIELD(Once);
}

namespace {
constexpr float kReachYaw = 75.5f;  // body yaw past which the load is in reach, degrees
constexpr float kPlaceYaw = 113;    // body yaw past which the place is under the boom
constexpr float kLowBoom = 6;       // boom angle below which the hook reaches the load
constexpr float kLiftedBoom = 15;   // boom angle above which the load is clear of the ground

// A locked button neither takes input nor catches touches.
void SetLocked(const Ref<GameObject>& button, bool locked) {
    GameObject* go = button.get();
    if (!go) return;
    if (auto* b = go->GetComponent<Button>()) b->SetInteractable(!locked);
    if (auto* image = go->GetComponent<Image>()) image->raycastTarget = !locked;
}

bool LoadPickedUp() {
    // With no load registered this is false, so the tutorial stays on the reaching step.
    CS_Pickable* load = CS_Pickable::instance.get();
    return load && load->oneTimePickup;
}
}  // namespace

void CraneSchoolTutorial::Start() {
    Show(BodyLeft);
    SetLocked(BodyLeftButton, false);
    // Everything except the first step's button starts locked; Update then opens the others as
    // their steps come.
    for (const GO* b : {&FeetUpButton, &RopeUpButton, &RopeDownButton, &FeetDownButton, &BodyRightButton,
                        &ArmForwardButton, &ArmBackWardButton})
        SetLocked(*b, true);
}

void CraneSchoolTutorial::StopCrane() {
    if (CraneLicense* licence = CraneLicense::instance.get()) licence->cranstopOperating();
}

// Serves both lowerings, to the load in the first part and to the place in the second. Both follow
// a turning step, which leaves Once false, so the stop happens on the first frame only.
void CraneSchoolTutorial::LoweringStep() {
    Hide(BodyLeft);
    SetLocked(BodyLeftButton, true);
    Show(FeetDown);
    SetLocked(FeetDownButton, false);
    if (!Once) {
        StopCrane();
        Once = true;
    }
}

void CraneSchoolTutorial::Update() {
    MobileCraneController* crane = Controller.get();
    GameObject* body = crane ? crane->body.get() : nullptr;
    GameObject* arm = crane ? crane->arm1.get() : nullptr;
    if (!body || !arm) return;
    const float yaw = body->transform()->localEulerAngles().y;
    const float boom = arm->transform()->localEulerAngles().z;
    if (Part1) {
        // Up to 75.5 degrees nothing is touched, which leaves the turning step from Start in
        // force.
        if (yaw <= kReachYaw) return;
        // A boom at exactly 6 still counts as too high. At 5.9 the branches below take over and
        // depend on whether the load has been picked up.
        if (boom >= kLowBoom) {
            LoweringStep();
        } else if (LoadPickedUp()) {
            Hide(ArmForward);
            SetLocked(ArmForwardButton, true);
            Show(FeetUp);
            SetLocked(FeetUpButton, false);
            Part1 = false;
            if (!Once) {
                StopCrane();
                Once = true;
            }
        } else {
            Hide(FeetDown);
            SetLocked(FeetDownButton, true);
            Show(ArmForward);
            SetLocked(ArmForwardButton, false);
            // Tested the other way round from the neighbouring steps: the lowering before this one
            // left Once true, and clearing it prepares the pick-up step.
            if (Once) {
                StopCrane();
                Once = false;
            }
        }
        return;
    }
    // At 15 degrees or less the last step stays as it is. This holds the lifting step until the
    // load is up, and also keeps the final lowering step once the boom has come down again.
    if (boom <= kLiftedBoom) return;
    if (yaw > kPlaceYaw) {
        LoweringStep();
        return;
    }
    Hide(FeetUp);
    SetLocked(FeetUpButton, true);
    Show(BodyLeft);
    SetLocked(BodyLeftButton, false);
    if (Once) {
        StopCrane();
        Once = false;
    }
}

}  // namespace game
