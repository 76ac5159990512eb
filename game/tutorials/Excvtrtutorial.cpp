/*
 * Runs the excavator lesson as a small state machine. Entering the zone unlocks the first lever,
 * then checkrepaet, repeated every second, compares joint rotations and lever values with fixed
 * marks and starts the coroutine of a step. The coroutines swap locks and arrows and advance
 * jobcountr, which also decides which levers may be pushed at that moment. A lever used out of
 * turn sets btnpointer to 4, after which the checks only hide the arrows.
 */
#include "game/tutorials/Excvtrtutorial.h"

#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Tags.h"
#include "game/level/animations/level1animscript.h"
#include "game/tutorials/TutorialSteps.h"

namespace game {

using namespace engine;
using namespace tutorial;
namespace k = keys;

CSIM_REFLECT(Excvtrtutorial) {
    CSIM_FIELD(bucket);
    CSIM_FIELD(boom);
    CSIM_FIELD(armrotate);
    CSIM_FIELD(Bodyrotate);
    CSIM_FIELD(Racepointer);
    CSIM_FIELD(boomdown);
    CSIM_FIELD(boomup);
    CSIM_FIELD(armrotatdown);
    CSIM_FIELD(armrotatup);
    CSIM_FIELD(bucketdown);
    CSIM_FIELD(bucketup);
    CSIM_FIELD(handle_LR);
    CSIM_FIELD(LeftRight);
    CSIM_FIELD(Level4tutrpick);
    CSIM_FIELD(Level4tutrdrop);
    CSIM_FIELD(VdxCamscript);
    CSIM_FIELD(GMScript);
    CSIM_FIELD(cam360anglepanel);
    CSIM_FIELD(vdxcontrols);
    CSIM_FIELD(dummypos);
    CSIM_FIELD(EXC_Sand_Part1);
    CSIM_FIELD(EXC_Sand_Part2);
    CSIM_FIELD(EXC_Sand_Part3);
    CSIM_FIELD(lvl_1_anim_ref);
    CSIM_FIELD(Skip_tut);
    CSIM_FIELD(Ebody);
    CSIM_FIELD(sandpick);
    CSIM_FIELD(sanddrop);
    CSIM_FIELD(onetime);
    CSIM_FIELD(jobcountr);
    CSIM_FIELD(btnpointer);
    CSIM_METHOD(checkrepaet);
    CSIM_METHOD(Referencing_Auto_EXC_Moves);
    CSIM_METHOD(set360camangle);
    CSIM_METHOD(changCamAngle);
    CSIM_METHOD(skip_Tut);
    CSIM_METHOD(Tt);
    CSIM_METHOD(show_Auto_EXC_Tutorial);
    CSIM_METHOD(show_Auto_EXC_Tutorial_BKT_Down);
    CSIM_METHOD(show_Auto_EXC_Tutorial_BKT_face_Down);
}

namespace {

// A reference field of a script of later work (the level's intro), read by name.

}  // namespace

// Fills only what is still unset, so references made in the scene win. The manager has to be found
// first, because the levers, camera and drive controls are all taken from it.
void Excvtrtutorial::FindSceneParts() {
    if (!GMScript)
        GMScript =
            GamanagerScript::instance ? GamanagerScript::instance.get() : FindObjectOfType<GamanagerScript>();
    GamanagerScript* gm = GMScript.get();
    FindLevers(gm, false, bucket, boom, armrotate, Bodyrotate);
    if (gm && !VdxCamscript) VdxCamscript = gm->Vdxcam;
    if (gm && !vdxcontrols) vdxcontrols = gm->VdxCtrls;
    if (!lvl_1_anim_ref) lvl_1_anim_ref = FindLive<level1animscript>();
}

void Excvtrtutorial::Start() {
    FindSceneParts();
    // The levers must have been found by now, since Lock passes over an empty reference and would
    // leave that lever usable.
    for (auto* lever : {&bucket, &boom, &armrotate, &Bodyrotate}) Lock(*lever);
    // The joints are looked up a second later. While a joint reference is empty JointX returns
    // false, so its step cannot start.
    Invoke(&Excvtrtutorial::Referencing_Auto_EXC_Moves, 1);
    Skip_tut = false;
    // Only a zone that begins with the pick-up half starts the repeated check.
    if (Level4tutrpick) {
        Show(Racepointer);
        InvokeRepeating(&Excvtrtutorial::checkrepaet, 1, 1);
    }
    Ebody = ExcavatorController::Static ? ExcavatorController::Static.get()
                                        : FindObjectOfType<ExcavatorController>();
}

void Excvtrtutorial::Update() {
    if (!Level4tutrpick) Hide(Racepointer);
}

void Excvtrtutorial::Referencing_Auto_EXC_Moves() {
    EXC_Sand_Part1 = FindObjectOfType<ExcuvatorSandPart1Move>();
    EXC_Sand_Part2 = FindObjectOfType<ExcuvatorPartMove2>();
    EXC_Sand_Part3 = FindObjectOfType<ExcuvatorSandPart3>();
}

void Excvtrtutorial::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag(tags::Player)) return;
    GamanagerScript* gm = GMScript.get();
    if (Level4tutrpick) {
        // Once the guidance has ended, the zone still places the vehicle but no longer touches
        // levers or arrows.
        if (btnpointer != 4) {
            Show(armrotatup);
            Unlock(armrotate);
        }
        if (gm && gm->Is(Mode::AutoExcavator) && gm->levelselected == 1) Hide(gm->VdxCtrls);
        Show(cam360anglepanel);
        Hide(Racepointer);
        // The machine is put in the dig pose and held there (its body kinematic) until the
        // pick-up half is over, which makes it dynamic again: a moving machine would roll out of
        // the pose, and at level 1 no drive control is left to stop it.
        GameObject* vehicle = gm && gm->Player ? gm->Player.get() : nullptr;
        if (vehicle && dummypos) {
            Transform* at = dummypos->transform();
            vehicle->transform()->SetPositionAndRotation(at->position(), at->rotation());
            if (Rigidbody* rb = gm->PlayerRB.get()) {
                // The placement sets only position and rotation, so the speed left from driving in
                // is cleared separately.
                rb->SetVelocity(Vector3::zero());
                rb->SetAngularVelocity(Vector3::zero());
            }
            HoldVehicle(gm, true);
        }
    } else if (Level4tutrdrop) {
        Orbit(VdxCamscript, -55, -15);
        if (btnpointer != 4) {
            Unlock(bucket);
            Show(bucketup);
        }
    } else {
        return;
    }
    // Entry works once per zone. A zone that began with the pick-up half goes on to the drop
    // through checkrepaet, without a second entry. With neither half active the return above
    // leaves the trigger on for later.
    if (BoxCollider* zone = GetComponent<BoxCollider>()) zone->SetEnabled(false);
}

