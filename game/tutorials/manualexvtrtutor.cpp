/*
 * Leads the player through digging and dumping as a small state machine whose state is jobcountr,
 * together with the flags Level4tutrpick and Level4tutrdrop. Entering the zone holds the vehicle
 * and limits the levers, then checkrepaet polls once a second and moves the count on when a part
 * or lever has gone far enough. Each advance unlocks the next lever and swaps the arrows.
 * Coroutines handle the parts that need a wait, and finishing the scoop switches the flags from
 * pick to drop.
 */
#include "game/tutorials/manualexvtrtutor.h"

#include "game/core/Tags.h"
#include "game/tutorials/TutorialSteps.h"

namespace game {

using namespace engine;
using namespace tutorial;

CSIM_REFLECT(manualexvtrtutor) {
    CSIM_FIELD(bucket);
    CSIM_FIELD(boom);
    CSIM_FIELD(armrotate);
    CSIM_FIELD(Bodyrotate);
    CSIM_FIELD(boomdown);
    CSIM_FIELD(boomup);
    CSIM_FIELD(armrotatdown);
    CSIM_FIELD(armrotatup);
    CSIM_FIELD(bucketdown);
    CSIM_FIELD(bucketup);
    CSIM_FIELD(LeftRight);
    CSIM_FIELD(Level4tutrpick);
    CSIM_FIELD(Level4tutrdrop);
    CSIM_FIELD(VdxCamscript);
    CSIM_FIELD(cam360anglepanel);
    CSIM_FIELD(vdxcontrols);
    CSIM_FIELD(GMScript);
    CSIM_FIELD(picktrigcolidr);
    CSIM_FIELD(droptricgcolidr);
    CSIM_FIELD(MblBTN_ref);
    CSIM_FIELD(armrotatevalue);
    CSIM_FIELD(arm_rotatecheck);
    CSIM_FIELD(EXC_Sand_Part1);
    CSIM_FIELD(EXC_Sand_Part2);
    CSIM_FIELD(EXC_Sand_Part3);
    CSIM_FIELD(jobcountr);
    CSIM_METHOD(checkrepaet);
    CSIM_METHOD(Referencing_EXC_Moves);
    CSIM_METHOD(RBIskfalse);
    CSIM_METHOD(ShowingTutorial);
    CSIM_METHOD(BucketDownTUT);
    CSIM_METHOD(showingReverseBTNSteerEXC);
}

void manualexvtrtutor::FindSceneParts() {
    // An assigned manager is kept; otherwise the shared instance is preferred and a scene search
    // is the fallback.
    if (!GMScript)
        GMScript =
            GamanagerScript::instance ? GamanagerScript::instance.get() : FindObjectOfType<GamanagerScript>();
    GamanagerScript* gm = GMScript.get();
    if (!gm) return;
    const bool manual = gm->Is(Mode::ManualExcavator) || gm->Is(Mode::SteerExcavator);
    FindLevers(gm, manual, bucket, boom, armrotate, Bodyrotate);
    if (!VdxCamscript) VdxCamscript = gm->Vdxcam;
    if (!vdxcontrols) vdxcontrols = gm->VdxCtrls;
    if (!MblBTN_ref && gm->VdxCtrls) MblBTN_ref = gm->VdxCtrls->GetComponent<VehicleDashboardInput>();
}

bool manualexvtrtutor::SteerMode() const {
    const GamanagerScript* gm = GMScript.get();
    return gm && gm->Is(Mode::SteerExcavator);
}

int manualexvtrtutor::Level() const {
    const GamanagerScript* gm = GMScript.get();
    // Without a manager the level is 0, which fails the tests for level 1.
    return gm ? gm->levelselected : 0;
}

void manualexvtrtutor::Start() {
    FindSceneParts();
    // The sand parts are looked up after one second and the polling begins after two, so the
    // lookup comes before the first comparison.
    Invoke(&manualexvtrtutor::Referencing_EXC_Moves, 1);
    if (Level4tutrpick)
        for (auto* lever : {&bucket, &boom, &armrotate, &Bodyrotate}) Unlock(*lever);
    InvokeRepeating(&manualexvtrtutor::checkrepaet, 2, 1);
}

void manualexvtrtutor::Referencing_EXC_Moves() {
    EXC_Sand_Part1 = FindObjectOfType<ExcuvatorSandPart1Move>();
    EXC_Sand_Part2 = FindObjectOfType<ExcuvatorPartMove2>();
    EXC_Sand_Part3 = FindObjectOfType<ExcuvatorSandPart3>();
}

void manualexvtrtutor::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag(tags::Player)) return;
    // The pick flag is tested first, so if both flags were set the zone would act as a pick-up.
    if (Level4tutrpick) {
        Orbit(VdxCamscript, 55, 15);
        Show(cam360anglepanel);
        Show(armrotatup);
        // Bucket and boom stay locked so that the arm comes first. ShowingTutorial unlocks the
        // boom, and checkrepaet unlocks the bucket after the boom has moved.
        Lock(bucket);
        Lock(boom);
        HoldVehicle(GMScript.get(), true);
        SetEnabled(picktrigcolidr, false);
    } else if (Level4tutrdrop) {
        // Set outright instead of counted up, so the drop begins at its arm step whatever the
        // pick-up reached.
        jobcountr = 3;
        Orbit(VdxCamscript, -55, -15);
        Unlock(armrotate);
        Show(armrotatup);
        HoldVehicle(GMScript.get(), true);
        Invoke(&manualexvtrtutor::RBIskfalse, 3);
        SetEnabled(droptricgcolidr, false);
    }
}

