/*
 * Turns trigger contacts of the object it sits on into level and free-roam steps. OnTriggerEnter
 * picks one action by the zone's tag, OnTriggerStay judges how the truck stands in a dump zone,
 * and OnTriggerExit takes back what lasts while a zone is occupied. Steps that must come later go
 * through Invoke with a fixed delay. The finish paths share finished_, so a level is completed
 * once per handler. The offer methods share openOffer_ and keep the pending mission of Level9 in
 * step with the menu on screen.
 */
#include "game/roam/PlayerScript.h"

#include <cmath>

#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
#include "game/level/LevelDialogues.h"
#include "game/level/props/Respawn.h"
#include "game/roam/Level9.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/loader/loaderpickarrows.h"
#include "game/vehicles/road/LandSlideRemove.h"
#include "game/vehicles/stunt/StuntTruckFollow.h"

namespace game {

using namespace engine;
namespace k = keys;

// The private state finished_ and openOffer_ is not listed here, so both begin at their defaults
// from the class definition.
CSIM_REFLECT(PlayerScript) {
    CSIM_FIELD(GMScript);
    CSIM_FIELD(LDScript);
    CSIM_FIELD(level9);
    CSIM_FIELD(RS);
    CSIM_FIELD(LPA);
    CSIM_FIELD(vdxamXorbitvalue);
    CSIM_FIELD(vdxamYorbitvalue);
    CSIM_FIELD(truckunloadGjob);
    CSIM_FIELD(resultangle);
    CSIM_FIELD(waittime);
    CSIM_FIELD(levelcontinue);
    CSIM_FIELD(PlayerBulldozerSit);
    CSIM_FIELD(AnimatorTruck);
    CSIM_FIELD(Animedrill);
    CSIM_FIELD(SmokeEffect1);
    CSIM_FIELD(SmokeEffect2);
    CSIM_FIELD(LSR);
    CSIM_FIELD(Drill);
    CSIM_FIELD(rotationy);
    CSIM_FIELD(rotspeed);
    CSIM_METHOD(RespawnTruck);
    CSIM_METHOD(Delayloader);
    CSIM_METHOD(SpeedeffectOff);
    CSIM_METHOD(InvokeControls);
    CSIM_METHOD(drillAnime);
    CSIM_METHOD(camBtn);
    CSIM_METHOD(playerInstantTruck);
    CSIM_METHOD(playerInstantEXC);
}

namespace {
constexpr float kSpinSeconds = 0.5f;
// Delay between placing the truck at a respawn point and letting the stunt camera turn with it
// again.
constexpr float kRespawnSettle = 0.5f;
constexpr float kControlsDelay = 0.5f;
constexpr float kDumpHeadingTolerance = 40;  ///< degrees
constexpr float kDumpWaitLimit = 8;          ///< seconds

// Gives null both for an index past the end and for an empty slot, so callers test one pointer. A
// negative number cast to size_t becomes huge and also ends in null.
template <class T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
}  // namespace

// DeltaAngle wraps around the circle: headings 350 and 10 differ by 20, not 340. The sign is
// dropped, so turning left or right counts the same.
float PlayerScript::HeadingDifference(float a, float b) {
    return std::fabs(Mathf::DeltaAngle(a, b));
}

void PlayerScript::Start() {
    GMScript = FindObjectOfType<GamanagerScript>();
    LDScript = FindObjectOfType<levelData>();
    level9 = FindObjectOfType<Level9>();
    RS = FindObjectOfType<Respawn>();
    LPA = FindObjectOfType<loaderpickarrows>();
}

// Start may not have found the manager, so the lookup falls back to the singleton and keeps the
// result. It can still be null, which is why callers check it.
GamanagerScript* PlayerScript::Manager() {
    if (!GMScript) GMScript = GamanagerScript::instance.get();
    return GMScript.get();
}

// Falls back to the manager's own reference when the one from Start is empty. The result is null
// when neither is set.
levelData* PlayerScript::Level() {
    if (!LDScript) {
        if (GamanagerScript* gm = Manager()) LDScript = gm->ls.get();
    }
    return LDScript.get();
}

// Being const, this reads the cached GMScript and does not look it up. OnTriggerEnter and
// LevelFinish call Manager() first, which fills the cache before the mode is asked for. Without a
// manager the answer is false.
bool PlayerScript::InHouse() const {
    const GamanagerScript* gm = GMScript.get();
    return gm && gm->Is(Mode::HouseConstruction);
}

bool PlayerScript::InRoad() const {
    const GamanagerScript* gm = GMScript.get();
    return gm && gm->Is(Mode::RoadConstruction);
}

// Without a manager the number is 0, which matches none of the level checks in this class.
int PlayerScript::LevelNumber() const {
    const GamanagerScript* gm = GMScript.get();
    return gm ? gm->levelselected : 0;
}

// The yaw is sampled each frame so that a stunt zone can tilt the truck without changing its
// heading. With no player vehicle the last value stays.
void PlayerScript::Update() {
    if (GamanagerScript* gm = GMScript.get(); gm && gm->Player)
        rotationy = gm->Player->transform()->localEulerAngles().y;
}

// Stunt zones pass 0 and RespawnTruck passes 1. Within this class nothing else sets the damping,
// so after a stunt zone the camera stays as it is until a respawn.
void PlayerScript::FreezeStuntCamera(float damping) {
    GamanagerScript* gm = Manager();
    if (!gm || !gm->StuntCam) return;
    if (auto* follow = gm->StuntCam->GetComponent<StuntTruckFollow>()) follow->rotationDamping = damping;
}

void PlayerScript::Spin(Vector3 angles) {
    GamanagerScript* gm = Manager();
    if (gm && gm->Player) Tween::RotateTo(gm->Player->transform(), angles, kSpinSeconds);
}

// Switches the camera's whole game object, so other components on that object go on and off with
// it.
void PlayerScript::CameraOn(bool on) {
    GamanagerScript* gm = Manager();
    if (gm && gm->Vdxcam) SetActive(Ref<GameObject>(gm->Vdxcam->gameObject()), on);
}

void PlayerScript::UpdateDialogue() {
    if (GamanagerScript* gm = Manager()) gm->DialogueBoxActivate();
}

// Puts the player vehicle at one of the level's respawn points, at rest and upright. If the
// manager, the vehicle, the level or the point is missing, it returns before anything is touched.
void PlayerScript::RespawnAt(int point) {
    GamanagerScript* gm = Manager();
    levelData* l = Level();
    if (!gm || !gm->Player || !l) return;
    Transform* at = At(l->RespawnPos, static_cast<size_t>(point));
    if (!at) return;
    GameObject* p = gm->Player.get();
    // A stunt spin may still be running. It has to end before the truck is placed, or it would go
    // on turning the truck away from the new rotation.
    Tween::Kill(p->transform());
    if (Rigidbody* rb = p->GetComponent<Rigidbody>()) {
        // Without this the truck would carry the speed and tumble of its fall into the new place.
        rb->SetVelocity(Vector3());
        rb->SetAngularVelocity(Vector3());
        // Keeps the manager's body reference matched to the vehicle, since the dump zones freeze
        // the truck through PlayerRB.
        gm->PlayerRB = rb;
    }
    // Just the yaw of the point is used, so the truck stands level even when the point itself is
    // tilted.
    p->transform()->SetPositionAndRotation(at->position(), Quaternion::Euler(0, at->eulerAngles().y, 0));
    if (auto* v = p->GetComponent<VehicleController>()) v->ResetDriveState();
    Invoke(&PlayerScript::RespawnTruck, kRespawnSettle);
}

void PlayerScript::RespawnTruck() {
    FreezeStuntCamera(1);
}

void PlayerScript::StuntFinish() {
    // Once a level: driving back through the finish must not pay the level again.
    if (finished_) return;
    // The flag is shared with LevelFinish: whichever finish comes first blocks the other, and
    // nothing in this class clears it.
    finished_ = true;
    GamanagerScript* gm = Manager();
    if (!gm) return;
    if (AudioSource* s = gm->Soundsuccess.get()) s->Play();
    if (levelData* l = Level())
        for (size_t i = 0; i < 4 && i < l->finishEffect.size(); ++i) Show(l->finishEffect[i]);
    Show(gm->StuntFinish1);
    Show(gm->StuntFinish2);
    gm->complete_call();
}

// The argument matters in one case: with false, the drill's sound is stopped in road level 4. In
// house mode the argument has no effect, because that branch is tested first and stores the task
// as complete before the dialogue is refreshed.
void PlayerScript::LevelFinish(bool construction) {
    if (finished_) return;
    finished_ = true;
    GamanagerScript* gm = Manager();
    if (!gm) return;
    if (AudioSource* s = gm->Soundsuccess.get()) s->Play();
    Show(gm->TaskCompletePanel);
    if (InHouse()) {
        PlayerPrefs::SetInt(k::Constructiontaskcomplete, 2);
        UpdateDialogue();
    } else if (!construction && InRoad() && LevelNumber() == 4) {
        if (Drill) Drill->Stop();
    }
    gm->complete_call();
}

// Gives the vehicle back to the player in the middle of a level, all at once: buttons, camera,
// sound and dialogue, with the walking figure hidden. Road levels other than 1 and 8 come here
// from their continue zone, and house levels from theirs.
void PlayerScript::TaskResume() {
    GamanagerScript* gm = Manager();
    if (!gm) return;
    Show(gm->Controls);
    CameraOn(true);
    Show(gm->EngineBtn);
    Show(gm->Redbtn);
    Hide(gm->Greenbtn);
    if (AudioSource* s = gm->Midstagetasksound.get()) s->Play();
    if (levelData* l = Level()) {
        Hide(l->Playerthird);
        l->TaskActivateForklift();
    }
    UpdateDialogue();
}

// The button part of TaskResume on its own, run kControlsDelay after a continue zone was entered.
// The zone itself has by then dealt with the camera and the walking figure.
void PlayerScript::InvokeControls() {
    GamanagerScript* gm = Manager();
    if (!gm) return;
    Show(gm->Controls);
    Show(gm->EngineBtn);
    Show(gm->Redbtn);
    Hide(gm->Greenbtn);
}

// Second half of the first debris drop, three seconds after it: the vehicle camera comes back, the
// road camera goes, and the boss speaks.
void PlayerScript::Delayloader() {
    CameraOn(true);
    if (levelData* l = Level()) Hide(l->CameraRoad);
    // Dialogue record 4 holds the boss's next road line.
    GamanagerScript* gm = Manager();
    // Index 4 needs at least five records. With fewer, or with an empty slot, the cameras are
    // still swapped back and just the dialogue is left out.
    if (!gm || gm->LevelDialogue.size() <= 4 || !gm->LevelDialogue[4]) return;
    LevelDialogues* d = gm->LevelDialogue[4].get();
    Show(d->DialogueBoxBoss);
    if (d->ConversationBRoad.size() > 1) Show(d->ConversationBRoad[1]);
}

void PlayerScript::SpeedeffectOff() {
    if (GamanagerScript* gm = Manager()) Hide(gm->SpeedEffect);
    Hide(SmokeEffect1);
    Hide(SmokeEffect2);
}

void PlayerScript::drillAnime() {
    if (Animedrill) Animedrill->Stop();
}

void PlayerScript::camBtn() {
    if (GamanagerScript* gm = Manager()) Hide(gm->Camchangebtn);
}

// Makes a new truck at respawn point 0 and hands it to the manager as the player vehicle. Without
// a prefab or a point the current Player stays in use, and it has already been shown above that
// step.
void PlayerScript::playerInstantTruck() {
    GamanagerScript* gm = Manager();
    levelData* l = Level();
    if (!gm) return;
    Hide(gm->Loadmid);
    Show(gm->Player);
    Transform* at = l ? At(l->RespawnPos, 0) : nullptr;
    if (gm->Truck && at) {
        GameObject* v = Instantiate(gm->Truck.get(), at->position(), at->rotation());
        gm->Player = v;
        // PlayerRB has to change together with Player. Otherwise a dump zone would freeze the body
        // of the previous vehicle.
        gm->PlayerRB = v ? v->GetComponent<Rigidbody>() : nullptr;
    }
    if (l) Hide(l->CameraRoad);
    CameraOn(true);
    Show(gm->Controls);
}

// Same exchange as playerInstantTruck, but with the excavator at respawn point 1. The camera and
// controls come on even when no new vehicle can be made.
void PlayerScript::playerInstantEXC() {
    GamanagerScript* gm = Manager();
    levelData* l = Level();
    if (!gm) return;
    if (l) Hide(l->CameraRoad);
    CameraOn(true);
    Show(gm->Controls);
    Transform* at = l ? At(l->RespawnPos, 1) : nullptr;
    if (gm->Excavator && at) {
        GameObject* v = Instantiate(gm->Excavator.get(), at->position(), at->rotation());
        gm->Player = v;
        gm->PlayerRB = v ? v->GetComponent<Rigidbody>() : nullptr;
        Show(gm->Player);
    }
}

// Swaps the stones on the road for the first two at the side. LSR is overwritten on each call and
// becomes empty when the zone has no LandSlideRemove, so callers must read it after this call and
// check it.
void PlayerScript::MoveLandslideStones(GameObject* zone) {
    LSR = zone->GetComponent<LandSlideRemove>();
    LandSlideRemove* lsr = LSR.get();
    if (!lsr) return;
    if (!lsr->RoadStones.empty()) Hide(lsr->RoadStones[0]);
    for (size_t i : {0u, 1u})
        if (i < lsr->SideStones.size()) Show(lsr->SideStones[i]);
}

// Picks the menu by the mission's mode. An unknown mission, or a mode without a menu here, gives
// an empty reference. Opening and closing an offer both use this mapping, so they agree on which
// menu belongs to a pad.
GamanagerScript::GO PlayerScript::MissionOffer(GamanagerScript& gm, const std::string& mission) {
    const MissionInfo* m = FindMission(mission);
    if (!m) return {};
    switch (m->mode) {
        case Mode::ManualExcavator:
            return gm.ManualExcMissionEnterMenu;
        case Mode::Loader:
            return gm.LoaderMissionEnterMenu;
        case Mode::Forklift:
            return gm.ForkLiftMissionEnterMenu;
        case Mode::AutoExcavator:
            return gm.AutoExcMissionEnterMenu;
        case Mode::Crane:
            return gm.CraneMissionEnterMenu;
        default:
            return {};
    }
}

void PlayerScript::ShowOffer(GO offer) {
    GamanagerScript* gm = Manager();
    if (!gm || !offer) return;
    // One offer at a time: a pad's offer replaces whatever another pad left open.
    if (openOffer_ && openOffer_.get() != offer.get()) Hide(openOffer_);
    openOffer_ = offer;
    Show(offer);
    // Drops the mission of an earlier pad. A mode menu has no mission of its own, so an old one
    // must not stay pending behind it.
    if (Level9* roam = Level9::instance.get()) roam->ClearPending();
}

bool PlayerScript::OnFoot() const {
    // The truck just left stands in the parked truck's zone until it goes at the end of the frame:
    // only a person on foot boards, so only a person shows or hides the Enter button.
    return !gameObject()->GetComponentInChildren<VehicleController>(true);
}

void PlayerScript::OfferMission(const std::string& mission) {
    GamanagerScript* gm = Manager();
    if (!gm) return;
    // ShowOffer clears the pending mission, so it has to run before OfferPending below. In the
    // other order the mission just offered would be lost.
    ShowOffer(MissionOffer(*gm, mission));
    // Nothing is written until the player accepts: walking across a pad leaves no mission pending.
    if (Level9* roam = Level9::instance.get()) roam->OfferPending(mission);
}

// Works out again which menu the zone stands for and closes it if that menu is the one open.
// Example: going from a crane pad into an overlapping loader pad opens the loader menu, so the
// later exit from the crane pad finds a different menu and leaves it open.
void PlayerScript::CloseOfferOf(GameObject* zone) {
    GamanagerScript* gm = Manager();
    if (!gm || !openOffer_) return;
    GO offer;
    const std::string& tag = zone->tag();
    // Follows the same choice as entering the pad. The empty check keeps LockedMenu[0] from being
    // read when the list has no items.
    if (tag == tags::RoadConstructionMode)
        offer = PlayerPrefs::GetInt(k::RoadConstruction_Unlocked) == 1 || gm->LockedMenu.empty()
                    ? gm->RoadConstructionModeEnterMenu
                    : gm->LockedMenu[0];
    else if (tag == tags::HouseConstructionMode)
        offer = gm->HouseConstuctionModeEnterMenu;
    else if (tag == tags::StuntMode)
        offer = gm->StuntModeEnterMenu;
    else if (FindMission(tag))
        offer = MissionOffer(*gm, tag);
    if (!offer || offer.get() != openOffer_.get()) return;
    Hide(offer);
    openOffer_ = {};
    if (Level9* roam = Level9::instance.get()) roam->ClearPending();
}

// One chain of tag tests, so a zone triggers a single action. Manager() at the top also fills the
// cache that InRoad, InHouse and LevelNumber read further down.
void PlayerScript::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* zone = other->gameObject();
    const std::string& tag = zone->tag();
    GamanagerScript* gm = Manager();
    levelData* l = Level();
    if (tag == tags::taskcontinueRoadConstruction) {
        if (!InRoad() || !l) return;
        // Levels 1 and 8 show their own continue object and get the buttons after a delay. The
        // other road levels resume at once.
        if (LevelNumber() == 1 || LevelNumber() == 8) {
            Show(l->TaskContinue);
            CameraOn(true);
            Invoke(&PlayerScript::InvokeControls, kControlsDelay);
            Hide(l->TaskClose);
            Hide(l->Playerthird);
        } else {
            TaskResume();
        }
    } else if (tag == tags::levelfinishConstruction) {
        LevelFinish(true);
    } else if (tag == tags::stunt1) {
        // The camera is frozen before the spin starts, so it does not whirl round with the truck.
        FreezeStuntCamera(0);
        Spin({0, 360, 0});
    } else if (tag == tags::stunt2) {
        FreezeStuntCamera(0);
        Spin({0, -360, 0});
    } else if (tag == tags::stunt3) {
        FreezeStuntCamera(0);
        // The current yaw is part of the target, so the truck rolls about its own heading: at yaw
        // 90 the target is (0, 90, 360).
        Spin({0, rotationy, 360});
    } else if (tag == tags::stunt4) {
        FreezeStuntCamera(0);
        Spin({0, rotationy, 40});
    } else if (tag == tags::stunt5) {
        FreezeStuntCamera(0);
        Spin({0, rotationy, -40});
    } else if (tag == tags::stunt6) {
        // Same target as stunt4, but the camera damping is left as it is.
        Spin({0, rotationy, 40});
    } else if (tag == tags::stuntlevelfinish) {
        StuntFinish();
    } else if (tag == tags::levelfinish) {
        LevelFinish(false);
    } else if (tag == tags::thirdperson) {
        if (!gm) return;
        // Hand-over from vehicle to walking figure: controls, camera and vehicle go off and the
        // figure comes on.
        gm->thirdperson_show();
        if (l) Hide(l->Level1Start);
        Hide(gm->Controls);
        CameraOn(false);
        if (l) Show(l->Playerthird);
        Hide(gm->Player);
    } else if (tag == tags::taskcontinue) {
        if (!gm) return;
        if (AudioSource* s = gm->Midstagetasksound.get()) s->Play();
        CameraOn(true);
        gm->Task_resume();
        if (l) l->InvokeTask();
        levelcontinue = 1;
    } else if (tag == tags::Respawn || tag == tags::Respawn2 || tag == tags::Respawn3) {
        if (tag == tags::Respawn3 && AnimatorTruck) AnimatorTruck->Stop();
        // Respawn, Respawn2 and Respawn3 stand for points 0, 1 and 2 of the level's RespawnPos.
        RespawnAt(tag == tags::Respawn ? 0 : tag == tags::Respawn2 ? 1 : 2);
    } else if (tag == tags::taskcontinueConstruction) {
        if (!gm || !l) return;
        if (InHouse()) {
            // Levels 1 and 8 have extra steps. The stored progress and TaskResume below them run
            // for each house level.
            if (LevelNumber() == 1) {
                Invoke(&PlayerScript::InvokeControls, kControlsDelay);
                Hide(l->TaskClose);
                Show(l->TaskContinue);
                CameraOn(true);
                Hide(l->Playerthird);
            } else if (LevelNumber() == 8) {
                Hide(l->CutScenelevel1);
                Hide(l->TaskClose);
                Show(l->TaskContinue);
                gm->Task_resumeConstruction();
            }
            PlayerPrefs::SetInt(k::Constructiontaskcontinue, 2);
            TaskResume();
        } else if (InRoad()) {
            // In road mode the buttons come back after the delay at any level, and TaskResume is
            // not used, so this path plays no mid-stage sound.
            Invoke(&PlayerScript::InvokeControls, kControlsDelay);
            Hide(l->TaskClose);
            Show(l->TaskContinue);
            CameraOn(true);
            Hide(l->Playerthird);
        }
    } else if (tag == tags::Bulldozerthird) {
        if (!gm) return;
        if (l) Hide(l->Playerthird);
        CameraOn(true);
        Show(gm->Controls);
        UpdateDialogue();
        if (LevelNumber() == 3) Show(PlayerBulldozerSit);
        Show(gm->Redbtn);
        Hide(gm->Greenbtn);
    } else if (tag == tags::traffictrig) {
        if (auto* traffic = zone->GetComponent<TrafficManager>()) traffic->Activatraffic();
    } else if (tag == tags::CamangleChangebtn) {
        if (!gm) return;
        Show(gm->Camchangebtn);
        Invoke(&PlayerScript::camBtn, 4);
    } else if (tag == tags::Drillanim) {
        // The drill clip belongs to road levels 4 and 5 and is stopped after five seconds by
        // drillAnime.
        if (!InRoad() || (LevelNumber() != 4 && LevelNumber() != 5)) return;
        if (Animedrill) Animedrill->Play();
        Invoke(&PlayerScript::drillAnime, 5);
    } else if (tag == tags::SpeedEffect) {
        if (gm) Show(gm->SpeedEffect);
        Show(SmokeEffect1);
        Show(SmokeEffect2);
        Invoke(&PlayerScript::SpeedeffectOff, 4);
    } else if (tag == tags::LandSlideSide) {
        // Must come first, because it sets the LSR that the next lines read.
        MoveLandslideStones(zone);
        if (LandSlideRemove* lsr = LSR.get()) {
            for (size_t i : {0u, 1u})
                if (i < lsr->Arrows.size()) Show(lsr->Arrows[i]);
            Hide(lsr->Landslidemove);
        }
    } else if (tag == tags::LandSlideSide2) {
        // LevelFinish guards itself, but the stones would still be moved on a second pass, so the
        // flag is tested here too.
        if (finished_) return;
        MoveLandslideStones(zone);
        if (LandSlideRemove* lsr = LSR.get(); lsr && lsr->SideStones.size() > 2) Show(lsr->SideStones[2]);
        LevelFinish(true);
    } else if (tag == tags::debrisdrop1) {
        // First of the two drops in road level 5. The dropped pile appears, the guiding arrow
        // moves from the first place to the second, and the trigger is hidden so the same drop
        // does not count again.
        if (!gm || !l || !InRoad() || LevelNumber() != 5) return;
        if (!l->Drop.empty()) Show(l->Drop[0]);
        if (!l->DropArrows.empty()) Hide(l->DropArrows[0]);
        if (l->DropArrows.size() > 1) Show(l->DropArrows[1]);
        if (loaderpickarrows* lpa = LPA.get())
            for (size_t i = 0; i < 6 && i < lpa->debris.size(); ++i) Hide(lpa->debris[i]);
        if (!l->DropTrigger.empty()) Hide(l->DropTrigger[0]);
        if (AudioSource* s = gm->Midstagetasksound.get()) s->Play();
        Show(gm->DialoguePanel);
        // The road camera takes over to show the drop until Delayloader swaps back three seconds
        // later.
        CameraOn(false);
        Show(l->CameraRoad);
        Invoke(&PlayerScript::Delayloader, 3);
    } else if (tag == tags::debrisdrop2) {
        // The second drop ends the level, so it does nothing once the level is finished.
        if (!gm || !l || !InRoad() || LevelNumber() != 5 || finished_) return;
        if (loaderpickarrows* lpa = LPA.get())
            for (size_t i = 0; i < 4 && i < lpa->debris.size(); ++i) Hide(lpa->debris[i]);
        if (l->Drop.size() > 1) Show(l->Drop[1]);
        if (l->DropTrigger.size() > 1) Hide(l->DropTrigger[1]);
        LevelFinish(true);
    } else if (tag == tags::CamangleChange) {
        if (gm && gm->Vdxcam) gm->Vdxcam->SetView(static_cast<int>(VehicleCamera::View::Wheel));
    } else if (tag == tags::RoadConstructionContinue) {
        // a marker zone only
    } else if (tag == tags::RoadConstructionMode) {
        if (!gm) return;
        // A stored value of exactly 1 counts as unlocked. Anything else leads to the locked menu,
        // if the list has one.
        if (PlayerPrefs::GetInt(k::RoadConstruction_Unlocked) == 1)
            ShowOffer(gm->RoadConstructionModeEnterMenu);
        else if (!gm->LockedMenu.empty())
            ShowOffer(gm->LockedMenu[0]);
    } else if (tag == tags::HouseConstructionMode) {
        ShowOffer(gm ? gm->HouseConstuctionModeEnterMenu : GO());
    } else if (tag == tags::StuntMode) {
        ShowOffer(gm ? gm->StuntModeEnterMenu : GO());
    } else if (tag == tags::EnterVehicle) {
        if (gm && OnFoot()) Show(gm->EnterVehicleButton);
    } else if (FindMission(tag)) {
        OfferMission(tag);
    }
}