void Excvtrtutorial::set360camangle() {
    Orbit(VdxCamscript, -55, -15);
    Hide(cam360anglepanel);
    Show(armrotatup);
    Unlock(armrotate);
}

void Excvtrtutorial::changCamAngle() {
    SetEnabled(VdxCamscript, false);
}

void Excvtrtutorial::Tt() {
    for (const GO* hint : {&boomdown, &boomup, &armrotatdown, &armrotatup, &bucketdown, &bucketup})
        Hide(*hint);
}

void Excvtrtutorial::checkrepaet() {
    if (btnpointer == 4) {
        Tt();
        return;
    }
    // A lever pushed while it is not its turn ends the guidance.
    if (Value(armrotate) > 0.51f && jobcountr != 0 && jobcountr != 1) btnpointer = 4;
    // Each lever is accepted in two neighbouring steps, so one still held from the step just
    // finished is not counted as a mistake. A boom at 0.6 is fine in step 2 but ends the guidance
    // in step 3. An absent lever reads 0.5 and never passes the mark.
    if (Value(boom) > 0.51f && jobcountr != 1 && jobcountr != 2) btnpointer = 4;
    if (Value(bucket) > 0.51f && jobcountr != 2 && jobcountr != 3) btnpointer = 4;
    if (Value(Bodyrotate) > 0.8f) btnpointer = 4;
    if (sanddrop) return;
    if (!sandpick) {
        float x = 0;
        // The joint tests ignore the current step. The arm and boom coroutines compare jobcountr
        // themselves and end at once when it is not their turn, so starting them again every
        // second is harmless.
        if (JointX(EXC_Sand_Part2, x) && x < 0 && Level4tutrpick)
            StartCoroutine(&Excvtrtutorial::show_Auto_EXC_Tutorial);
        if (JointX(EXC_Sand_Part1, x) && x > -0.159f && Level4tutrpick)
            StartCoroutine(&Excvtrtutorial::show_Auto_EXC_Tutorial_BKT_Down);
        if (JointX(EXC_Sand_Part3, x) && x > 0) {
            StartCoroutine(&Excvtrtutorial::show_Auto_EXC_Tutorial_BKT_face_Down);
            return;
        }
        return;
    }
    // The drop counts when the bucket lever goes clearly to its low side, below the neutral 0.5.
    // Step 3 is set at the end of the pick-up half, so an earlier push that way is not taken for
    // the drop.
    if (Level4tutrdrop && Value(bucket) < 0.46f && jobcountr == 3) {
        Hide(bucketup);
        sanddrop = true;
        jobcountr = 5;
    }
}

