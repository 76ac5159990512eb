/*
 * Guides the player through the crane's controls by polling. A press handler raises a flag, Update
 * tests the crane's pose while that flag is up, and a pose that is reached unlocks the next button
 * and changes the finger hints. Start only schedules the set-up: the crane's parts are taken from
 * the player after 0.3 s, and the buttons are prepared by game mode after 0.7 s. The rope hint
 * follows a timer instead of a pose, and a skip makes Update return at once from then on.
 */
#include "game/tutorials/CraneTutorialScript.h"

#include "game/level/GamanagerScript.h"
#include "game/tutorials/CraneTutorialsetting.h"
#include "game/vehicles/crane/MobileCraneController.h"

namespace game {

using namespace engine;

CSIM_REFLECT(CraneTutorialScript) {
    CSIM_FIELD(craneTUTref);
    CSIM_FIELD(feetDown);
    CSIM_FIELD(feetUP);
    CSIM_FIELD(lastARMfrwrd);
    CSIM_FIELD(bodyLeft);
    CSIM_FIELD(bodyRight);
    CSIM_FIELD(lastarmBACK);
    CSIM_FIELD(ropeupp);
    CSIM_FIELD(ropedownn);
    CSIM_FIELD(standFRWRDfinger);
    CSIM_FIELD(standDownfing);
    CSIM_FIELD(rotaterightfinger);
    CSIM_FIELD(ropeDownFinger);
    CSIM_FIELD(armbackfinger);
    CSIM_FIELD(ropeupfinger);
    CSIM_FIELD(rightupfinger);
    CSIM_FIELD(Teleskop_arm1);
    CSIM_FIELD(Teleskop_arm2);
    CSIM_FIELD(body_crane);
    CSIM_FIELD(GMscript);
    CSIM_FIELD(feetdowncheckTUT);
    CSIM_FIELD(LastArmfrwrdcheckTUT);
    CSIM_FIELD(bodyrotate);
    CSIM_METHOD(ToLoad);
    CSIM_METHOD(AssigningTeleskoparm);
    CSIM_METHOD(OnPointerDown_feetdown);
    CSIM_METHOD(OnPointerUp_feetdown);
    CSIM_METHOD(OnPointerDown_LastArmfrwrd);
    CSIM_METHOD(OnPointerUp_LastArmfrwrd);
    CSIM_METHOD(RotateArm);
    CSIM_METHOD(RopeDown);
    CSIM_METHOD(Rotatebody);
    CSIM_METHOD(skip_Tut);
}

namespace {
// The house level whose crane job is guided step by step, and the road level that uses the crane.
constexpr int kHouseGuidedLevel = 6;
constexpr int kRoadCraneLevel = 15;
constexpr float kRopeHintDelay = 6;

// Makes the button on the object usable (each if present).
void Unlock(const Ref<GameObject>& go) {
    if (GameObject* g = go.get())
        if (auto* b = g->GetComponent<Button>()) b->SetInteractable(true);
}
}  // namespace

void CraneTutorialScript::Start() {
    Invoke(&CraneTutorialScript::AssigningTeleskoparm, 0.3f);
    Invoke(&CraneTutorialScript::ToLoad, 0.7f);
}

bool CraneTutorialScript::HouseLevel(int level) const {
    const GamanagerScript* gm = GMscript.get();
    return gm && gm->Is(Mode::HouseConstruction) && gm->levelselected == level;
}

void CraneTutorialScript::AssigningTeleskoparm() {
    GamanagerScript* gm = GMscript.get();
    if (!gm || !(gm->Is(Mode::Crane) || gm->Is(Mode::HouseConstruction) || gm->Is(Mode::RoadConstruction)))
        return;
    levelData* l = gm->ls.get();
    GameObject* player = gm->Player.get();
    // Leaving early keeps the arm and body references as they were. The pose checks do nothing
    // while the arm they need is empty.
    if (!l || l->Crane != 1 || !player) return;
    if (auto* crane = player->GetComponent<MobileCraneController>()) {
        Teleskop_arm1 = crane->arm1;
        Teleskop_arm2 = crane->arm2;
        body_crane = crane->body;
    }
}

void CraneTutorialScript::UnlockStartingButtons() {
    for (const GO* b :
         {&lastARMfrwrd, &feetDown, &lastarmBACK, &bodyRight, &ropeupp, &ropedownn, &bodyLeft, &feetUP})
        Unlock(*b);
}

void CraneTutorialScript::ToLoad() {
    GamanagerScript* gm = GMscript.get();
    // Without a manager the last branch runs, so the buttons are unlocked all the same.
    if (gm && gm->Is(Mode::HouseConstruction)) {
        UnlockStartingButtons();
        Hide(standDownfing);
        if (gm->levelselected == kHouseGuidedLevel) Show(standFRWRDfinger);
    } else if (gm && gm->Is(Mode::RoadConstruction)) {
        // Other road levels leave before the unlock, so their buttons and fingers stay as the
        // scene has them.
        if (gm->levelselected != kRoadCraneLevel) return;
        UnlockStartingButtons();
        for (const GO* f : {&standFRWRDfinger, &standDownfing, &rotaterightfinger, &ropeDownFinger,
                            &armbackfinger, &ropeupfinger, &rightupfinger})
            Hide(*f);
    } else {
        UnlockStartingButtons();
    }
}

void CraneTutorialScript::skip_Tut() {
    skipped_ = true;
    // Both flags are lowered along with the skip, so no pose check is left pending from a button
    // held at that moment.
    feetdowncheckTUT = LastArmfrwrdcheckTUT = false;
    for (const GO* b :
         {&lastARMfrwrd, &feetDown, &lastarmBACK, &bodyRight, &ropeupp, &ropedownn, &bodyLeft, &feetUP}) {
        Unlock(*b);
        Show(*b);
    }
    for (const GO* f : {&standFRWRDfinger, &standDownfing, &rotaterightfinger, &ropeDownFinger,
                        &armbackfinger, &ropeupfinger, &rightupfinger})
        Hide(*f);
}

void CraneTutorialScript::Update() {
    if (skipped_) return;
    // One check runs per frame, and the feet come first: the arm's pose is not tested while the
    // feet flag is still up.
    if (feetdowncheckTUT)
        FeetDownCheck();
    else if (LastArmfrwrdcheckTUT)
        ArmForwardCheck();
    // Crane level 1 is the guided one; on every other crane level the whole panel stays usable.
    GamanagerScript* gm = GMscript.get();
    // Placed after the pose checks, so a finger that one of them has just shown is hidden again in
    // the same frame.
    if (gm && gm->Is(Mode::Crane) && gm->levelselected != 1) {
        UnlockStartingButtons();
        Hide(standDownfing);
        Hide(standFRWRDfinger);
        Hide(rotaterightfinger);
    }
}

void CraneTutorialScript::FeetDownCheck() {
    GameObject* boom = Teleskop_arm1.get();
    // The roll has to be under the mark: 6.9 completes the step, while 7 does not.
    if (!boom || boom->transform()->localEulerAngles().z >= kBoomLowered) return;
    Unlock(lastARMfrwrd);
    Show(lastARMfrwrd);
    GamanagerScript* gm = GMscript.get();
    if (gm && gm->Is(Mode::HouseConstruction)) {
        Hide(standDownfing);
        // Among house levels only the guided one points to turning the body next; the others just
        // get the finger hidden. Outside house mode the arm-forward finger follows instead.
        SetActive(rotaterightfinger, gm->levelselected == kHouseGuidedLevel);
    } else {
        Show(standFRWRDfinger);
        Hide(standDownfing);
    }
    // Lowering the flag ends the check until the button is pressed again, so the step is not
    // repeated on each frame of a long press.
    feetdowncheckTUT = false;
}

void CraneTutorialScript::ArmForwardCheck() {
    GameObject* arm = Teleskop_arm2.get();
    if (!arm) return;
    const float x = arm->transform()->localPosition().x;
    GamanagerScript* gm = GMscript.get();
    const bool house = gm && gm->Is(Mode::HouseConstruction);
    // The two tests are independent. In a house level, x = 6 passes only the second and x = 7
    // passes both; in other modes only this one can pass. The flag stays up here, so the same
    // result is applied every frame while the button is held.
    if (x > kArmOut) {
        Unlock(bodyRight);
        Show(bodyRight);
        if (!house) Show(rotaterightfinger);
        Hide(standFRWRDfinger);
    }
    if (house && x > kArmOutHouse) {
        Unlock(bodyRight);
        Show(bodyRight);
        if (gm->levelselected == kHouseGuidedLevel) {
            Show(standDownfing);
            Hide(standFRWRDfinger);
        }
    }
}

// Schedules the rope hint rather than showing it, to leave time for the turn. Rotatebody clears
// bodyrotate when the hint appears, so later presses schedule nothing more.
void CraneTutorialScript::RotateArm() {
    // Pressed again while the hint is on its way: still one hint.
    if (bodyrotate && HouseLevel(kHouseGuidedLevel) && !IsInvoking(&CraneTutorialScript::Rotatebody))
        Invoke(&CraneTutorialScript::Rotatebody, kRopeHintDelay);
}

void CraneTutorialScript::Rotatebody() {
    Show(ropeDownFinger);
    bodyrotate = false;
}

void CraneTutorialScript::RopeDown() {
    if (HouseLevel(kHouseGuidedLevel)) Hide(ropeDownFinger);
}

}  // namespace game
