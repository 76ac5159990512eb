/*
 * Runs the dig-and-dump cycle from the bucket's trigger contacts. OnTriggerStay sorts each contact
 * by tag into a pick, which needs the bucket curled, or a drop, which needs it tipped. A sand drop
 * raises pickdropscalculation, the index into the level's marker lists, and two seconds later
 * Offsandparticles gives the controls back and checks whether the task is finished. Onetimebool
 * keeps one sand load from being dropped twice, and the two vdxamrotateOnce flags, each cleared by
 * the opposite kind of zone, turn the camera once per visit.
 */
#include "game/vehicles/digging/sand_controller.h"

#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/core/Tags.h"
#include "game/vehicles/excavator/ExcavatorController.h"

namespace game {

using namespace engine;
namespace k = keys;

CSIM_REFLECT(sand_controller) {
    CSIM_FIELD(bucketFull);
    CSIM_FIELD(sandparticles);
    CSIM_FIELD(buckScript);
    CSIM_FIELD(pickdropscalculation);
    CSIM_FIELD(GMscriipt);
    CSIM_FIELD(LDScript);
    CSIM_FIELD(LD1);
    CSIM_FIELD(Onetimebool);
    CSIM_FIELD(vdxamrotateOncepick);
    CSIM_FIELD(vdxamrotateOnceDrop);
    CSIM_FIELD(debrisCompleted);
    CSIM_METHOD(Offsandparticles);
    CSIM_METHOD(Tasks);
    CSIM_METHOD(Camlevel6Road);
    CSIM_METHOD(excvatordisable);
    CSIM_METHOD(Job_mode1_lvl6_CameraActive);
    CSIM_METHOD(Job_Mode1_lvl7_cameraActive);
    CSIM_METHOD(Job_mode1_lvl9_CameraActive);
    CSIM_METHOD(Job_mode1_lvl10_CameraActive);
    CSIM_METHOD(Job_mode1_lvl13_CameraActive);
    CSIM_METHOD(Job_mode1_lvl13_job3CameraActive);
}

namespace {

using GO = Ref<GameObject>;

// An index outside the list, negative ones included, gives an empty Ref instead of an
// out-of-bounds read, so a level's lists may be shorter than its number of steps.
GO At(const std::vector<GO>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : GO{};
}

void SetKinematic(const Ref<Rigidbody>& rb, bool kinematic) {
    if (Rigidbody* body = rb.get()) body->SetIsKinematic(kinematic);
}

void EnableCam(GamanagerScript& gm) {
    SetEnabled(gm.Vdxcam, true);
}

void PlaySound(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Play();
}

}  // namespace

void sand_controller::Start() {
    FindManager();
    LDScript = FindObjectOfType<levelData>();
    // LD1 stays empty when the manager has no markers or levelselected lies outside them; Tasks
    // and Camlevel6Road test it before they touch its camera.
    if (GamanagerScript* gm = GMscriipt.get())
        if (const auto* markers = gm->ActiveMarkers())
            if (gm->levelselected >= 0 && gm->levelselected < static_cast<int>(markers->size()))
                LD1 = (*markers)[static_cast<size_t>(gm->levelselected)];
    if (!buckScript) buckScript = ExcuvatorSandPart3::Static;
}

// Looks the manager up afresh on each call, the static instance first and a scene search second,
// while a levelData already found is kept.
void sand_controller::FindManager() {
    GMscriipt =
        GamanagerScript::instance ? GamanagerScript::instance.get() : FindObjectOfType<GamanagerScript>();
    if (!LDScript) LDScript = FindObjectOfType<levelData>();
}

// Reads the sign of the quaternion's x component, not an angle in degrees. At exactly 0 the bucket
// counts as neither curled nor tipped, and with no bucket found both tests are false, so nothing
// is picked or dropped.
bool sand_controller::BucketCurled() const {
    const ExcuvatorSandPart3* b = buckScript ? buckScript.get() : ExcuvatorSandPart3::Static.get();
    return b && b->transform()->localRotation().x > 0;
}

bool sand_controller::BucketTipped() const {
    const ExcuvatorSandPart3* b = buckScript ? buckScript.get() : ExcuvatorSandPart3::Static.get();
    return b && b->transform()->localRotation().x < 0;
}

void sand_controller::CameraToWorkView() {
    if (GamanagerScript* gm = GMscriipt.get())
        if (VehicleCamera* cam = gm->Vdxcam.get()) {
            cam->orbitX = -55;
            cam->orbitY = -15;
        }
}

void sand_controller::OnTriggerStay(Collider* other) {
    GameObject* go = other ? other->gameObject() : nullptr;
    if (!go) return;
    if (go->CompareTag(tags::sand)) PickCommon(tags::sand);
    if (go->CompareTag(tags::debris)) {
        PickCommon(tags::debris);
    } else if (go->CompareTag(tags::debris1)) {
        PickCommon(tags::debris1);
        // These markers appear on contact with the second pile, before the bucket has to be
        // curled.
        if (levelData* ld = LDScript.get()) {
            Show(At(ld->DropTrigger, 1));
            Show(At(ld->DropArrows, 1));
        }
    } else if (go->CompareTag(tags::debrisdrop1)) {
        // Leaving the pile for a drop zone rearms the camera turn for the next pick.
        vdxamrotateOncepick = false;
        DebrisDrop(false);
    } else if (go->CompareTag(tags::debrisdrop2)) {
        vdxamrotateOncepick = false;
        DebrisDrop(true);
    } else if (go->CompareTag(tags::dropsand)) {
        vdxamrotateOncepick = false;
        DropSand();
    }
}

void sand_controller::PickCommon(std::string_view tag) {
    FindManager();
    vdxamrotateOnceDrop = false;
    // The first step in contact only turns the camera; the load is taken on a later step, once the
    // bucket is curled.
    if (!vdxamrotateOncepick) {
        CameraToWorkView();
        vdxamrotateOncepick = true;
        return;
    }
    if (!BucketCurled()) return;
    Show(bucketFull);
    // A fresh load allows the next sand drop, which DropSand blocks again when it is done.
    Onetimebool = false;
    if (tag == tags::sand)
        SandPick();
    else if (tag == tags::debris) {
        if (LDScript) Hide(LDScript->StonePack1);
    } else if (LDScript) {
        Hide(LDScript->StonePack2);
    }
}

void sand_controller::SandPick() {
    levelData* ld = LDScript.get();
    GamanagerScript* gm = GMscriipt.get();
    if (!ld || !gm) return;
    // The number of drops already made is also the index of the current pile: after one drop, n =
    // 1 selects Pick[1], PickArrows[1], DropArrows[1] and DropTrigger[1].
    const int n = pickdropscalculation;
    auto markers = [&](int i) {
        Hide(At(ld->Pick, i));
        Hide(At(ld->PickArrows, i));
        Show(At(ld->DropArrows, i));
        Show(At(ld->DropTrigger, i));
    };
    // Level 4 undoes the freeze of the last drop at the pick itself and accepts any n; the other
    // levels change markers only for n from 0 to 3.
    if (gm->levelselected == 4) {
        EnableCam(*gm);
        SetKinematic(gm->PlayerRB, false);
        Show(gm->VdxCtrls);
        markers(n);
    } else if (n >= 1 && n <= 3) {
        markers(n);
    } else if (n == 0) {
        // The same marker changes as for later piles, with a dialogue on construction level 12
        // placed before the drop trigger is shown.
        Hide(At(ld->Pick, 0));
        Hide(At(ld->PickArrows, 0));
        Show(At(ld->DropArrows, 0));
        if (gm->Is(Mode::HouseConstruction) && PlayerPrefs::GetInt(k::constructionlevelstart) == 12 &&
            IsModeSelected(Mode::HouseConstruction)) {
            PlayerPrefs::SetInt(k::ConstructionExcavator, 1);
            gm->DialogueBoxActivate();
        }
        Show(At(ld->DropTrigger, 0));
    }
}

void sand_controller::DropCommon() {
    if (GamanagerScript* gm = GMscriipt.get()) Hide(gm->ExcavatorCtrls);
    Show(sandparticles);
    // Hiding the controls does not clear a turn already set on the controller, so both values are
    // zeroed here as the slider's release would do.
    if (ExcavatorController* c = ExcavatorController::Static.get()) {
        c->rotationVal = 0;
        c->TempRotationVal = 0;
    }
    // The pour lasts 2 seconds; Offsandparticles then ends it and shows the hidden controls again.
    Invoke(&sand_controller::Offsandparticles, 2);
}

// Closes drop n and points to the next pile. For n = 2 it shows Drop[1] and PickArrows[2], then
// hides DropArrows[1] and DropTrigger[1].
void sand_controller::MarkerSteps(int n) {
    levelData* ld = LDScript.get();
    if (!ld) return;
    Show(At(ld->Drop, n - 1));
    Show(At(ld->PickArrows, n));
    Hide(At(ld->DropArrows, n - 1));
    Hide(At(ld->DropTrigger, n - 1));
}

void sand_controller::DropSand() {
    // Unlike DebrisDrop, this goes on after turning the camera, so an already tipped bucket drops
    // on the same step.
    if (!vdxamrotateOnceDrop) {
        CameraToWorkView();
        vdxamrotateOnceDrop = true;
    }
    // The trigger reports the zone again on each step of contact; once Onetimebool is set, further
    // steps stop here until a curled pick clears it.
    if (!BucketTipped() || Onetimebool) return;
    FindManager();
    GamanagerScript* gm = GMscriipt.get();
    if (!gm) return;
    // The machine is held still during the pour; Offsandparticles makes it non-kinematic again.
    SetKinematic(gm->PlayerRB, true);
    Hide(gm->VdxCtrls);
    DropCommon();
    // Raised before the branches, so n is the number of the drop just made, starting at 1.
    const int n = ++pickdropscalculation;
    PlaySound(gm->Soundsuccess);
    const int level = gm->levelselected;
    if (n == 1) {
        if (IsModeSelected(Mode::HouseConstruction) && PlayerPrefs::GetInt(k::constructionlevelstart) == 2 &&
            gm->LevelDialogue.size() > 1)
            if (LevelDialogues* d = gm->LevelDialogue[1].get()) {
                Show(d->DialogueBoxBoss);
                if (d->ConversationB.size() > 2) Show(d->ConversationB[2]);
            }
        // The tests use levelselected, which differs from the number in some coroutine names: 8
        // starts the lvl7 shot, 10 the lvl9 shot and 11 the lvl10 shot.
        if (level == 6) StartCoroutine(Job_mode1_lvl6_CameraActive());
        if (level == 8) StartCoroutine(Job_Mode1_lvl7_cameraActive());
        if (level == 10) StartCoroutine(Job_mode1_lvl9_CameraActive());
        if (level == 11) StartCoroutine(Job_mode1_lvl10_CameraActive());
        if (level == 13) StartCoroutine(Job_mode1_lvl13_CameraActive());
        MarkerSteps(n);
    } else if (n == 2) {
        if (level == 8) StartCoroutine(Job_Mode1_lvl7_cameraActive());
        if (level == 10) StartCoroutine(Job_mode1_lvl9_CameraActive());
        if (level == 11) StartCoroutine(Job_mode1_lvl10_CameraActive());
        if (level == 13) StartCoroutine(Job_mode1_lvl13_job3CameraActive());
        MarkerSteps(n);
    } else if (n <= 4) {
        // Drops 3 and 4 only move the markers; from the fifth on the markers stay as they are.
        MarkerSteps(n);
    }
    Onetimebool = true;
}

// Serves both debris zones: completes is false for debrisdrop1, which opens the second half of the
// job, and true for debrisdrop2, which finishes the level. The first step in the zone only turns
// the camera, so the drop happens on a later one.
void sand_controller::DebrisDrop(bool completes) {
    if (!vdxamrotateOnceDrop) {
        CameraToWorkView();
        vdxamrotateOnceDrop = true;
        Onetimebool = true;
        return;
    }
    FindManager();
    GamanagerScript* gm = GMscriipt.get();
    levelData* ld = LDScript.get();
    // The completing drop is done once; the zone would otherwise complete the level every step.
    if (BucketTipped() && gm && ld && !(completes && debrisCompleted)) {
        if (completes) SetKinematic(gm->PlayerRB, true);
        Hide(gm->VdxCtrls);
        Show(At(ld->Drop, completes ? 1 : 0));
        if (!completes) Show(ld->StonePack3);
        DropCommon();
        PlaySound(gm->Soundsuccess);
        if (completes) {
            debrisCompleted = true;
            Show(gm->TaskCompletePanel);
            gm->complete_call();
        } else {
            Hide(At(ld->droparrw, 0));
            Show(At(ld->droparrw, 1));
            Hide(At(ld->DropTrigger, 0));
            // Due at the same 2 seconds as Offsandparticles. Tasks then waits 3 more, so the
            // vehicle camera is back about 5 seconds after the drop.
            Invoke(&sand_controller::Tasks, 2);
        }
    }
    // Set on each step that gets this far, tipped or not, which keeps DropSand blocked until the
    // next curled pick.
    Onetimebool = true;
}

void sand_controller::Offsandparticles() {
    GamanagerScript* gm = GMscriipt.get();
    if (!gm) return;
    // The levers go back to their middle without notifying, so no drag handler runs and starts a
    // joint.
    for (const GO* s : {&gm->Armrotate, &gm->bucketrotate, &gm->Boomrotate, &gm->bodyrotate})
        if (GameObject* go = s->get())
            if (Slider* slider = go->GetComponent<Slider>()) slider->SetValueWithoutNotify(0.5f);
    SetKinematic(gm->PlayerRB, false);
    Show(gm->VdxCtrls);
    Show(gm->ExcavatorCtrls);
    Hide(sandparticles);
    Hide(bucketFull);
    if (IsModeSelected(Mode::HouseConstruction)) {
        PlayerPrefs::SetInt(k::ConstructionExcavator, 1);
        // On this level one drop counts twice: DropSand takes the count from 0 to 1 and this line
        // to 2. It has to come before the comparison below.
        if (gm->levelselected == 2) ++pickdropscalculation;
        gm->DialogueBoxActivate();
    }
    EnableCam(*gm);
    const levelData* ld = LDScript.get();
    // Tests for equality, so the task ends on the exact count and not on a higher one.
    if (ld && pickdropscalculation == ld->excavatorpickdrops) {
        if (ld->picksand_fillholes) {
            gm->usetruckctrls();
            // The truck takes over here instead of the level ending, and a later round of digging
            // starts again at marker 0.
            pickdropscalculation = 0;
        } else {
            if (IsModeSelected(Mode::HouseConstruction)) {
                PlayerPrefs::SetInt(k::ConstructionExcavator, 2);
                gm->DialogueBoxActivate();
            }
            gm->complete_call();
            Show(gm->TaskCompletePanel);
        }
    }
}

// Swaps the vehicle camera's object for the level's own camera position; Camlevel6Road swaps them
// back after 3 seconds and opens the dialogue.
void sand_controller::Tasks() {
    GamanagerScript* gm = GMscriipt.get();
    if (LDScript) Show(LDScript->StonePack2);
    if (gm && gm->Vdxcam) Hide(GO(gm->Vdxcam->gameObject()));
    if (LD1) Show(LD1->CameraPos);
    Invoke(&sand_controller::Camlevel6Road, 3);
}

void sand_controller::Camlevel6Road() {
    GamanagerScript* gm = GMscriipt.get();
    if (gm && gm->Vdxcam) Show(GO(gm->Vdxcam->gameObject()));
    if (LD1) Hide(LD1->CameraPos);
    if (gm && gm->LevelDialogue.size() > 5)
        if (LevelDialogues* d = gm->LevelDialogue[5].get()) {
            Show(d->DialogueBoxBoss);
            if (d->ConversationBRoad.size() > 1) Show(d->ConversationBRoad[1]);
        }
}

void sand_controller::excvatordisable() {
    GamanagerScript* gm = GMscriipt.get();
    if (!gm) return;
    // Only blocks input: the slider values stay, and Offsandparticles, which recentres them, does
    // not make them interactable again.
    for (const GO* s : {&gm->Armrotate, &gm->bucketrotate, &gm->Boomrotate, &gm->bodyrotate})
        if (GameObject* go = s->get())
            if (Slider* slider = go->GetComponent<Slider>()) slider->interactable = false;
    EnableCam(*gm);
}

// The camera is passed as a pointer to member and the manager is read again after each wait, so no
// raw manager pointer is kept across a suspension. A before of 0 skips the first wait. The level 6
// shot takes 1 + 9 = 10 seconds in all.
Coroutine sand_controller::JobShot(GO GamanagerScript::*camera, float before, float hold, bool enableCam) {
    if (before > 0) co_await WaitForSeconds(before);
    if (GamanagerScript* gm = GMscriipt.get()) Show(gm->*camera);
    co_await WaitForSeconds(hold);
    if (GamanagerScript* gm = GMscriipt.get()) {
        Hide(gm->*camera);
        // With enableCam false the vehicle camera is only set to third person; its enabled state
        // is left alone.
        if (enableCam) EnableCam(*gm);
        if (VehicleCamera* cam = gm->Vdxcam.get())
            cam->SetView(static_cast<int>(VehicleCamera::View::ThirdPerson));
    }
}

Coroutine sand_controller::Job_mode1_lvl6_CameraActive() {
    return JobShot(&GamanagerScript::Lvl6_nextjobCamera, 1, 9, false);
}
Coroutine sand_controller::Job_Mode1_lvl7_cameraActive() {
    return JobShot(&GamanagerScript::Lvl7_nextjobCamera, 0, 10, true);
}
Coroutine sand_controller::Job_mode1_lvl9_CameraActive() {
    return JobShot(&GamanagerScript::Lvl9_nextjobCamera, 1, 6, true);
}
Coroutine sand_controller::Job_mode1_lvl10_CameraActive() {
    return JobShot(&GamanagerScript::Lvl10_nextjobCamera, 1, 7.5f, true);
}
Coroutine sand_controller::Job_mode1_lvl13_CameraActive() {
    return JobShot(&GamanagerScript::Lvl13_nextjob2Camera, 1, 5.5f, true);
}
Coroutine sand_controller::Job_mode1_lvl13_job3CameraActive() {
    return JobShot(&GamanagerScript::Lvl13_nextjob3Camera, 1, 13.5f, false);
}

}  // namespace game
