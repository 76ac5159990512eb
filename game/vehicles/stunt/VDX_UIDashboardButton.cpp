/*
 * Turns presses on a dashboard button into calls on the active player vehicle and shows the
 * vehicle's state as brightness. OnClicked acts by button type and ends in Check, which also runs
 * on enable. The gear lever takes its own path: Start hooks the scrollbar, whose changes reach
 * ChangeGear, and that keeps gear, camera and arrow images in step. The remaining methods show or
 * hide driving hints through the level manager.
 */
#include "game/vehicles/stunt/VDX_UIDashboardButton.h"

#include <cmath>

#include "game/core/Keys.h"
#include "game/level/GamanagerScript.h"

namespace game {

using namespace engine;
namespace k = keys;

CSIM_REFLECT(VDX_UIDashboardButton) {
    CSIM_FIELD(forwardimg);
    CSIM_FIELD(reverseimg);
    CSIM_FIELD(GMscript);
    CSIM_FIELD(MblBTN_ref);
    CSIM_FIELD(_buttonType);
    CSIM_FIELD(gearSlider);
    CSIM_FIELD(gearDirection);
    CSIM_METHOD(OnClicked);
    CSIM_METHOD(Check);
    CSIM_METHOD(ChangeGear);
    CSIM_METHOD(DisableSteerUNTILreverse);
    CSIM_METHOD(ShowAccelerateUntilSTEER);
    CSIM_METHOD(ShowBrakeBUTTON_Tut_BTN_Modes);
}

namespace {
constexpr float kSlowMotion = 0.2f;
const Color kLit{1, 1, 1, 1};
const Color kDimmed{0.25f, 0.25f, 0.25f, 1};

bool SteeringMode(const GamanagerScript* gm) {
    return gm && (gm->Is(Mode::SteerLoader) || gm->Is(Mode::SteerExcavator));
}
// A manager without level settings counts as no truck level.
bool TruckLevel(const GamanagerScript* gm) {
    return gm && gm->ls && gm->ls->Truck == 1;
}
}  // namespace

// The wired reference wins over the shared instance. Both can be null, so callers check the
// result.
GamanagerScript* VDX_UIDashboardButton::Manager() const {
    if (GamanagerScript* gm = GMscript.get()) return gm;
    return GamanagerScript::instance.get();
}

// Falls back to a scene search when the manager has no camera; the result can still be null.
VehicleCamera* VDX_UIDashboardButton::ChaseCamera() const {
    if (const GamanagerScript* gm = Manager(); gm && gm->Vdxcam) return gm->Vdxcam.get();
    return FindObjectOfType<VehicleCamera>();
}

void VDX_UIDashboardButton::Start() {
    const GamanagerScript* gm = Manager();
    // The preference stays 1 until the coroutine reaches its end, so a hint cut off earlier is
    // shown again at the next start.
    if (PlayerPrefs::GetInt(k::FirstLevelOf_OlderModes) == 1 && gm &&
        (gm->Is(Mode::AutoExcavator) || gm->Is(Mode::ManualExcavator)))
        StartCoroutine(&VDX_UIDashboardButton::ShowBrakeBUTTON_Tut_BTN_Modes);
    SetEnabled(reverseimg, false);
    if (_buttonType == ButtonType::Gear) {
        if (Scrollbar* lever = gameObject()->GetComponentInChildren<Scrollbar>(true)) {
            gearSlider = lever;
            // The lever starts at its forward end; the gear follows the end it is pushed to, so a
            // long drag over many value changes still leaves lever and gear agreeing.
            const float forwardEnd = lever->value;
            // The listener holds a Ref instead of `this` and resolves it on each call, so a call
            // that comes after the button is gone returns early.
            Ref<VDX_UIDashboardButton> self(this);
            lever->onValueChanged.AddListener([self, forwardEnd] {
                VDX_UIDashboardButton* b = self.get();
                if (!b) return;
                const Scrollbar* bar = b->gearSlider.get();
                if (!bar) return;
                // Measuring the distance from the forward end works whichever end that is: with
                // forwardEnd 0, a value of 0.4 means forward and 0.5 reverse; with forwardEnd 1,
                // 0.6 means forward and 0.5 reverse.
                const int wanted = std::fabs(bar->value - forwardEnd) >= 0.5f ? 1 : 0;
                // ChangeGear flips the direction and takes no target, so it may run only when
                // lever and gear disagree. Without a vehicle it leaves gearDirection alone, and
                // the next lever movement tries again.
                if (wanted != b->gearDirection) b->ChangeGear();
            });
        }
    }
}

void VDX_UIDashboardButton::OnEnable() {
    Check();
}

// Shows the brake hint from 4 s to 7.5 s after the start. Crane levels skip the hint but still
// clear the preference.
Coroutine VDX_UIDashboardButton::ShowBrakeBUTTON_Tut_BTN_Modes() {
    co_await WaitForSeconds(4);
    GamanagerScript* gm = Manager();
    const bool crane = gm && gm->ls && gm->ls->Crane == 1;
    if (gm && !crane) Show(gm->ShowBrakeButton_BTN_Mode);
    co_await WaitForSeconds(3.5f);
    // The manager is fetched again because the pointer from before the wait may no longer be
    // valid.
    if (GamanagerScript* m = Manager()) Hide(m->ShowBrakeButton_BTN_Mode);
    PlayerPrefs::SetInt(k::FirstLevelOf_OlderModes, 0);
}

void VDX_UIDashboardButton::OnClicked() {
    VehicleController* v = VehicleController::activePlayerVehicle();
    if (!v) return;
    // Pressing the lit indicator turns it off; pressing another switches straight over, for
    // example from Left to Right.
    auto indicate = [v](IndicatorState s) {
        const int state = static_cast<int>(s);
        v->SetIndicators(v->indicatorsOn == state ? 0 : state);
    };
    // Prefers the vehicle's own recorder, then takes one found in the scene, or null if there is
    // none.
    auto recorder = [v]() -> VehicleRecorder* {
        if (VehicleRecorder* r = v->GetComponent<VehicleRecorder>()) return r;
        return FindObjectOfType<VehicleRecorder>();
    };
    switch (_buttonType) {
        case ButtonType::Start:
            if (v->engineRunning)
                v->KillEngine();
            else
                v->StartEngine();
            break;
        case ButtonType::ABS:
            v->ToggleABS();
            break;
        case ButtonType::ESP:
            v->ToggleESP();
            break;
        case ButtonType::TCS:
            v->ToggleTCS();
            break;
        case ButtonType::SH:
            v->ToggleSteeringHelper();
            break;
        case ButtonType::Headlights:
            // Each press moves one step through off, low beam, low and high beam, and off again.
            if (!v->lowBeamHeadLightsOn && !v->highBeamHeadLightsOn) {
                v->lowBeamHeadLightsOn = true;
            } else if (v->lowBeamHeadLightsOn && !v->highBeamHeadLightsOn) {
                v->highBeamHeadLightsOn = true;
            } else {
                v->lowBeamHeadLightsOn = false;
                v->highBeamHeadLightsOn = false;
            }
            break;
        case ButtonType::LeftIndicator:
            indicate(IndicatorState::Left);
            break;
        case ButtonType::RightIndicator:
            indicate(IndicatorState::Right);
            break;
        case ButtonType::HazardLights:
            indicate(IndicatorState::All);
            break;
        case ButtonType::GearUp:
            v->GearShiftUp();
            break;
        case ButtonType::GearDown:
            v->GearShiftDown();
            break;
        case ButtonType::SlowMo:
            // The scale is a float, so it is compared with a small tolerance. At 0.2 a press
            // restores 1; at another scale it sets 0.2.
            Time::SetTimeScale(std::abs(Time::timeScale() - kSlowMotion) < 1e-4f ? 1.0f : kSlowMotion);
            break;
        case ButtonType::Record:
            if (VehicleRecorder* r = recorder()) r->Record();
            break;
        case ButtonType::Replay:
            if (VehicleRecorder* r = recorder()) r->Play();
            break;
        // This type stops the recorder and leaves the gearbox alone.
        case ButtonType::Neutral:
            if (VehicleRecorder* r = recorder()) r->Stop();
            break;
        case ButtonType::ChangeCamera:
            if (VehicleCamera* cam = ChaseCamera()) cam->ChangeCamera();
            break;
        // A click does nothing for these types; the Gear lever works through the listener set up
        // in Start.
        case ButtonType::Gear:
        case ButtonType::Low:
        case ButtonType::Med:
        case ButtonType::High:
            break;
    }
    Check();
}

void VDX_UIDashboardButton::Check() {
    const VehicleController* v = VehicleController::activePlayerVehicle();
    Image* image = GetComponent<Image>();
    if (!v || !image) return;
    auto light = [image](bool on) { image->color = on ? kLit : kDimmed; };
    switch (_buttonType) {
        case ButtonType::ABS:
            light(v->ABS);
            break;
        case ButtonType::ESP:
            light(v->ESP);
            break;
        case ButtonType::TCS:
            light(v->TCS);
            break;
        case ButtonType::SH:
            light(v->steeringHelper);
            break;
        case ButtonType::Headlights:
            light(v->lowBeamHeadLightsOn || v->highBeamHeadLightsOn);
            break;
        // Other types have no lasting state to show here, so their image keeps its colour.
        default:
            break;
    }
}

// Flips away from the current gearDirection. With no active vehicle it returns before changing
// anything, so gear, images and direction stay in agreement.
void VDX_UIDashboardButton::ChangeGear() {
    VehicleController* v = VehicleController::activePlayerVehicle();
    if (!v) return;
    v->semiAutomaticGear = true;
    const GamanagerScript* gm = Manager();
    VehicleCamera* cam = ChaseCamera();
    if (gearDirection == 1) {
        // Replaces the reverse view: a SteerLoader truck level goes from distance 10, height 1.2
        // and minimum FOV 55 to 11, 3.3 and 50.
        if (cam) {
            cam->tpsDistance = 11;
            cam->tpsHeight = 3.3f;
            cam->minimumFOV = 50;
        }
        // Gear 0 is the forward gear here and -1 is reverse.
        v->ChangeGear(0);
        gearDirection = 0;
        SetEnabled(forwardimg, true);
        SetEnabled(reverseimg, false);
        return;
    }
    // Into reverse: only the steering modes move the camera in; elsewhere the level's own view stays.
    if (cam && gm && gm->Is(Mode::SteerLoader)) {
        cam->tpsDistance = 10;
        cam->tpsHeight = TruckLevel(gm) ? 1.2f : 3.1f;
        cam->minimumFOV = 55;
    }
    // The excavator mode changes only the height, and only on truck levels; distance and field of
    // view stay.
    if (cam && gm && gm->Is(Mode::SteerExcavator) && TruckLevel(gm)) cam->tpsHeight = 1.2f;
    // Unlike the settings above, the switch to third person happens in every mode.
    if (cam) cam->SetView(static_cast<int>(VehicleCamera::View::ThirdPerson));
    v->ChangeGear(-1);
    gearDirection = 1;
    SetEnabled(reverseimg, true);
    SetEnabled(forwardimg, false);
}

// Switches no steering off: it enables the gas button and hides the reverse hint. When the manager
// has no such hint, the gas button is left as it is.
void VDX_UIDashboardButton::DisableSteerUNTILreverse() {
    GamanagerScript* gm = Manager();
    if (!SteeringMode(gm) || !gm->onlyREVERSE) return;
    if (VehicleDashboardInput* controls = MblBTN_ref.get()) controls->SetGasButtonEnabled(true);
    Hide(gm->onlyREVERSE);
}

void VDX_UIDashboardButton::ShowAccelerateUntilSTEER() {
    GamanagerScript* gm = Manager();
    if (!SteeringMode(gm) || !gm->HandTut) return;
    // Excavator levels without a truck get their controls shown in place of the hand hint; the
    // loader mode just loses the hint.
    if (gm->Is(Mode::SteerExcavator) && !TruckLevel(gm)) Show(gm->ExcavatorCtrls);
    Hide(gm->HandTut);
}

}  // namespace game