// Runs again and again while the contact lasts, which lets waittime add up and the heading be
// checked anew as the driver corrects it.
void PlayerScript::OnTriggerStay(Collider* other) {
    if (!other) return;
    GameObject* zone = other->gameObject();
    GamanagerScript* gm = Manager();
    if (!gm) return;
    if (zone->CompareTag(tags::sandunloadtruck)) {
        waittime += Time::deltaTime();
        truckunloadGjob = zone;
        const Transform* truck = gm->Player ? gm->Player->transform() : transform();
        resultangle = HeadingDifference(truck->eulerAngles().y, zone->transform()->eulerAngles().y);
        // A truck at heading 350 in a zone at 20 is 30 degrees off and is accepted at once. One
        // that is 90 degrees off sees the arrow until it turns within 40 degrees or more than 8
        // seconds have added up.
        if (resultangle < kDumpHeadingTolerance || waittime > kDumpWaitLimit) {
            // A kinematic body no longer answers to forces, so the truck holds still for
            // unloading.
            if (gm->PlayerRB) gm->PlayerRB->SetIsKinematic(true);
            Show(gm->UnloadTruckBtn);
            gm->OffCompleteparkingslot();
            // Switching the zone off ends these calls, so the unload step is offered once per
            // zone.
            zone->SetActive(false);
            Hide(gm->truckparkingArrow);
        } else {
            Show(gm->truckparkingArrow);
        }
    } else if (zone->CompareTag(tags::sandunloadtruckRoad)) {
        // The road zone accepts any heading and needs no waiting time.
        if (gm->PlayerRB) gm->PlayerRB->SetIsKinematic(true);
        Show(gm->UnloadTruckBtn);
        gm->OffCompleteparkingslot();
        zone->SetActive(false);
    }
}

