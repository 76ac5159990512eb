/*
 * Guides pallet handling through zone entries and a once-a-second check of the fork height. A
 * tagged zone leads to ArriveAtPick or ArriveAtDrop, which store in truckpallet whether the pallet
 * belongs on a truck, and Park then moves the forklift to the zone's pose. checkrepeat later
 * compares the lifter's height with limits chosen by truckpallet and ends the step that is
 * pending. In the driving school the body and pointers come from DrivingLevels, otherwise from
 * GamanagerScript.
 */
#include "game/tutorials/forklifttutorial.h"

#include "game/core/Keys.h"
#include "game/core/Tags.h"
#include "game/drivingschool/DrivingLevels.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/forklift/palletpickdropdata.h"

namespace game {

using namespace engine;

CSIM_REFLECT(forklifttutorial) {
    CSIM_FIELD(GMScript);
    CSIM_FIELD(lifter);
    CSIM_FIELD(LifterPOS);
    CSIM_FIELD(otherAngWheelCAM);
    CSIM_FIELD(WheelCAMERA);
    CSIM_FIELD(oncecamanglpick);
    CSIM_FIELD(Oncecamangldrop);
    CSIM_FIELD(truckpallet);
    CSIM_FIELD(VDX_UI_ref);
    CSIM_METHOD(checkrepeat);
    CSIM_METHOD(changecamangle);
    CSIM_METHOD(skip_Tut);
}

namespace {
constexpr int kHouseLiftLevel = 10;
constexpr float kHouseLiftHeight = 33;
constexpr float kForkUpHeight = 3.4f;
constexpr float kTruckDropHeight = 4.4f;
// Forklift levels whose drop zones use the other wheel-camera pose.
constexpr int kOtherCamLevelA = 10, kOtherCamLevelB = 5;

// Reads the stored setting on each call, so a change takes effect at once; any value but zero
// selects the driving school.
bool InDrivingSchool() {
    return PlayerPrefs::GetInt(keys::DrivingLevel) != 0;
}

void SetView(VehicleCamera::View view) {
    if (auto* cam = engine::FindObjectOfType<VehicleCamera>()) cam->SetView(static_cast<int>(view));
}

void SetKinematic(Rigidbody* rb, bool on) {
    if (rb) rb->SetIsKinematic(on);
}

// Gives null when the school, its forklift or the body is absent, which SetKinematic accepts and
// ignores.
Rigidbody* SchoolBody() {
    DrivingLevels* school = DrivingLevels::instance.get();
    GameObject* forklift = school ? school->ForkLift.get() : nullptr;
    return forklift ? forklift->GetComponent<Rigidbody>() : nullptr;
}

levelData* Level(GamanagerScript* gm) {
    return gm ? gm->ls.get() : nullptr;
}
}  // namespace

void forklifttutorial::Start() {
    InvokeRepeating(&forklifttutorial::checkrepeat, 2, 1);
    // Runs well before the first poll, so the level's starting view and fork height are applied
    // before any height is compared.
    Invoke(&forklifttutorial::changecamangle, 0.5f);
    GMScript = FindObjectOfType<GamanagerScript>();
    if (GamanagerScript* gm = GMScript.get())
        if (GameObject* brake = gm->BrakeBTN.get()) VDX_UI_ref = brake->GetComponent<VehicleControlButton>();
}

void forklifttutorial::changecamangle() {
    // The manager is looked up again half a second after Start, replacing the earlier result, and
    // the level data is read from it.
    GMScript = FindObjectOfType<GamanagerScript>();
    levelData* l = Level(GMScript.get());
    if (!l) return;
    if (l->camsideangle) SetView(VehicleCamera::View::Wheel);
    if (l->forkup) SetLifterHeight(kForkUpHeight);
}

void forklifttutorial::skip_Tut() {
    // Searches the scene instead of using GMScript, so the button does not depend on Start having
    // run.
    GamanagerScript* gm = FindObjectOfType<GamanagerScript>();
    if (!gm) return;
    // ArriveAtDrop reads this same flag before showing the down pointer, so clearing it keeps
    // later drops free of the pointer.
    if (levelData* l = Level(gm)) l->tuorial = false;
    Hide(gm->uppointer);
    Hide(gm->downpointer);
}

void forklifttutorial::SetLifterHeight(float worldY) {
    if (GameObject* l = lifter.get()) {
        // Only the height changes: a lifter at (2, 1, 5) set to 3.4 ends at (2, 3.4, 5). This is a
        // world height, whereas checkrepeat measures the local one, so the two sets of constants
        // can't be compared directly.
        Vector3 p = l->transform()->position();
        p.y = worldY;
        l->transform()->SetPosition(p);
    }
}

void forklifttutorial::HoldBrake(bool on) {
    if (VehicleControlButton* brake = VDX_UI_ref.get()) {
        if (on)
            brake->Hold();
        else
            brake->ReleaseHold();
    }
}

void forklifttutorial::Park(GameObject* zone) {
    // The zone is switched off before the pose is looked up, so it is used up even when it has no
    // pose to park at.
    if (auto* box = zone->GetComponent<BoxCollider>()) box->SetEnabled(false);
    auto* data = zone->GetComponent<palletpickdropdata>();
    Transform* pose = data ? data->forkliftPos.get() : nullptr;
    if (!pose) return;
    transform()->SetPositionAndRotation(pose->position(), pose->rotation());
    // Parked means standing: what the forklift carried into the zone does not carry it on.
    if (auto* rb = GetComponent<Rigidbody>()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
}

void forklifttutorial::OnTriggerEnter(Collider* other) {
    GameObject* zone = other->gameObject();
    if (zone->CompareTag(tags::picktrig))
        ArriveAtPick(zone);
    else if (zone->CompareTag(tags::droptrig))
        ArriveAtDrop(zone);
}

void forklifttutorial::ArriveAtPick(GameObject* zone) {
    auto* data = zone->GetComponent<palletpickdropdata>();
    // Kept in a member because checkrepeat needs it long after this call; a zone without data
    // counts as a ground pallet.
    truckpallet = data && data->loadpalletontruck;
    GamanagerScript* gm = GMScript.get();
    // The school and the ordinary levels keep the forklift's body in different places, so the
    // source has to be chosen first.
    Rigidbody* body = InDrivingSchool() ? SchoolBody() : (gm ? gm->PlayerRB.get() : nullptr);
    SetKinematic(body, true);
    SetView(VehicleCamera::View::Wheel);
    SetKinematic(body, false);
    if (!InDrivingSchool() && gm && gm->Is(Mode::HouseConstruction) && gm->levelselected == kHouseLiftLevel)
        SetLifterHeight(kHouseLiftHeight);
    Park(zone);
    HoldBrake(true);
}

void forklifttutorial::ArriveAtDrop(GameObject* zone) {
    if (InDrivingSchool()) {
        SetKinematic(SchoolBody(), true);
        SetView(VehicleCamera::View::Wheel);
        if (auto* box = zone->GetComponent<BoxCollider>()) box->SetEnabled(false);
        return;
    }
    auto* data = zone->GetComponent<palletpickdropdata>();
    truckpallet = data && data->loadpalletontruck;
    GamanagerScript* gm = GMScript.get();
    SetKinematic(gm ? gm->PlayerRB.get() : nullptr, true);
    SetView(VehicleCamera::View::Wheel);
    // The other pose is copied in world space, and only when both camera objects exist; otherwise
    // the wheel camera stays where it is.
    if (gm && gm->Is(Mode::Forklift) &&
        (gm->levelselected == kOtherCamLevelA || gm->levelselected == kOtherCamLevelB))
        if (GameObject* cam = WheelCAMERA.get())
            if (GameObject* other = otherAngWheelCAM.get())
                cam->transform()->SetPositionAndRotation(other->transform()->position(),
                                                         other->transform()->rotation());
    if (levelData* l = Level(gm); l && l->tuorial) Show(gm->downpointer);
    Park(zone);
    HoldBrake(true);
    // Set after Park has moved the forklift, so the lifter ends at this world height even if it is
    // a child that moved along.
    if (truckpallet) SetLifterHeight(kTruckDropHeight);
    // Arms the lowering test in checkrepeat, which clears it again when the forks are down.
    Oncecamangldrop = true;
}

void forklifttutorial::checkrepeat() {
    GameObject* l = lifter.get();
    if (!l) return;
    // Measured relative to the lifter's parent, so the height of the ground under the forklift
    // does not affect the limits.
    const float h = l->transform()->localPosition().y;
    Ref<GameObject> up, down;
    Rigidbody* body = nullptr;
    // If neither source exists, the pointers stay empty and the body null, but the height tests
    // still run.
    if (InDrivingSchool()) {
        if (DrivingLevels* school = DrivingLevels::instance.get()) {
            up = school->uppointer, down = school->downpointer;
            body = SchoolBody();
        }
    } else if (GamanagerScript* gm = GMScript.get()) {
        up = gm->uppointer, down = gm->downpointer;
        body = gm->PlayerRB.get();
    }
    // A truck pallet must go higher: at a height of 2.0 a ground pallet counts as raised, being
    // over 1.5, while a truck pallet still needs 2.3. Clearing the flag at the end makes this
    // happen once per pick-up.
    if (oncecamanglpick && ((!truckpallet && h > kRaisedGround) || (truckpallet && h >= kRaisedTruck))) {
        Hide(up);
        SetView(VehicleCamera::View::ThirdPerson);
        SetKinematic(body, false);
        // The pallet is up: the forklift may drive off, so the parking brake is let go.
        HoldBrake(false);
        oncecamanglpick = false;
    }
    // The lowering limits sit just under the raising ones, so 1.49 ends neither step for a ground
    // pallet. At 2.0 a truck pallet is down, while a ground pallet must still sink to 1.48.
    if (Oncecamangldrop && ((!truckpallet && h <= kLoweredGround) || (truckpallet && h <= kLoweredTruck))) {
        Hide(down);
        SetView(VehicleCamera::View::ThirdPerson);
        HoldBrake(false);
        Oncecamangldrop = false;
    }
}

}  // namespace game
