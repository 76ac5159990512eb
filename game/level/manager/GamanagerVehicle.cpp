// Driving the placed vehicle: engine start, crane camera and operation, vehicle changes within
// a level, the stunt respawn and the input style buttons.
#include "game/level/GamanagerScript.h"

#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Modes.h"
#include "game/core/Scenes.h"
#include "game/level/manager/ManagerParts.h"
#include "game/vehicles/crane/CraneViews.h"

namespace game {

using namespace engine;
namespace k = keys;
using manager::SetInteractable;

// Hands the view from the vehicle camera to the SmoothFollow on the same object, and swaps the
// drag object to match.
void GamanagerScript::CraneCameraSetup() {
    levelData* l = ls.get();
    Hide(VdxCtrls);
    if (VehicleCamera* cam = Vdxcam.get()) {
        // The vehicle camera is switched off before the follower is switched on, so the two do not
        // both drive the same object.
        cam->SetEnabled(false);
        if (SmoothFollow* follow = cam->GetComponent<SmoothFollow>()) follow->SetEnabled(true);
    }
    if (l && l->firstTarget)
        CallOn(CraneScript.get(), &MobileCraneController::ChangeTarget, "crane", l->firstTarget.get());
    Hide(vdxdragObj);
    Show(smoothdragObj);
    Show(smoothfollowtraget);
    // The target is assigned half a second later through cranetatrget, after the ChangeTarget call
    // above.
    Invoke(&GamanagerScript::cranetatrget, 0.5f);
}

void GamanagerScript::cranetatrget() {
    CallOn(CraneScript.get(), &MobileCraneController::Assigntarget, "crane");
}

// The engine starts one second after this call, and OffbtnEngine follows a second after that, so
// the start button is gone after about two seconds.
void GamanagerScript::AutoStart() {
    Invoke(&GamanagerScript::StartEngineAuto, 1);
}

void GamanagerScript::StartEngineAuto() {
    if (VehicleController* v = VDX_Controller_REF.get()) v->StartEngine();
    Invoke(&GamanagerScript::OffbtnEngine, 1);
    Hide(Redbtn);
    Show(Greenbtn);
    AutoStartEngine = false;
}

// The start with sound: it does what StartEngineAuto does, then plays the start sound and may open
// a dialogue.
void GamanagerScript::VehicleStart() {
    try {
        if (VehicleController* v = VDX_Controller_REF.get()) v->StartEngine();
        Invoke(&GamanagerScript::OffbtnEngine, 1);
        Hide(Redbtn);
        Show(Greenbtn);
        if (AudioSource* s = EngineStartSound.get()) s->Play();
        AutoStartEngine = false;
        const int q = PlayerPrefs::GetInt(k::QuailitySetting);
        // The dialogue opens only on road levels 1 and 5 with a stored quality of 1 to 3. The
        // Dialogue flag keeps a second engine start from opening it again.
        if (Is(Mode::RoadConstruction) && (levelselected == 1 || levelselected == 5) && q >= 1 && q <= 3 &&
            !Dialogue) {
            DialogueBoxActivate();
            Dialogue = true;
        }
    } catch (const std::exception& e) {
        Log().error("VehicleStart: {}", e.what());
    }
}

void GamanagerScript::OffbtnEngine() {
    Hide(Textthis);
    Hide(EngineBtn);
}

// Shows the current view first and advances the counter afterwards, so the counter names the next
// view. With four slots the sequence would be 0, 1, 2, 3 and back to 0.
void GamanagerScript::CraneCameraChange() {
    VehicleCamera* cam = Vdxcam.get();
    if (!cam) return;
    ShowCraneView(*cam, CraneScript.get(), CraneCamcounter);
    CraneCamcounter = CraneCamcounter >= kCraneViewSlots - 1 ? 0 : CraneCamcounter + 1;
}

void GamanagerScript::cranstartOperating(int value) {
    CallOn(CraneScript.get(), &MobileCraneController::startOperating, "crane", value);
}

void GamanagerScript::cranstopOperating() {
    CallOn(CraneScript.get(), &MobileCraneController::stopOperating, "crane");
}

void GamanagerScript::cranchangeTarget(Transform* target) {
    CallOn(CraneScript.get(), &MobileCraneController::ChangeTarget, "crane", target);
}

// Hides the present player before Player is pointed at the excavator. If there is no excavator, it
// stops there with the panel already shown.
void GamanagerScript::useexcvatorctrls() {
    levelData* l = ls.get();
    // The truck leaves; the excavator the level keeps (or a copy of its template) takes over.
    Hide(Player);
    Show(ExcavatorCtrls);
    GameObject* exc = Excavator.get();
    if (!exc) return;
    Transform* p = l && l->thirdspawnpoint ? l->thirdspawnpoint->transform() : nullptr;
    // An excavator in the template scene must be copied before use, while one already in the level
    // is used directly. Without a third spawn point the copy goes to the origin, but the live one
    // stays where it stands.
    if (exc->sceneId() == World::kTemplateScene) {
        exc = CreateVehicle(Excavator, p ? p->position() : Vector3(),
                            p ? p->rotation() : Quaternion::identity());
        if (!exc) return;
    } else {
        // This path bypasses CreateVehicle, so it has to update Player and PlayerRB itself.
        Player = exc;
        PlayerRB = exc->GetComponent<Rigidbody>();
        if (p) exc->transform()->SetPositionAndRotation(p->position(), p->rotation());
    }
    if (VehicleCamera* cam = Vdxcam.get()) cam->SetTarget(exc->GetComponent<VehicleController>());
    exc->SetActive(true);
    // A kinematic body does not respond to forces, so the excavator could not be driven while the
    // flag was on.
    if (Rigidbody* rb = PlayerRB.get()) rb->SetIsKinematic(false);
}

void GamanagerScript::usetruckctrls() {
    levelData* l = ls.get();
    if (!l) return;
    // The change is written into the level record, so later readers such as assighcranebtn treat
    // this as a truck level.
    l->Truck = 1;
    l->fullstones = true;
    // The loader or excavator that loaded the truck leaves the level.
    Hide(Player);
    if (VehicleCamera* cam = Vdxcam.get()) cam->SetView(static_cast<int>(VehicleCamera::View::ThirdPerson));
    Transform* p = l->secondspawnpoint ? l->secondspawnpoint->transform() : nullptr;
    // CreateVehicle replaces Player, which is why the old vehicle had to be hidden earlier.
    // Without a second spawn point the truck appears at the origin.
    CreateVehicle(Truck, p ? p->position() : Vector3(), p ? p->rotation() : Quaternion::identity());
    if (Truckcontroller* tc = TruckCtrlScript.get()) {
        if (l->dummyecxcavator) {
            Show(tc->dummyexcvator);
        } else if (l->craneTo_Load) {
            Show(tc->CraneToLoad);
        } else if (l->trolley) {
            Hide(tc->dummyexcvator);
            Hide(tc->CraneToLoad);
            Hide(tc->fullsand);
            Show(tc->trolley);
            SetActive(tc->fullsand, l->Fullsand);
            Show(tc->stones);
        }
        HideDriveToolPanels();
        // The trolley is shown for each load, including the dummy excavator and the crane, which
        // do not show it in their own branches.
        Show(tc->trolley);
    } else {
        HideDriveToolPanels();
    }
}

// Moves the existing vehicle back to the spawn point instead of creating another one.
void GamanagerScript::SpawnNewStuntVehicle() {
    SetInteractable(Camerabtn, false);
    levelData* l = ls.get();
    GameObject* p = Player.get();
    if (!p || !l || !l->spawnPos) return;
    if (Rigidbody* rb = PlayerRB.get()) {
        // Without clearing both velocities the vehicle would carry its crash speed and spin into
        // the new position.
        rb->SetVelocity(Vector3());
        rb->SetAngularVelocity(Vector3());
    }
    Transform* spawn = l->spawnPos.get();
    // Only the heading is kept: a spawn point turned (10, 90, 5) gives (0, 90, 0), so the vehicle
    // lands level.
    p->transform()->SetPositionAndRotation(spawn->position(),
                                           Quaternion::Euler(0, spawn->eulerAngles().y, 0));
    if (VehicleController* v = p->GetComponent<VehicleController>()) v->ResetDriveState();
}

// The number is both cast to VehicleInputMode and saved for checkcontrols, so the enum's values
// must stay in step with 0 for arrows, 1 for steering and 2 for tilt.
void GamanagerScript::SetControlStyle(int c) {
    VehicleController::SetInputMode(static_cast<VehicleInputMode>(c));
    PlayerPrefs::SetInt(k::setcontrols, c);
    SetActive(arrowpntr, c == 0);
    SetActive(steerpntr, c == 1);
    SetActive(tiltpntr, c == 2);
    ctrlrsetint = 0;
}

void GamanagerScript::Arrows() {
    SetControlStyle(0);
}

void GamanagerScript::steering() {
    SetControlStyle(1);
}

void GamanagerScript::Tilt() {
    SetControlStyle(2);
}

void GamanagerScript::EnableControls_TutLVL() {
    Show(VdxCtrls);
}

}  // namespace game