void PlayerScript::OnTriggerExit(Collider* other) {
    if (!other) return;
    GameObject* zone = other->gameObject();
    GamanagerScript* gm = Manager();
    if (zone->CompareTag(tags::traffictrig)) {
        if (auto* traffic = zone->GetComponent<TrafficManager>()) traffic->Deactivatraffic();
    } else if (zone->CompareTag(tags::sandunloadtruck)) {
        if (gm) Hide(gm->truckparkingArrow);
        // A truck that drives out and returns starts the waiting time from zero.
        waittime = 0;
    } else if (zone->CompareTag(tags::CamangleChange)) {
        // Leaving goes back to the third-person view, whichever view was in use before the zone.
        if (gm && gm->Vdxcam) gm->Vdxcam->SetView(static_cast<int>(VehicleCamera::View::ThirdPerson));
    } else if (zone->CompareTag(tags::reversmsgdisplay)) {
        if (gm) Show(gm->reversmsgdialog);
    } else if (zone->CompareTag(tags::EnterVehicle)) {
        if (gm && OnFoot()) Hide(gm->EnterVehicleButton);
    } else {
        // Other tags end up here too. CloseOfferOf ignores a zone that has no offer or whose offer
        // is not the open one.
        CloseOfferOf(zone);
    }
}

}  // namespace game