Coroutine Excvtrtutorial::show_Auto_EXC_Tutorial() {
    if (jobcountr != 0) co_return;
    co_await WaitForSeconds(0.001f);
    Hide(armrotatup);
    // The arm is locked as the boom is unlocked, so the lesson moves on with a single lever in
    // use.
    Lock(armrotate);
    Unlock(boom);
    Show(boomdown);
    jobcountr = 1;
}

Coroutine Excvtrtutorial::show_Auto_EXC_Tutorial_BKT_Down() {
    if (jobcountr != 1) co_return;
    co_await WaitForSeconds(0.001f);
    Unlock(bucket);
    Lock(boom);
    Show(bucketdown);
    Hide(boomdown);
    jobcountr = 2;
}

Coroutine Excvtrtutorial::show_Auto_EXC_Tutorial_BKT_face_Down() {
    Hide(bucketdown);
    const int construction = PlayerPrefs::GetInt(k::ConstructionMode);
    // One run takes 7 s here: the swing lever has its arrows for the first 3.5 s, and the other
    // three levers come back after the second wait.
    if (construction == 0) {
        Lock(bucket);
        Unlock(Bodyrotate);
        Show(LeftRight);
        co_await WaitForSeconds(3.5f);
        Hide(LeftRight);
        co_await WaitForSeconds(3.5f);
        Unlock(bucket);
        Unlock(armrotate);
        Unlock(boom);
    } else if (construction == 1) {
        // One run takes 9 s here: the boom is usable for 5 s, with its arrow for the first 3, then
        // all four levers are locked for 4 s before the bucket is freed.
        Lock(bucket);
        Lock(armrotate);
        Lock(Bodyrotate);
        Unlock(boom);
        Show(boomup);
        co_await WaitForSeconds(3);
        Hide(boomup);
        co_await WaitForSeconds(2);
        Lock(boom);
        co_await WaitForSeconds(4);
        Unlock(bucket);
    }
    // From here checkrepaet stops testing the joints and waits for the drop, and Update hides the
    // pointer.
    sandpick = true;
    Level4tutrpick = false;
    Level4tutrdrop = true;
    // Runs overlap (a check starts one every second while the bucket is past its mark); one that
    // ends after the drop was taken must not put the lesson back on the drop step.
    if (!sanddrop) jobcountr = 3;
    HoldVehicle(GMScript.get(), false);
    Hide(cam360anglepanel);
}

void Excvtrtutorial::skip_Tut() {
    Level4tutrpick = false;
    Level4tutrdrop = false;
    Show(vdxcontrols);
    SetEnabled(VdxCamscript, true);
    // TutorialSkip also calls this on zones that are switched off, where Start may not have run,
    // so the intro and the manager are tested before use.
    level1animscript* intro = lvl_1_anim_ref.get();
    if (GameObject* mount = intro ? intro->levelCamPos.get() : nullptr)
        if (Animator* anim = mount->GetComponent<Animator>()) anim->SetEnabled(true);
    if (Component* cam = intro ? intro->maincamobj.get() : nullptr) {
        // Taken out of its parent so that no parent's movement carries the camera along.
        cam->transform()->SetParent(nullptr);
        cam->SetEnabled(true);
    }
    Hide(cam360anglepanel);
    if (GamanagerScript* gm = GMScript.get())
        if (levelData* ls = gm->ls.get()) Show(ls->changeCAMforMode1_Lvl1);
    Hide(armrotatup);
    // Skipping hands every lever back and ends the guidance: locked levers or a check still
    // running would leave the level unplayable.
    CancelInvoke(&Excvtrtutorial::checkrepaet);
    // A step still in one of its waits would otherwise resume later and lock levers again, as the
    // second branch does with the boom after 5 s.
    StopAllCoroutines();
    for (auto* lever : {&bucket, &boom, &armrotate, &Bodyrotate}) Unlock(*lever);
    Tt();
    // Tt covers the six lever arrows but not the swing arrows, which are hidden separately.
    Hide(LeftRight);
}

}  // namespace game
