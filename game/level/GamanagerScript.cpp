/*
 * Sets up the shared gameplay scene for the chosen mode and answers which mode is running. Awake
 * registers the manager; Start turns the saved selection into one flag per mode, then sets up
 * picture quality, collisions, controls, script references, music and buttons. Is, SetMode, mode
 * and ActiveMarkers share the FieldsOf table, so a mode's flag and markers are named in one place.
 * A level needs a second step after Start: StartLevel takes its record, prepares the world and the
 * vehicle, and hands over to the record's opening.
 */
#include "game/level/GamanagerScript.h"

#include "engine/render/RenderSettings.h"
#include "game/ads/AdsCallerManager.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/ads/ShowReviewManager.h"
#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Modes.h"
#include "game/core/Scenes.h"
#include "game/level/manager/ManagerParts.h"
#include "game/vehicles/crane/MobileCraneController.h"
#include "game/vehicles/digging/holesobjmanger.h"
#include "game/vehicles/excavator/ExcavatoMobileButtons.h"

namespace game {

using namespace engine;
namespace k = keys;
using manager::SetInteractable;

CSIM_REFLECT(GamanagerScript) {
    CSIM_FIELD(excavatormode);
    CSIM_FIELD(manualexvtrmode);
    CSIM_FIELD(forkliftmode);
    CSIM_FIELD(loadermode);
    CSIM_FIELD(cranemode);
    CSIM_FIELD(Steerloadermode);
    CSIM_FIELD(SteerExcavatormode);
    CSIM_FIELD(constructionMode);
    CSIM_FIELD(roadconstructionMode);
    CSIM_FIELD(stuntMode);
    CSIM_FIELD(levelselected);
    CSIM_FIELD(ls);
    CSIM_FIELD(usetimerGM);
    CSIM_FIELD(minutes);
    CSIM_FIELD(seconds);
    CSIM_FIELD(StartLoading);
    CSIM_FIELD(loadingnumber);
    CSIM_FIELD(rotatstart);
    CSIM_FIELD(tempLoc);
    CSIM_FIELD(CraneCamcounter);
    CSIM_FIELD(ctrlrsetint);
    CSIM_FIELD(AutoStartEngine);
    CSIM_FIELD(Dialogue);
    CSIM_FIELD(internetAvailable);
    CSIM_FIELD(ExcavatorLevelDataScript);
    CSIM_FIELD(ManualExvtrLevelDataScript);
    CSIM_FIELD(ForkliftLevelDataScript);
    CSIM_FIELD(LoaderLevelDataScript);
    CSIM_FIELD(CraneLevelDataScript);
    CSIM_FIELD(SteerloaderModeDataScript);
    CSIM_FIELD(SteerExcavatorModeDataScript);
    CSIM_FIELD(ConstructionModeDATAscript);
    CSIM_FIELD(RoadConstructionDATAscript);
    CSIM_FIELD(StuntDATAscript);
    CSIM_FIELD(Player);
    CSIM_FIELD(PlayerRB);
    CSIM_FIELD(TruckCtrlScript);
    CSIM_FIELD(VDX_Controller_REF);
    CSIM_FIELD(Truck);
    CSIM_FIELD(StuntTruck);
    CSIM_FIELD(Excavator);
    CSIM_FIELD(forklift);
    CSIM_FIELD(loader);
    CSIM_FIELD(Crane);
    CSIM_FIELD(RoadPaver);
    CSIM_FIELD(RoadPainter);
    CSIM_FIELD(RoadRoller);
    CSIM_FIELD(CraneScript);
    CSIM_FIELD(Vdxcam);
    CSIM_FIELD(thisCam);
    CSIM_FIELD(StuntCam);
    CSIM_FIELD(Lastlevel_Camera);
    CSIM_FIELD(HouseView);
    CSIM_FIELD(Lvl6_nextjobCamera);
    CSIM_FIELD(Lvl7_nextjobCamera);
    CSIM_FIELD(Lvl9_nextjobCamera);
    CSIM_FIELD(Lvl10_nextjobCamera);
    CSIM_FIELD(Lvl13_nextjob2Camera);
    CSIM_FIELD(Lvl13_nextjob3Camera);
    CSIM_FIELD(mode2Lvl5_nextjobCamera);
    CSIM_FIELD(mode2Lvl7_nextjobCamera);
    CSIM_FIELD(mode2Lvl3_nextjobCamera);
    CSIM_FIELD(mode2Lvl4_nextjobCamera);
    CSIM_FIELD(mode3lvl4Job2_cam);
    CSIM_FIELD(vdxdragObj);
    CSIM_FIELD(smoothdragObj);
    CSIM_FIELD(smoothfollowtraget);
    CSIM_FIELD(vdxCamBtn);
    CSIM_FIELD(CraneCamBtn);
    CSIM_FIELD(Camerabtn);
    CSIM_FIELD(Camchangebtn);
    CSIM_FIELD(VdxCtrls);
    CSIM_FIELD(Controls);
    CSIM_FIELD(Controls_LvlTUT);
    CSIM_FIELD(ExcavatorCtrls);
    CSIM_FIELD(ForkliftCtrls);
    CSIM_FIELD(loaderCtrls);
    CSIM_FIELD(CraneCtrls);
    CSIM_FIELD(Armrotate);
    CSIM_FIELD(bucketrotate);
    CSIM_FIELD(Boomrotate);
    CSIM_FIELD(bodyrotate);
    CSIM_FIELD(bucketSlider);
    CSIM_FIELD(EMB);
    CSIM_FIELD(arrowpntr);
    CSIM_FIELD(steerpntr);
    CSIM_FIELD(tiltpntr);
    CSIM_FIELD(uppointer);
    CSIM_FIELD(downpointer);
    CSIM_FIELD(EngineBtn);
    CSIM_FIELD(Redbtn);
    CSIM_FIELD(Greenbtn);
    CSIM_FIELD(Textthis);
    CSIM_FIELD(UnloadTruckBtn);
    CSIM_FIELD(truckparkingArrow);
    CSIM_FIELD(reversmsgdialog);
    CSIM_FIELD(HandTut);
    CSIM_FIELD(HandTutforReverseFrwrd);
    CSIM_FIELD(ShowBrakeButtonSteerMode);
    CSIM_FIELD(ShowBrakeButton_BTN_Mode);
    CSIM_FIELD(BrakeBTN);
    CSIM_FIELD(onlyREVERSE);
    CSIM_FIELD(Customizebtn);
    CSIM_FIELD(SkipTut);
    CSIM_FIELD(Skipp);
    CSIM_FIELD(LoadingScrn);
    CSIM_FIELD(Loadmid);
    CSIM_FIELD(LoadingObj);
    CSIM_FIELD(LoadingImg);
    CSIM_FIELD(loadingText);
    CSIM_FIELD(TaskCompletePanel);
    CSIM_FIELD(Pausepanel);
    CSIM_FIELD(PausePanelFreeRoam);
    CSIM_FIELD(Completepanel);
    CSIM_FIELD(Failedpanel);
    CSIM_FIELD(Timepanel);
    CSIM_FIELD(TimeShow);
    CSIM_FIELD(stonecountPanel);
    CSIM_FIELD(levelinstructionmanual);
    CSIM_FIELD(DialoguePanel);
    CSIM_FIELD(LevelDialogue);
    CSIM_FIELD(ShowName);
    CSIM_FIELD(NameText);
    CSIM_FIELD(RateUspanel);
    CSIM_FIELD(adPanel);
    CSIM_FIELD(newRestart);
    CSIM_FIELD(oldRestart_forAll);
    CSIM_FIELD(RestartVehicle);
    CSIM_FIELD(StuntFinish1);
    CSIM_FIELD(StuntFinish2);
    CSIM_FIELD(SpeedEffect);
    CSIM_FIELD(Raineffect);
    CSIM_FIELD(Environment);
    CSIM_FIELD(outerterrain);
    CSIM_FIELD(planeterrain);
    CSIM_FIELD(buildings);
    CSIM_FIELD(EnvBench);
    CSIM_FIELD(EnvRoadlight);
    CSIM_FIELD(Tractor1);
    CSIM_FIELD(tractor2);
    CSIM_FIELD(Skycolor);
    CSIM_FIELD(Skycolordark);
    CSIM_FIELD(Gameplaymusic);
    CSIM_FIELD(soundbtngame);
    CSIM_FIELD(MechanicalSound);
    CSIM_FIELD(Soundsuccess);
    CSIM_FIELD(Midstagetasksound);
    CSIM_FIELD(EngineStartSound);
    CSIM_FIELD(Thundersound);
    CSIM_FIELD(map);
    CSIM_FIELD(ExitVehicle);
    CSIM_FIELD(EnterVehicleButton);
    CSIM_FIELD(ForkLiftMissionEnterMenu);
    CSIM_FIELD(AutoExcMissionEnterMenu);
    CSIM_FIELD(ManualExcMissionEnterMenu);
    CSIM_FIELD(LoaderMissionEnterMenu);
    CSIM_FIELD(CraneMissionEnterMenu);
    CSIM_FIELD(RoadConstructionModeEnterMenu);
    CSIM_FIELD(HouseConstuctionModeEnterMenu);
    CSIM_FIELD(StuntModeEnterMenu);
    CSIM_FIELD(LockedMenu);
    CSIM_FIELD(obj);
    CSIM_FIELD(FreeRoamTutorial);
    CSIM_FIELD(FreeRoamButton);
    CSIM_FIELD(FreeRoamButton2);
    CSIM_FIELD(LevelSelectButton);
    CSIM_FIELD(holesmanagerScript);
    CSIM_FIELD(AdcallScript);
    CSIM_FIELD(Rectbanrscript);
    CSIM_FIELD(RM);
    CSIM_METHOD(setenvironment);
    CSIM_METHOD(Levelstrue);
    CSIM_METHOD(checkcontrols);
    CSIM_METHOD(holesSet);
    CSIM_METHOD(assighcranebtn);
    CSIM_METHOD(InstructionForSteerModes);
    CSIM_METHOD(HideBothbanners);
    CSIM_METHOD(ShowBothbanners);
    CSIM_METHOD(SelectPlayer);
    CSIM_METHOD(Playermanager);
    CSIM_METHOD(AutoStart);
    CSIM_METHOD(StartEngineAuto);
    CSIM_METHOD(VehicleStart);
    CSIM_METHOD(OffbtnEngine);
    CSIM_METHOD(cranetatrget);
    CSIM_METHOD(CraneCameraChange);
    CSIM_METHOD(cranstartOperating);
    CSIM_METHOD(cranstopOperating);
    CSIM_METHOD(cranchangeTarget);
    CSIM_METHOD(useexcvatorctrls);
    CSIM_METHOD(usetruckctrls);
    CSIM_METHOD(SpawnNewStuntVehicle);
    CSIM_METHOD(Arrows);
    CSIM_METHOD(steering);
    CSIM_METHOD(Tilt);
    CSIM_METHOD(EnableControls_TutLVL);
    CSIM_METHOD(ForkLiftButton);
    CSIM_METHOD(AutoExcButton);
    CSIM_METHOD(ManualExcButton);
    CSIM_METHOD(CraneButton);
    CSIM_METHOD(LoaderButton);
    CSIM_METHOD(RoadButton);
    CSIM_METHOD(HouseButton);
    CSIM_METHOD(StuntButton);
    CSIM_METHOD(complete_call);
    CSIM_METHOD(CompleteLoading);
    CSIM_METHOD(Failed_call);
    CSIM_METHOD(pause_click);
    CSIM_METHOD(Resume_click);
    CSIM_METHOD(buttonsound);
    CSIM_METHOD(ShowInterstitial);
    CSIM_METHOD(AdBreak);
    CSIM_METHOD(FinishTheRemainingFunctionAfterInterstitial);
    CSIM_METHOD(ReStart);
    CSIM_METHOD(Restartfunction);
    CSIM_METHOD(Next);
    CSIM_METHOD(Nextbuttonfunction);
    CSIM_METHOD(Menu);
    CSIM_METHOD(FinishTheGotoMenuFunction);
    CSIM_METHOD(FreeRoamFunction);
    CSIM_METHOD(GoBackToRoam);
    CSIM_METHOD(LoaderMission);
    CSIM_METHOD(ForkLiftMission);
    CSIM_METHOD(AutoExcMission);
    CSIM_METHOD(ManualExcMission);
    CSIM_METHOD(CraneMission);
    CSIM_METHOD(Back);
    CSIM_METHOD(EnterVehicleListner);
    CSIM_METHOD(ExitVehicleListner);
    CSIM_METHOD(LevelSelectFunction);
    CSIM_METHOD(CustomizationPanelFunc);
    CSIM_METHOD(ConstructionTutExcavator);
    CSIM_METHOD(ReStartNew);
    CSIM_METHOD(LoadingOff);
    CSIM_METHOD(OffCompleteparkingslot);
    CSIM_METHOD(thirdperson_show);
    CSIM_METHOD(Task_resume);
    CSIM_METHOD(Task_resumeConstruction);
    CSIM_METHOD(Delay_loading);
    CSIM_METHOD(DelayTask);
    CSIM_METHOD(DelayEngineBtn);
    CSIM_METHOD(unloadtruck);
    CSIM_METHOD(ConstructionLastLevel);
    CSIM_METHOD(CompletePanel_delay);
    CSIM_METHOD(rateUs_call);
    CSIM_METHOD(InternetReachable);
    CSIM_METHOD(VdxCamOn);
    CSIM_METHOD(ThirdpersonControlTut);
    CSIM_METHOD(ConstrucionlevelTwoCam);
    CSIM_METHOD(customTutOFF);
    CSIM_METHOD(skippBtn);
    CSIM_METHOD(delayRoad);
    CSIM_METHOD(DialogueBoxActivate);
    CSIM_METHOD(SaveName);
    CSIM_METHOD(Showname);
    CSIM_METHOD(SkipBtn);
}

// Set in Awake, so it refers to the manager that woke last.
Ref<GamanagerScript> GamanagerScript::instance;

// The manager's reflected fields of each mode it runs: the mode's flag and its level markers.
GamanagerScript::ModeFields GamanagerScript::FieldsOf(Mode m) {
    using GM = GamanagerScript;
    // clang-format off
    switch (m) {
        // The rows hold pointers to members, not values, so one table serves both reading and
        // writing on whichever manager they are applied to: for Mode::Crane, this->*flag is this
        // manager's cranemode.
        case Mode::AutoExcavator:     return {&GM::excavatormode, &GM::ExcavatorLevelDataScript};
        case Mode::ManualExcavator:   return {&GM::manualexvtrmode, &GM::ManualExvtrLevelDataScript};
        case Mode::Forklift:          return {&GM::forkliftmode, &GM::ForkliftLevelDataScript};
        case Mode::Loader:            return {&GM::loadermode, &GM::LoaderLevelDataScript};
        case Mode::Crane:             return {&GM::cranemode, &GM::CraneLevelDataScript};
        case Mode::SteerLoader:       return {&GM::Steerloadermode, &GM::SteerloaderModeDataScript};
        case Mode::SteerExcavator:    return {&GM::SteerExcavatormode, &GM::SteerExcavatorModeDataScript};
        case Mode::HouseConstruction: return {&GM::constructionMode, &GM::ConstructionModeDATAscript};
        case Mode::RoadConstruction:  return {&GM::roadconstructionMode, &GM::RoadConstructionDATAscript};
        case Mode::Stunt:             return {&GM::stuntMode, &GM::StuntDATAscript};
        // These modes have no flag here and fall through to the empty pair, whose null pointers
        // the callers test before use. They are spelled out instead of caught by a default label,
        // so a compiler that checks switches over enums can point out a newly added mode.
        case Mode::FreeRoam:
        case Mode::DrivingSchool:
        case Mode::CraneLicence:
        case Mode::Puzzle:            break;
    }
    // clang-format on
    return {};
}

// Free roam has no flag of its own, so it goes through mode() and holds only while no shared-scene
// flag is 1. The other modes are judged by their own flag alone, and a mode without one gives
// false.
bool GamanagerScript::Is(Mode m) const {
    if (m == Mode::FreeRoam) return mode() == Mode::FreeRoam;
    int GamanagerScript::*flag = FieldsOf(m).flag;
    return flag && this->*flag == 1;
}

// The flags are asked first, in the order of SharedSceneModes, and the first one equal to 1 wins;
// any other value counts as off.
std::optional<Mode> GamanagerScript::mode() const {
    for (Mode m : SharedSceneModes())
        if (int GamanagerScript::*flag = FieldsOf(m).flag; flag && this->*flag == 1) return m;
    // Reached only when no flag is set. With cranemode at 1 and this key also at 1, the answer is
    // therefore Crane, not FreeRoam.
    if (PlayerPrefs::GetInt(k::FreeRoamMode) == 1) return Mode::FreeRoam;
    return std::nullopt;
}

// Gives null when no mode is running, so callers must test the result before reading the row.
const ModeInfo* GamanagerScript::modeInfo() const {
    const std::optional<Mode> m = mode();
    return m ? &ModeOf(*m) : nullptr;
}

// Writes every flag in the shared list, so at most one of them is left at 1: SetMode(Mode::Crane)
// sets cranemode to 1 and the others to 0. An empty choice or FreeRoam matches none and clears
// them all. The free-roam key is not written here, so mode() still depends on what is saved there.
void GamanagerScript::SetMode(std::optional<Mode> chosen) {
    for (Mode m : SharedSceneModes())
        if (int GamanagerScript::*flag = FieldsOf(m).flag) this->*flag = chosen == m ? 1 : 0;
}

// Returns the running mode's own marker field, not a copy, so the pointer is good only as long as
// this manager lives. It is null when no mode is running and in free roam, which has no markers in
// the table.
const GamanagerScript::Markers* GamanagerScript::ActiveMarkers() const {
    const std::optional<Mode> m = mode();
    Markers GamanagerScript::*markers = m ? FieldsOf(*m).markers : nullptr;
    return markers ? &(this->*markers) : nullptr;
}

void GamanagerScript::Awake() {
    // The live manager is the registered one: an older one still about is removed, so every
    // script that asks for the manager reaches the one that runs the level.
    GamanagerScript* registered = instance.get();
    if (registered && registered != this) Destroy(registered);
    instance = this;
}

// A launch: the menu's keys are read once here; free roam dresses its world now, a level when its
// record arrives (StartLevel), which places the vehicle and runs the record's opening.
void GamanagerScript::Start() {
    HideBothbanners();
    // The flags must be set before anything below, since the Is() and mode() calls in this method
    // read them and not the selection keys.
    SetMode(ModeFromSelectionKeys());
    if (mode() == Mode::FreeRoam) setenvironment();

    // With the key at 1, a steering mode starts the instructions and other modes hide the two hand
    // hints. With any other value, neither happens here.
    if (PlayerPrefs::GetInt(k::FirstLevelOfSteerModes) == 1) {
        if (Is(Mode::SteerLoader) || Is(Mode::SteerExcavator)) {
            StartCoroutine(InstructionForSteerModes());
        } else {
            Hide(HandTut);
            Hide(HandTutforReverseFrwrd);
        }
    }

    // Lower settings see less far and drop scenery: 1 and 2 clip at 80 and hide five groups, 3 and
    // 4 clip at 150 and hide only EnvBench, and 5 clips at 200 and shows both tractors. Any other
    // value, such as 0, leaves the camera and the scenery as the scene has them.
    const int q = PlayerPrefs::GetInt(k::QuailitySetting);
    Camera* cam = thisCam.get();
    if (q == 1 || q == 2) {
        if (cam) cam->farClipPlane = 80;
        // Hiding does not depend on the camera, so the scenery goes even when thisCam is empty.
        for (const GO* g : {&buildings, &EnvBench, &EnvRoadlight, &Tractor1, &tractor2}) Hide(*g);
    } else if (q == 3 || q == 4) {
        if (cam) cam->farClipPlane = 150;
        Hide(EnvBench);
    } else if (q == 5) {
        if (cam) cam->farClipPlane = 200;
        Show(Tractor1);
        Show(tractor2);
    }

    // Each pair of layers stops colliding: 10 ignores 11, 14 and 15, and 12 ignores 13 and 15.
    // Pairs not listed keep their setting, so 12 and 14 are not touched here.
    for (auto [a, b] : {std::pair{10, 11}, {12, 13}, {10, 14}, {12, 15}, {10, 15}})
        Physics::IgnoreLayerCollision(a, b);
    // A pause sets the scale to 0, so a level begun after leaving a paused one must have time
    // started again.
    Time::SetTimeScale(1);

    Levelstrue();
    checkcontrols();
    holesSet();

    AdcallScript = FindLive<AdsCallerManager>();
    Rectbanrscript = FindLive<RectangleBannerAd_aa>();
    // This is a first pick of whichever vehicle controller is found. For a level, StartLevel sets
    // the field again after SelectPlayer, preferring the controller under Player.
    VDX_Controller_REF = FindObjectOfType<VehicleController>();
    EMB = FindLive<ExcavatoMobileButtons>();
    holesmanagerScript = FindLive<holesobjmanger>();
    RM = FindLive<ShowReviewManager>();
    // The call is two seconds off, so CraneScript, filled on the next line, has been looked up
    // before it runs.
    Invoke(&GamanagerScript::assighcranebtn, 2);
    CraneScript = FindLive<MobileCraneController>();

    if (AudioSource* music = Gameplaymusic.get()) {
        // The key works as a mute switch: 0, which an unsaved key also reads as, plays the music,
        // and any other value stops it.
        if (PlayerPrefs::GetInt(k::music) != 0)
            music->Stop();
        else
            music->Play();
    }

    // Two levels swap the normal vehicle controls for the tutorial set: level 1 of the manual
    // excavator and level 2 of the forklift. The test needs both the mode flag and levelselected,
    // so level 1 of the forklift keeps the normal controls.
    if ((Is(Mode::ManualExcavator) && levelselected == 1) || (Is(Mode::Forklift) && levelselected == 2)) {
        Hide(VdxCtrls);
        Show(Controls_LvlTUT);
    }
    Handheld::StopActivityIndicator();
    // Only the locked case is handled: 0 disables both buttons, and any other value leaves them as
    // the scene set them.
    if (PlayerPrefs::GetInt(k::FreeRoam_Unlocked) == 0) {
        SetInteractable(FreeRoamButton, false);
        SetInteractable(FreeRoamButton2, false);
    }
    // The button is only ever enabled here; in other modes it keeps the state it already had.
    if (Is(Mode::HouseConstruction) || Is(Mode::RoadConstruction) || Is(Mode::Stunt))
        SetInteractable(LevelSelectButton, true);
}

// The order matters: the world is dressed and the vehicle selected before its controller is looked
// up, and the record's opening runs last, when the environment, vehicle and weather are in place.
void GamanagerScript::StartLevel(levelData& record) {
    setenvironment();
    SelectPlayer();
    // Passing true includes inactive children, so a vehicle that is still switched off is found
    // too. Without a Player, or with no controller under it, the search falls back to the whole
    // scene.
    VehicleController* v = Player ? Player->GetComponentInChildren<VehicleController>(true) : nullptr;
    VDX_Controller_REF = v ? v : FindObjectOfType<VehicleController>();
    if (record.Rain) {
        Show(Raineffect);
        // Rain still shows when no dark sky material is set; the skybox then stays as it was.
        if (Material* dark = Skycolordark.get()) RenderSettings::SetSkybox(dark);
    }
    record.Opening();
}

}  // namespace game
