/*
 * Carries a pallet through one delivery. The fork trigger leads to PickUp, which freezes the
 * forklift, parents the pallet to the fork and shows the drop place; Update frees the forklift
 * once the fork has risen. The destination zone leads to DropOff, which detaches the pallet, moves
 * the level on and checks for completion. The counters live in levelData and so outlast this
 * object: destinationcounter advances at pickup, palletcounter at drop-off.
 */
#include "game/vehicles/forklift/Palletload.h"

#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Tags.h"
#include "game/drivingschool/DrivingLevels.h"
#include "game/level/GamanagerScript.h"
#include "game/tutorials/forklifttutorial.h"
#include "game/vehicles/forklift/LifterController.h"
#include "game/vehicles/forklift/forkloader.h"

namespace game {

using namespace engine;

CSIM_REFLECT(Palletload) {
    CSIM_FIELD(Pallet);
    CSIM_FIELD(Fork);
    CSIM_FIELD(Forklift);
    CSIM_FIELD(uppointer);
    CSIM_FIELD(Forkloaderscript);
    CSIM_FIELD(GMScript);
    CSIM_FIELD(forkcamtrig);
    CSIM_FIELD(totalpallets);
    CSIM_METHOD(assigobjts);
    CSIM_METHOD(forkliftlevelcomplete);
    CSIM_METHOD(DrivingFinish);
    CSIM_METHOD(FalseNextJob_Cam);
    CSIM_METHOD(ForkLiftMode_lvl4);
}

namespace {
constexpr int kJobCameraLevel = 5;
// Lift that takes a pallet clear of the ground.
constexpr float kClearLift = 0.05f;

// Null when there is no game manager or it has no level, so callers test the result.
levelData* Level(GamanagerScript* gm) {
    return gm ? gm->ls.get() : nullptr;
}

// An index outside the list is ignored, so callers can pass a counter that has run past the last
// entry.
void ShowAt(const levelData::GOs& list, int i, bool show) {
    if (i >= 0 && i < static_cast<int>(list.size())) SetActive(list[static_cast<size_t>(i)], show);
}
}  // namespace

void Palletload::Start() {
    GMScript = FindObjectOfType<GamanagerScript>();
    // A driving lesson counts as one pallet; otherwise there is one pallet per destination in the
    // level.
    if (PlayerPrefs::GetInt(keys::DrivingLevel) != 0)
        totalpallets = 1;
    else if (levelData* l = Level(GMScript.get()))
        totalpallets = static_cast<int>(l->palletdestination.size());
    Invoke(&Palletload::assigobjts, 1);
}

void Palletload::assigobjts() {
    LifterController* lifter = FindObjectOfType<LifterController>();
    if (lifter) {
        Forklift = lifter->gameObject();
        if (Transform* carriage = lifter->fork_.get()) Fork = carriage->gameObject();
    }
    // The forklift tutorial names its own lifter when the level has one.
    if (forklifttutorial* tut = FindLive<forklifttutorial>())
        if (GameObject* go = tut->lifter.get()) Fork = go;
    if (GamanagerScript* gm = GMScript.get()) uppointer = gm->uppointer;
}

// Does nothing when there is no forklift or it has no rigid body.
void Palletload::SetForkliftKinematic(bool on) {
    if (GameObject* f = Forklift.get())
        if (auto* rb = f->GetComponent<Rigidbody>()) rb->SetIsKinematic(on);
}

void Palletload::Update() {
    if (!waitingForLift_) return;
    if (FindLive<forklifttutorial>()) return;  // the tutorial releases it
    GameObject* fork = Fork.get();
    // If the fork stood at 1.5 at pickup, the forklift is freed once it is above 1.55. A fork that
    // has gone since then also frees it, so the machine is not left frozen.
    if (!fork || fork->transform()->localPosition().y > pickHeight_ + kClearLift) {
        SetForkliftKinematic(false);
        waitingForLift_ = false;
    }
}

void Palletload::OnTriggerEnter(Collider* other) {
    GameObject* go = other->gameObject();
    if (go->CompareTag(tags::ForkTrigger)) {
        PickUp(go);
    } else if (go->CompareTag(tags::liftpallet)) {
        DropOff(go);
    } else if (go->CompareTag(tags::CamangleChange)) {
        if (auto* cam = FindObjectOfType<VehicleCamera>())
            cam->SetView(static_cast<int>(VehicleCamera::View::Wheel));
    } else if (go->CompareTag(tags::finishpoint)) {
        if (auto* cam = FindObjectOfType<VehicleCamera>())
            cam->SetView(static_cast<int>(VehicleCamera::View::ThirdPerson));
        // The third child of the finish point's parent is switched on, which needs at least three
        // children there.
        if (Transform* parent = go->transform()->parent(); parent && parent->childCount() > 2)
            parent->GetChild(2)->gameObject()->SetActive(true);
        Invoke(&Palletload::DrivingFinish, 0.2f);
    }
}

void Palletload::PickUp(GameObject* forkTrigger) {
    // Stays kinematic after this method returns, until Update, the tutorial or DropOff releases
    // it.
    SetForkliftKinematic(true);
    Forkloaderscript = forkTrigger->GetComponent<forkloader>();
    if (GameObject* p = Pallet.get()) {
        if (GameObject* f = Fork.get()) p->transform()->SetParent(f->transform());
        // The collider is off while the pallet is carried; DropOff turns it on again.
        if (auto* c = p->GetComponent<Collider>()) c->SetEnabled(false);
        // A pallet on the forks rides with them rather than falling through.
        if (auto* rb = p->GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
    }
    // Switched off so that this trigger cannot start a second pickup while the pallet is carried.
    forkTrigger->SetActive(false);
    if (GameObject* f = Fork.get()) {
        // Update measures the lift from this height, not from the ground, so the pallet may be
        // taken at any fork position.
        pickHeight_ = f->transform()->localPosition().y;
        waitingForLift_ = true;
    }

    GamanagerScript* gm = GMScript.get();
    levelData* l = Level(gm);
    // A driving lesson only swaps its arrows; the level's counters are left alone.
    if (PlayerPrefs::GetInt(keys::DrivingLevel) != 0) {
        if (DrivingLevels* lesson = FindLive<DrivingLevels>()) {
            Hide(lesson->TargetArrows);
            Show(lesson->DestinationArrows);
        }
    } else if (l) {
        if (l->tuorial) Show(uppointer);
        // With destinationcounter at 0, destination 0 and its drop arrow appear, pickup arrow 0
        // goes, and the counter becomes 1. DropOff therefore finds this pallet's destination at
        // destinationcounter - 1.
        if (l->palletcounter < totalpallets) {
            ShowAt(l->palletdestination, l->destinationcounter, true);
            ShowAt(l->pickparrw, l->destinationcounter, false);
            ShowAt(l->droparrw, l->destinationcounter, true);
            l->destinationcounter += 1;
        }
    }
    Hide(forkcamtrig);
    if (GameObject* f = Forklift.get())
        if (auto* lifter = f->GetComponent<LifterController>()) Hide(lifter->ForkCamera);
    if (auto* tut = FindObjectOfType<forklifttutorial>()) tut->oncecamanglpick = true;
}

void Palletload::DropOff(GameObject* destination) {
    GamanagerScript* gm = GMScript.get();
    levelData* l = Level(gm);
    // The pallet can reach its destination before the lift height is passed. The wait ends here
    // because this method frees the forklift itself.
    waitingForLift_ = false;
    SetForkliftKinematic(true);
    if (GameObject* p = Pallet.get()) {
        p->transform()->SetParent(l ? l->transform() : nullptr);
        if (auto* c = p->GetComponent<Collider>()) c->SetEnabled(true);
        // Set down, it rests on the ground again.
        if (auto* rb = p->GetComponent<Rigidbody>()) rb->SetIsKinematic(false);
    }
    destination->SetActive(false);
    SetForkliftKinematic(false);
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    // Makes the fork trigger available again for the next pallet; the loader was remembered at
    // pickup.
    if (forkloader* fl = Forkloaderscript.get()) Show(fl->forktrigr);

    // With two pallets, the first drop raises palletcounter from 0 to 1, hides destination 0, and
    // shows pallet 1 and its pickup arrow.
    if (l && l->palletcounter < totalpallets) {
        l->palletcounter += 1;
        ShowAt(l->palletdestination, l->destinationcounter - 1, false);
        ShowAt(l->Pallets, l->palletcounter, true);
        ShowAt(l->pickparrw, l->destinationcounter, true);
        if (gm && gm->Is(Mode::HouseConstruction)) {
            PlayerPrefs::SetInt(keys::Constructionforklift, 1);
            gm->DialogueBoxActivate();
        }
        if (gm && gm->Is(Mode::Forklift) && gm->levelselected == kJobCameraLevel) {
            StartCoroutine(&Palletload::ForkLiftMode_lvl4);
            // Fires after this object is deactivated below, as the job camera must go.
            Invoke(&Palletload::FalseNextJob_Cam, 5);
        }
        ShowAt(l->droparrw, l->destinationcounter - 1, false);
        // Must come after palletcounter is raised, since completion compares it with totalpallets.
        forkliftlevelcomplete();
    }
    gameObject()->SetActive(false);
}

// Only shows the camera; FalseNextJob_Cam hides it.
Coroutine Palletload::ForkLiftMode_lvl4() {
    if (GamanagerScript* gm = GMScript.get()) Show(gm->mode3lvl4Job2_cam);
    co_await WaitForSeconds(3);
}

void Palletload::FalseNextJob_Cam() {
    if (GamanagerScript* gm = GMScript.get()) Hide(gm->mode3lvl4Job2_cam);
}

void Palletload::forkliftlevelcomplete() {
    GamanagerScript* gm = GMScript.get();
    levelData* l = Level(gm);
    // Drops before the last one return here, as their count is still below totalpallets.
    if (!gm || !l || l->palletcounter != totalpallets) return;
    if (gm->Is(Mode::HouseConstruction)) {
        // DropOff stores 1 at each drop; the last pallet replaces that with 2 before the dialogue
        // is activated again.
        PlayerPrefs::SetInt(keys::Constructionforklift, 2);
        gm->DialogueBoxActivate();
    }
    gm->complete_call();
    if (AudioSource* a = gm->Soundsuccess.get()) a->Play();
    Show(gm->TaskCompletePanel);
}

void Palletload::DrivingFinish() {
    CallOn(FindLive<DrivingLevels>(), &DrivingLevels::Finish, "DrivingLevels");
}

}  // namespace game