void manualexvtrtutor::RBIskfalse() {
    HoldVehicle(GMScript.get(), true);
}

void manualexvtrtutor::checkrepaet() {
    GamanagerScript* gm = GMScript.get();
    // In the drop phase the levers' own values are read, not the sand parts. A count of 2 left
    // over from the pick-up matches neither test, so nothing happens until a zone entry sets 3.
    if (Level4tutrdrop) {
        if (Value(armrotate) < 0.46f && jobcountr == 3) {
            Unlock(bucket);
            Hide(armrotatup);
            Show(bucketup);
            // One step at most per pass: with arm and bucket both at 0.3, this pass reaches 4 and
            // the next, a second later, reaches 5.
            jobcountr = 4;
        } else if (Value(bucket) < 0.46f && jobcountr == 4) {
            Hide(bucketup);
            jobcountr = 5;
            HoldVehicle(gm, false);
        }
        return;
    }
    // Shared by the three tests below; each compares it only after its own JointX call has
    // succeeded, so an absent part advances nothing.
    float x = 0;
    if (JointX(EXC_Sand_Part2, x) && x < -0.028f && jobcountr == 0)
        StartCoroutine(&manualexvtrtutor::ShowingTutorial);
    // The boom step needs count 1 as well as the position, so a boom already at -0.05 has no
    // effect until the arm step is done.
    if (JointX(EXC_Sand_Part1, x) && x > -0.07f && jobcountr == 1 && (Level() == 1 || SteerMode())) {
        Hide(boomdown);
        Unlock(bucket);
        Show(bucketdown);
        jobcountr = 2;
        HoldVehicle(gm, false);
        Show(vdxcontrols);
    }
    if (JointX(EXC_Sand_Part3, x) && x > 0.52f && jobcountr == 2) {
        Hide(bucketdown);
        StartCoroutine(&manualexvtrtutor::BucketDownTUT);
        // The count stays at 2 here, so these flags are what stop the block from repeating: the
        // next poll takes the drop branch and returns early.
        Level4tutrpick = false;
        Level4tutrdrop = true;
        if (SteerMode()) StartCoroutine(&manualexvtrtutor::showingReverseBTNSteerEXC);
        HoldVehicle(gm, false);
        Show(vdxcontrols);
    }
}

Coroutine manualexvtrtutor::ShowingTutorial() {
    // On other levels outside steering mode the count stays 0, so the boom and bucket steps are
    // not reached.
    if (Level() != 1 && !SteerMode()) co_return;
    Hide(armrotatup);
    Unlock(boom);
    Show(boomdown);
    // This wait is shorter than the one-second poll, so the count is normally 1 before the arm
    // test could start a second run.
    co_await WaitForSeconds(0.5f);
    jobcountr = 1;
}

Coroutine manualexvtrtutor::BucketDownTUT() {
    if (Level() != 1) co_return;
    Hide(bucketdown);
    Show(boomup);
    // The boom arrow stays for three seconds and the left-right arrow for four more, so the
    // sequence lasts about seven seconds and follows time, not the player's movements.
    co_await WaitForSeconds(3);
    Hide(boomup);
    Show(LeftRight);
    co_await WaitForSeconds(4);
    Hide(LeftRight);
    if (SteerMode()) StartCoroutine(&manualexvtrtutor::showingReverseBTNSteerEXC);
    Level4tutrpick = false;
    Level4tutrdrop = true;
}

Coroutine manualexvtrtutor::showingReverseBTNSteerEXC() {
    co_await WaitForSeconds(1.5f);
    if (GamanagerScript* gm = GMScript.get()) Show(gm->onlyREVERSE);
    if (VehicleDashboardInput* dash = MblBTN_ref.get()) dash->DisableGasButton();
}

}  // namespace game
