#include "game/level/GamanagerScript.h"

#include <array>
#include <cmath>

#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/core/Scenes.h"
#include "game/level/LateBound.h"
#include "game/roam/Level9.h"

namespace game {

using namespace engine;
namespace k = keys;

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

Ref<GamanagerScript> GamanagerScript::instance;

// The level's mode: its flag, level-start key and marker list, tested in this order.
struct GamanagerScript::ModeRow {
    Mode mode;
    int GamanagerScript::*flag;
    std::string_view startKey;
    Markers GamanagerScript::*markers;
};

namespace {
using GM = GamanagerScript;

void SetInteractable(const Ref<Button>& b, bool value) {
    if (Button* p = b.get()) p->SetInteractable(value);
}
}  // namespace

static const std::array<GM::ModeRow, 10> kModeRows = {{
    {Mode::AutoExcavator, &GM::excavatormode, k::excvatorlevelstart, &GM::ExcavatorLevelDataScript},
    {Mode::ManualExcavator, &GM::manualexvtrmode, k::manualexcvatorlevelstart,
     &GM::ManualExvtrLevelDataScript},
    {Mode::Forklift, &GM::forkliftmode, k::forkliftlevelstart, &GM::ForkliftLevelDataScript},
    {Mode::Loader, &GM::loadermode, k::loaderlevelstart, &GM::LoaderLevelDataScript},
    {Mode::Crane, &GM::cranemode, k::Cranelevelstart, &GM::CraneLevelDataScript},
    {Mode::SteerLoader, &GM::Steerloadermode, k::Steerloaderlevelstart, &GM::SteerloaderModeDataScript},
    {Mode::SteerExcavator, &GM::SteerExcavatormode, k::Steerexcvatorlevelstart,
     &GM::SteerExcavatorModeDataScript},
    {Mode::HouseConstruction, &GM::constructionMode, k::constructionlevelstart,
     &GM::ConstructionModeDATAscript},
    {Mode::Stunt, &GM::stuntMode, k::Stuntlevelstart, &GM::StuntDATAscript},
    {Mode::RoadConstruction, &GM::roadconstructionMode, k::roadconstructionlevelstart,
     &GM::RoadConstructionDATAscript},
}};

const GM::ModeRow* GamanagerScript::ActiveModeRow() const {
    for (const ModeRow& row : kModeRows)
        if (this->*row.flag == 1) return &row;
    return nullptr;
}

const GM::Markers* GamanagerScript::ActiveMarkers() const {
    const ModeRow* row = ActiveModeRow();
    return row ? &(this->*row->markers) : nullptr;
}

void GamanagerScript::Awake() {
    GamanagerScript* registered = instance.get();
    if (!registered) {
        instance = this;
    } else if (registered != this) {
        // The older manager goes; the new one stays unregistered.
        Destroy(registered);
    }
}

void GamanagerScript::Start() {
    HideBothbanners();
    setenvironment();
    excavatormode = PlayerPrefs::GetInt(k::selectexcavator);
    manualexvtrmode = PlayerPrefs::GetInt(k::selectmanualexcavator);
    forkliftmode = PlayerPrefs::GetInt(k::selectforklift);
    loadermode = PlayerPrefs::GetInt(k::selectloader);
    Steerloadermode = PlayerPrefs::GetInt(k::selectSteerLoader);
    SteerExcavatormode = PlayerPrefs::GetInt(k::selectSteerExcavator);
    cranemode = PlayerPrefs::GetInt(k::selectCrane);
    constructionMode = PlayerPrefs::GetInt(k::ConstructionMode);
    roadconstructionMode = PlayerPrefs::GetInt(k::RoadConstructionMode);
    stuntMode = PlayerPrefs::GetInt(k::Stunt);

    if (PlayerPrefs::GetInt(k::FirstLevelOfSteerModes) == 1) {
        if (Steerloadermode == 1 || SteerExcavatormode == 1) {
            StartCoroutine(InstructionForSteerModes());
        } else {
            Hide(HandTut);
            Hide(HandTutforReverseFrwrd);
        }
    }

    const int q = PlayerPrefs::GetInt(k::QuailitySetting);
    Camera* cam = thisCam.get();
    if (q == 1 || q == 2) {
        if (cam) cam->farClipPlane = 80;
        for (const GO* g : {&buildings, &EnvBench, &EnvRoadlight, &Tractor1, &tractor2}) Hide(*g);
    } else if (q == 3 || q == 4) {
        if (cam) cam->farClipPlane = 150;
        Hide(EnvBench);
    } else if (q == 5) {
        if (cam) cam->farClipPlane = 200;
        Show(Tractor1);
        Show(tractor2);
    }

    for (auto [a, b] : {std::pair{10, 11}, {12, 13}, {10, 14}, {12, 15}, {10, 15}})
        Physics::IgnoreLayerCollision(a, b);
    Time::SetTimeScale(1);

    Levelstrue();
    checkcontrols();
    holesSet();

    AdcallScript = FindLiveByClass("AdsCallerManager");
    Rectbanrscript = FindLiveByClass("RectangleBannerAd_aa");
    VDX_Controller_REF = FindObjectOfType<VehicleController>();
    EMB = FindLiveByClass("ExcavatoMobileButtons");
    holesmanagerScript = FindLiveByClass("holesobjmanger");
    RM = FindLiveByClass("ShowReviewManager");
    Invoke(&GamanagerScript::assighcranebtn, 2);
    CraneScript = FindLiveByClass("MobileCraneController");

    if (AudioSource* music = Gameplaymusic.get()) {
        if (PlayerPrefs::GetInt(k::music) != 0)
            music->Stop();
        else
            music->Play();
    }

    if ((manualexvtrmode == 1 && levelselected == 1) || (forkliftmode == 1 && levelselected == 2)) {
        Hide(VdxCtrls);
        Show(Controls_LvlTUT);
    }
    Handheld::StopActivityIndicator();
    if (PlayerPrefs::GetInt(k::FreeRoam_Unlocked) == 0) {
        SetInteractable(FreeRoamButton, false);
        SetInteractable(FreeRoamButton2, false);
    }
    if (constructionMode == 1 || roadconstructionMode == 1 || stuntMode == 1)
        SetInteractable(LevelSelectButton, true);
}

Coroutine GamanagerScript::InstructionForSteerModes() {
    co_await WaitForSeconds(0.5f);
    Show(HandTut);
    Hide(ExcavatorCtrls);
    co_await WaitForSeconds(3);
    Show(HandTutforReverseFrwrd);
    co_await WaitForSeconds(3);
    Hide(HandTutforReverseFrwrd);
    PlayerPrefs::SetInt(k::FirstLevelOfSteerModes, 0);
}

void GamanagerScript::setenvironment() {
    auto add = [](bool wanted, std::string_view scene) {
        if (wanted) SceneManager::LoadScene(scene, LoadSceneMode::Additive);
    };
    levelData* l = ls.get();
    const bool plain = excavatormode == 1 || manualexvtrmode == 1 || forkliftmode == 1 || loadermode == 1 ||
                       cranemode == 1 || SteerExcavatormode == 1 || Steerloadermode == 1;
    if (plain) {
        if (l) {
            add(l->ExvtrArea, "ExcavatorArea");
            add(l->loadingArea, "loadingArea");
            add(l->truckArea, "truckparkingArea");
            add(l->CraneArea, scenes::CraneArea);
            add(l->forkliftArea, scenes::forkliftArea);
            add(l->TrafficObject, scenes::Traficlight_fences);
        }
        Hide(planeterrain);
        Show(outerterrain);
    } else if (constructionMode == 1) {
        if (l) {
            add(l->ExvtrArea, "ExcavatorArea");
            add(l->loadingArea, "loadingArea");
            add(l->truckArea, "truckparkingArea");
            add(l->forkliftArea, scenes::forkliftArea);
            add(l->TrafficObject, scenes::Traficlight_fences);
            add(l->NewConstructionArea, scenes::NewConstructionModeAREA);
        }
        Show(planeterrain);
        Hide(outerterrain);
    } else if (stuntMode == 1) {
        for (const GO& g : Environment) Hide(g);
        Hide(planeterrain);
        Hide(outerterrain);
        SetInteractable(Camerabtn, false);
        Show(RestartVehicle);
    } else if (roadconstructionMode == 1) {
        if (l) add(l->RoadConstructionArea, scenes::RoadConstructionMode);
        if (levelselected == 2 || levelselected == 4 || levelselected == 5 || levelselected == 9 ||
            levelselected == 11 || levelselected == 13) {
            auto item = [&](size_t i) { return i < Environment.size() ? Environment[i] : GO(); };
            Show(item(0));
            Hide(item(1));
            Hide(item(3));
            Hide(item(4));
        }
        Show(planeterrain);
        Hide(outerterrain);
    } else if (PlayerPrefs::GetInt(k::FreeRoamMode) == 1) {
        add(true, scenes::mode9);
        engine::SetEnabled(thisCam, false);
        Hide(VdxCtrls);
        Hide(ExcavatorCtrls);
        Hide(stonecountPanel);
        Hide(Timepanel);
        Hide(Camerabtn);
        for (const GO& g : obj) Hide(g);
        Show(map);
    }
}

void GamanagerScript::Levelstrue() {
    const ModeRow* row = ActiveModeRow();
    if (!row) return;
    levelselected = PlayerPrefs::GetInt(row->startKey);
    Markers& markers = this->*row->markers;
    for (const auto& m : markers) Hide(m);
    if (levelselected >= 0 && static_cast<size_t>(levelselected) < markers.size() && markers[levelselected]) {
        Show(markers[levelselected]);
    } else {
        Log().error("GamanagerScript: {} level {} has no level marker (the {} list holds levels 1 to {})",
                    ModeOf(row->mode).name, levelselected, ModeOf(row->mode).name,
                    markers.empty() ? 0 : markers.size() - 1);
    }
}

void GamanagerScript::checkcontrols() {
    const int c = PlayerPrefs::GetInt(k::setcontrols);
    if (c == 2)
        VehicleController::SetInputMode(VehicleInputMode::Tilt);
    else if (c == 1)
        VehicleController::SetInputMode(VehicleInputMode::SteeringWheel);
    else
        VehicleController::SetInputMode(VehicleInputMode::TouchButtons);
    SetActive(tiltpntr, c == 2);
    SetActive(steerpntr, c == 1);
    SetActive(arrowpntr, c != 1 && c != 2);
}

namespace {
// Hole layouts by level; 0 marks "any other level".
struct HoleRow {
    int level;
    std::string_view layout;
};
constexpr std::string_view kNoHoles = "Dwithoutholes_Set_call";
std::string_view PickLayout(std::initializer_list<HoleRow> rows, int level) {
    for (const HoleRow& r : rows)
        if (r.level == level) return r.layout;
    return kNoHoles;
}
}  // namespace

void GamanagerScript::holesSet() {
    std::string_view layout;
    const int l = levelselected;
    if (excavatormode == 1)
        layout = PickLayout(
            {{6, "Dlevel6holes_Set_call"}, {9, "Dlevel6holes_Set_call"}, {12, "Dlevel12holes_Set_call"}}, l);
    else if (manualexvtrmode == 1)
        layout = PickLayout({{4, "MElevel3holes_Set_call"},
                             {5, "MElevel4holes_Set_call"},
                             {8, "Dlevel6holes_Set_call"},
                             {9, "Dlevel6holes_Set_call"},
                             {12, "MElevel11holes_Set_call"},
                             {13, "MElevel12holes_Set_call"}},
                            l);
    else if (loadermode == 1)
        layout = PickLayout({{4, "LDlevel3holes_Set_call"},
                             {5, "LDlevel4holes_Set_call"},
                             {8, "LDlevel7_8holes_Set_call"},
                             {9, "LDlevel7_8holes_Set_call"},
                             {12, "LDlevel11holes_Set_call"},
                             {13, "LDlevel12holes_Set_call"}},
                            l);
    else if (Steerloadermode == 1)
        layout = PickLayout({{6, "LDlevel3holes_Set_call"},
                             {7, "LDlevel4holes_Set_call"},
                             {10, "LDlevel7_8holes_Set_call"},
                             {11, "LDlevel7_8holes_Set_call"},
                             {16, "LDlevel7_8holes_Set_call"},
                             {12, "MElevel12holes_Set_call"},
                             {17, "LDlevel12holes_Set_call"}},
                            l);
    else if (SteerExcavatormode == 1)
        layout = PickLayout({{6, "MElevel11holes_Set_call"},
                             {7, "level12holes_Set_call"},
                             {8, "level6holes_Set_call"},
                             {9, "level6holes_Set_call"},
                             {10, "LDlevel7_8holes_Set_call"},
                             {13, "LDlevel7_8holes_Set_call"},
                             {18, "LDlevel7_8holes_Set_call"},
                             {16, "MElevel4holes_Set_call"},
                             {17, "MElevel3holes_Set_call"}},
                            l);
    if (layout.empty()) return;
    holeLayoutChosen = std::string(layout);
    if (!holesmanagerScript) holesmanagerScript = FindLiveByClass("holesobjmanger");
    CallIfPresent(holesmanagerScript.get(), layout, {}, "holesSet");
}

void GamanagerScript::assighcranebtn() {
    levelData* l = ls.get();
    if ((cranemode == 1 || constructionMode == 1) && l) {
        if (l->Crane == 1 && l->Truck != 1) {
            Show(CraneCamBtn);
            Hide(vdxCamBtn);
            return;
        }
        if (l->Truck != 1 && l->Crane != 1) return;
    }
    Show(vdxCamBtn);
    Hide(CraneCamBtn);
}

void GamanagerScript::FindAdverts() {
    if (!AdcallScript) AdcallScript = FindLiveByClass("AdsCallerManager");
    if (!Rectbanrscript) Rectbanrscript = FindLiveByClass("RectangleBannerAd_aa");
}

void GamanagerScript::HideBothbanners() {
    FindAdverts();
    CallIfPresent(AdcallScript.get(), "HideBanner", {}, "banner");
    CallIfPresent(Rectbanrscript.get(), "HideBanner", {}, "rectangle banner");
}

void GamanagerScript::ShowBothbanners() {
    if (PlayerPrefs::GetInt(k::QuailitySetting) == 1) return;
    FindAdverts();
    CallIfPresent(AdcallScript.get(), "ShowBanner", {}, "banner");
    CallIfPresent(Rectbanrscript.get(), "ShowBanner", {}, "rectangle banner");
}

// ---- placement ------------------------------------------------------------------------------------

namespace {
void SetInstruction(const Ref<Text>& label, const levelData* l) {
    if (l) SetText(label, l->Instruction);
}
}  // namespace

void GamanagerScript::SelectPlayer() {
    levelData* l = ls.get();
    auto bindExcavatorButtons = [this] {
        if (!EMB) EMB = FindLiveByClass("ExcavatoMobileButtons");
        CallIfPresent(EMB.get(), "assignExcController", {}, "excavator buttons");
    };
    bool panelsByLevel = true;
    if (excavatormode == 1) {
        Playermanager();
        Show(Player);
        SetInstruction(levelinstructionmanual, l);
        bindExcavatorButtons();
    } else if (manualexvtrmode == 1 || SteerExcavatormode == 1) {
        Playermanager();
        Show(Player);
        bindExcavatorButtons();
        SetInstruction(levelinstructionmanual, l);
    } else if (forkliftmode == 1 || loadermode == 1 || cranemode == 1 || Steerloadermode == 1) {
        Playermanager();
        Show(Player);
        SetInstruction(levelinstructionmanual, l);
    } else if (constructionMode == 1) {
        Playermanager();
        SetInstruction(levelinstructionmanual, l);
        bindExcavatorButtons();
    } else if (stuntMode == 1) {
        Playermanager();
        bindExcavatorButtons();
        usetimerGM = l && l->useTimer;
        return;
    } else if (roadconstructionMode == 1) {
        Hide(stonecountPanel);
        bindExcavatorButtons();
        Hide(Timepanel);
        Playermanager();
        return;
    } else {
        panelsByLevel = false;
    }
    if (!panelsByLevel || !l) return;
    if (!l->useTimer) Hide(Timepanel);
    if (!l->stoncountr) Hide(stonecountPanel);
    usetimerGM = l->useTimer;
}

GameObject* GamanagerScript::CreateVehicle(const GO& vehicleTemplate, Vector3 position, Quaternion rotation) {
    GameObject* t = vehicleTemplate.get();
    if (!t) {
        Log().error("GamanagerScript: the vehicle template is not set; no player vehicle");
        return nullptr;
    }
    GameObject* v = Instantiate(t, position, rotation);
    Player = v;
    PlayerRB = v ? v->GetComponent<Rigidbody>() : nullptr;
    if (Truckcontroller* tc = v ? v->GetComponentInChildren<Truckcontroller>(true) : nullptr)
        TruckCtrlScript = tc;
    if (Behaviour* crane = FindInChildrenByClass(v, "MobileCraneController")) CraneScript = crane;
    return v;
}

void GamanagerScript::HideDriveToolPanels() {
    Hide(ExcavatorCtrls);
    Hide(ForkliftCtrls);
    Hide(loaderCtrls);
}

void GamanagerScript::ShowStonePacks(bool onlyWhenSet) {
    levelData* l = ls.get();
    if (!l) return;
    (void)onlyWhenSet;  // a pack the level lacks is a null reference, skipped either way
    const int mb = SystemInfo::systemMemorySize();
    Show(l->StonePack1);
    SetActive(l->StonePack2, mb >= 1537);
    SetActive(l->StonePack3, mb > 2560);
}

void GamanagerScript::Playermanager() {
    if (PlayerPrefs::GetInt(k::RoamVehicle) == 1) {
        PlayerPrefs::SetInt(k::RoamVehicle, 0);
        engine::SetEnabled(thisCam, true);
        Vector3 person = tempLoc;
        if (Level9* roam = Level9::instance.get())
            person = roam->PersonLoc();
        else if (ThirdPersonCharacter* walker = FindObjectOfType<ThirdPersonCharacter>())
            person = walker->transform()->position();
        CreateVehicle(Truck, person + Vector3(2, 2, 0), Quaternion::identity());
        Show(ExitVehicle);
        Show(Camerabtn);
        HideDriveToolPanels();
        return;
    }
    if (PlayerPrefs::GetInt(k::RoamPerson) == 1) {
        PlayerPrefs::SetInt(k::RoamPerson, 0);
        engine::SetEnabled(thisCam, false);
        Hide(ExitVehicle);
        Hide(Camerabtn);
        return;
    }
    levelData* l = ls.get();
    if (!l) return;
    const bool CR = l->ControlRequired;
    Transform* spawn = l->spawnPos.get();
    const Vector3 at = spawn ? spawn->position() : Vector3();
    const Quaternion turn = spawn ? spawn->rotation() : Quaternion::identity();
    auto create = [&](const GO& t, bool autoStart) {
        CreateVehicle(t, at, turn);
        if (autoStart) AutoStart();
    };
    Truckcontroller* tc = nullptr;
    auto truck = [&](bool autoStart) {
        create(Truck, autoStart);
        HideDriveToolPanels();
        tc = TruckCtrlScript.get();
        return tc != nullptr;
    };
    auto withPipeHidden = [&](const GO& cargo) {
        Show(cargo);
        Hide(tc->trollypipe);
    };
    auto excavatorPanels = [&](bool showPanel) {
        SetActive(ExcavatorCtrls, showPanel);
        Hide(ForkliftCtrls);
        Hide(loaderCtrls);
    };
    auto forkliftRow = [&](bool autoStart) {
        create(forklift, autoStart);
        Hide(ExcavatorCtrls);
        SetActive(ForkliftCtrls, CR);
        Hide(loaderCtrls);
    };
    auto loaderRow = [&](bool autoStart) {
        create(loader, autoStart);
        Hide(ExcavatorCtrls);
        Hide(ForkliftCtrls);
        SetActive(loaderCtrls, CR);
        Hide(CraneCtrls);
        ShowStonePacks(false);
    };
    auto craneRow = [&](bool showPanel) {
        create(Crane, false);
        HideDriveToolPanels();
        SetActive(CraneCtrls, showPanel);
        if (CR) CraneCameraSetup();
    };
    auto pipesOnly = [&] {
        Hide(tc->trollypipe);
        Show(tc->pipes);
        Hide(tc->Container);
    };
    auto pipesAsE = [&] {
        if (l->containerbool) {
            Show(tc->Container);
            Hide(tc->pipes);
        } else if (l->pipesbool) {
            pipesOnly();
        }
    };
    auto trolleyStones = [&] {
        Hide(tc->stones);
        Show(tc->trolley);
        SetActive(tc->stones, l->fullstones);
    };

    if (excavatormode == 1) {
        if (l->Truck == 1) {
            if (!truck(true)) return;
            if (l->dummyecxcavator) {
                withPipeHidden(tc->dummyexcvator);
            } else if (l->craneTo_Load) {
                withPipeHidden(tc->CraneToLoad);
            } else if (l->trolley) {
                Hide(tc->dummyexcvator);
                Hide(tc->CraneToLoad);
                Hide(tc->fullsand);
                Show(tc->trolley);
                SetActive(tc->fullsand, l->Fullsand);
            }
            if (levelselected == 2) Hide(tc->trollypipe);
        } else if (l->Excavator == 1) {
            create(Excavator, true);
            excavatorPanels(CR && !l->dummyecxcavator);
        }
    } else if (manualexvtrmode == 1) {
        if (l->Truck == 1) {
            if (!truck(true)) return;
            if (l->dummyecxcavator) {
                Hide(tc->stones);
                Hide(tc->trolley);
                withPipeHidden(tc->dummyexcvator);
            } else if (l->trolley) {
                Hide(tc->dummyexcvator);
                Hide(tc->stones);
                Show(tc->trolley);
                SetActive(tc->stones, l->fullstones);
            }
        } else if (l->ManualExcvtr == 1) {
            create(Excavator, true);
            excavatorPanels(CR && !l->dummyecxcavator);
            ShowStonePacks(false);
        }
    } else if (forkliftmode == 1) {
        if (l->Truck == 1) {
            if (!truck(true)) return;
            if (l->forkliftbool)
                Show(tc->forklift);
            else if (l->cementpack)
                withPipeHidden(tc->cementpack);
            else if (l->constructionpacks)
                Show(tc->constructionpacks);
            else if (l->concretepack)
                Show(tc->concretepack);
            else if (l->palsterpack)
                Show(tc->plasterpack);
        } else if (l->Forklift == 1) {
            forkliftRow(true);
        }
    } else if (loadermode == 1 || SteerExcavatormode == 1 || Steerloadermode == 1) {
        if (l->Truck == 1) {
            if (!truck(true)) return;
            if (l->trolley) trolleyStones();
        } else if (SteerExcavatormode == 1 && l->ManualExcvtr == 1) {
            create(Excavator, true);
            excavatorPanels(CR && !l->dummyecxcavator);
            ShowStonePacks(false);
        } else if (SteerExcavatormode != 1 && l->loader == 1) {
            loaderRow(true);
        }
    } else if (cranemode == 1) {
        if (l->Truck == 1) {
            if (!truck(true)) return;
            Hide(CraneCtrls);
            pipesAsE();
        } else if (l->Crane == 1) {
            craneRow(CR);
        }
    } else if (constructionMode == 1) {
        if (l->Truck == 1) {
            if (!truck(false)) return;
            if (l->dummyecxcavator)
                withPipeHidden(tc->dummyexcvator);
            else if (l->dummyloader)
                withPipeHidden(tc->dummyloader);
            else if (l->dummyroller)
                withPipeHidden(tc->dummyroller);
            else if (l->dummypaver)
                withPipeHidden(tc->dummyRoadpaver);
            else if (l->dummyroadpainter)
                withPipeHidden(tc->dummyPainter);
            else if (l->craneTo_Load)
                withPipeHidden(tc->CraneToLoad);
            else if (l->constructionpacks)
                Show(tc->constructionpacks);
            else if (l->trolley) {
                Hide(tc->stones);
                Show(tc->trolley);
                SetActive(tc->fullsand, l->Fullsand);
                SetActive(tc->stones, l->fullstones);
            } else if (l->pipesbool)
                pipesOnly();
        } else if (l->Forklift == 1) {
            forkliftRow(false);
        } else if (l->loader == 1) {
            loaderRow(false);
        } else if (l->ManualExcvtr == 1) {
            create(Excavator, false);
            excavatorPanels(CR && !l->dummyecxcavator);
            ShowStonePacks(false);
        } else if (l->Excavator == 1) {
            create(Excavator, false);
            excavatorPanels(CR && !l->dummyecxcavator);
        } else if (l->Crane == 1) {
            craneRow(CR && levelselected != 6);
        }
    } else if (roadconstructionMode == 1) {
        if (l->Truck == 1) {
            if (!truck(false)) return;
            if (l->dummypaver)
                withPipeHidden(tc->dummyRoadpaver);
            else if (l->dummyroller)
                withPipeHidden(tc->dummyroller);
            else if (l->dummyloader)
                withPipeHidden(tc->dummyloader);
            else if (l->dummyecxcavator) {
                withPipeHidden(tc->dummyexcvator);
                if (levelselected == 3) {
                    Hide(tc->Bucket);
                    Show(tc->Drill);
                }
            } else if (l->craneTo_Load)
                withPipeHidden(tc->CraneToLoad);
            else if (l->constructionpacks)
                Show(tc->constructionpacks);
            else if (l->trolley) {
                Hide(tc->stones);
                Show(tc->trolley);
                SetActive(tc->DebrisObj, l->Fullsand);
                SetActive(tc->stones, l->fullstones);
            } else if (l->pipesbool)
                pipesOnly();
            else if (l->dummyroadpainter)
                withPipeHidden(tc->dummyPainter);
        } else if (l->Forklift == 1) {
            forkliftRow(false);
        } else if (l->loader == 1) {
            loaderRow(false);
        } else if (l->ManualExcvtr == 1) {
            create(Excavator, false);
            excavatorPanels(CR);
            ShowStonePacks(false);
        } else if (l->Excavator == 1) {
            create(Excavator, false);
            Hide(ForkliftCtrls);
            Hide(loaderCtrls);
            if (CR && !l->Drill)
                Show(ExcavatorCtrls);
            else if (CR && l->Drill)
                Hide(bucketSlider);
            else
                Hide(ExcavatorCtrls);
        } else if (l->Crane == 1) {
            craneRow(CR);
        } else if (l->Paver == 1 || l->Roller == 1 || l->Painter == 1) {
            create(l->Paver == 1 ? RoadPaver : l->Roller == 1 ? RoadRoller : RoadPainter, false);
            Hide(ExcavatorCtrls);
        }
    } else if (stuntMode == 1) {
        create(StuntTruck, true);
        HideDriveToolPanels();
        Hide(Timepanel);
        Hide(stonecountPanel);
        Hide(Vdxcam);
        Show(StuntCam);
    }
}

void GamanagerScript::CraneCameraSetup() {
    levelData* l = ls.get();
    Hide(VdxCtrls);
    if (VehicleCamera* cam = Vdxcam.get()) {
        cam->SetEnabled(false);
        if (SmoothFollow* follow = cam->GetComponent<SmoothFollow>()) follow->SetEnabled(true);
    }
    if (l && l->firstTarget) CallIfPresent(CraneScript.get(), "ChangeTarget", l->firstTarget.get(), "crane");
    Hide(vdxdragObj);
    Show(smoothdragObj);
    Show(smoothfollowtraget);
    Invoke(&GamanagerScript::cranetatrget, 0.5f);
}

void GamanagerScript::cranetatrget() {
    CallIfPresent(CraneScript.get(), "Assigntarget", {}, "crane");
}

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

void GamanagerScript::VehicleStart() {
    try {
        if (VehicleController* v = VDX_Controller_REF.get()) v->StartEngine();
        Invoke(&GamanagerScript::OffbtnEngine, 1);
        Hide(Redbtn);
        Show(Greenbtn);
        if (AudioSource* s = EngineStartSound.get()) s->Play();
        AutoStartEngine = false;
        const int q = PlayerPrefs::GetInt(k::QuailitySetting);
        if (roadconstructionMode == 1 && (levelselected == 1 || levelselected == 5) && q >= 1 && q <= 3 &&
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

void GamanagerScript::CraneCameraChange() {
    VehicleCamera* cam = Vdxcam.get();
    if (!cam) return;
    SmoothFollow* follow = cam->GetComponent<SmoothFollow>();
    const std::vector<Object*> positions = ReadRefList(CraneScript.get(), "Campos");
    if (CraneCamcounter < static_cast<int>(positions.size())) {
        if (follow) follow->SetEnabled(false);
        Transform* mount = nullptr;
        if (auto* t = dynamic_cast<Transform*>(positions[CraneCamcounter]))
            mount = t;
        else if (auto* g = dynamic_cast<GameObject*>(positions[CraneCamcounter]))
            mount = g->transform();
        if (mount) {
            cam->transform()->SetParent(mount, false);
            cam->transform()->SetLocalPosition(Vector3());
            cam->transform()->SetLocalRotation(Quaternion::identity());
        }
    } else {
        cam->transform()->SetParent(nullptr, true);
        if (follow) follow->SetEnabled(true);
    }
    CraneCamcounter = CraneCamcounter >= 3 ? 0 : CraneCamcounter + 1;
}

void GamanagerScript::cranstartOperating(int value) {
    CallIfPresent(CraneScript.get(), "startOperating", value, "crane");
}

void GamanagerScript::cranstopOperating() {
    CallIfPresent(CraneScript.get(), "stopOperating", {}, "crane");
}

void GamanagerScript::cranchangeTarget(Transform* target) {
    CallIfPresent(CraneScript.get(), "ChangeTarget", static_cast<Object*>(target), "crane");
}

void GamanagerScript::useexcvatorctrls() {
    levelData* l = ls.get();
    // The truck leaves; the excavator the level keeps (or a copy of its template) takes over.
    Hide(Player);
    Show(ExcavatorCtrls);
    GameObject* exc = Excavator.get();
    if (!exc) return;
    Transform* p = l && l->thirdspawnpoint ? l->thirdspawnpoint->transform() : nullptr;
    if (exc->sceneId() == World::kTemplateScene) {
        exc = CreateVehicle(Excavator, p ? p->position() : Vector3(),
                            p ? p->rotation() : Quaternion::identity());
        if (!exc) return;
    } else {
        Player = exc;
        PlayerRB = exc->GetComponent<Rigidbody>();
        if (p) exc->transform()->SetPositionAndRotation(p->position(), p->rotation());
    }
    if (VehicleCamera* cam = Vdxcam.get()) cam->SetTarget(exc->GetComponent<VehicleController>());
    exc->SetActive(true);
    if (Rigidbody* rb = PlayerRB.get()) rb->SetIsKinematic(false);
}

void GamanagerScript::usetruckctrls() {
    levelData* l = ls.get();
    if (!l) return;
    l->Truck = 1;
    l->fullstones = true;
    // The loader or excavator that loaded the truck leaves the level.
    Hide(Player);
    if (VehicleCamera* cam = Vdxcam.get()) cam->SetView(static_cast<int>(VehicleCamera::View::ThirdPerson));
    Transform* p = l->secondspawnpoint ? l->secondspawnpoint->transform() : nullptr;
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
        Show(tc->trolley);
    } else {
        HideDriveToolPanels();
    }
}

void GamanagerScript::SpawnNewStuntVehicle() {
    SetInteractable(Camerabtn, false);
    levelData* l = ls.get();
    GameObject* p = Player.get();
    if (!p || !l || !l->spawnPos) return;
    if (Rigidbody* rb = PlayerRB.get()) {
        rb->SetVelocity(Vector3());
        rb->SetAngularVelocity(Vector3());
    }
    Transform* spawn = l->spawnPos.get();
    p->transform()->SetPositionAndRotation(spawn->position(),
                                           Quaternion::Euler(0, spawn->eulerAngles().y, 0));
    if (VehicleController* v = p->GetComponent<VehicleController>()) v->ResetDriveState();
}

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

void GamanagerScript::WriteFreeRoamEntry(std::string_view key) {
    for (Mode m : FreeRoamEntryOrder()) {
        const std::string_view entry = ModeOf(m).freeRoamEntryKey;
        PlayerPrefs::SetInt(entry, entry == key ? 1 : 0);
    }
    SceneManager::LoadScene(scenes::kMainMenu);
}

void GamanagerScript::ForkLiftButton() {
    WriteFreeRoamEntry(k::ForkliftModeSt);
}
void GamanagerScript::AutoExcButton() {
    WriteFreeRoamEntry(k::AutoExcavatorModeSt);
}
void GamanagerScript::ManualExcButton() {
    WriteFreeRoamEntry(k::ExcavatorModeSt);
}
void GamanagerScript::CraneButton() {
    WriteFreeRoamEntry(k::CraneModeSt);
}
void GamanagerScript::LoaderButton() {
    WriteFreeRoamEntry(k::LoaderModeSt);
}
void GamanagerScript::RoadButton() {
    WriteFreeRoamEntry(k::RoadConstructionModeSt);
}
void GamanagerScript::HouseButton() {
    WriteFreeRoamEntry(k::HouseConstructionModeSt);
}
void GamanagerScript::StuntButton() {
    WriteFreeRoamEntry(k::StuntModeSt);
}

// Mission launch buttons of the free-roam offer panels: the pending "Mission" picks the first
// level of the run; the menu launches it.
void GamanagerScript::LaunchMission(int modeIndex) {
    const Mode mode = static_cast<Mode>(modeIndex);
    Show(LoadingScrn);
    PlayerPrefs::SetInt(ModeOf(mode).selectionFlag, 1);
    std::string_view first;
    for (const MissionInfo& m : Missions())
        if (m.mode == mode) {
            first = m.id;
            break;
        }
    const std::string mission = PlayerPrefs::GetString(k::Mission, first);
    if (const MissionInfo* m = FindMission(mission); m && m->mode == mode)
        PlayerPrefs::SetInt(k::MissionNum, m->levelLaunched);
    StartCoroutine(LoadMenuAfter(2));
}

Coroutine GamanagerScript::LoadMenuAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    SceneManager::LoadScene(scenes::kMainMenu);
}

void GamanagerScript::LoaderMission() {
    LaunchMission(static_cast<int>(Mode::Loader));
}
void GamanagerScript::ForkLiftMission() {
    LaunchMission(static_cast<int>(Mode::Forklift));
}
void GamanagerScript::AutoExcMission() {
    LaunchMission(static_cast<int>(Mode::AutoExcavator));
}
void GamanagerScript::ManualExcMission() {
    LaunchMission(static_cast<int>(Mode::ManualExcavator));
}
void GamanagerScript::CraneMission() {
    LaunchMission(static_cast<int>(Mode::Crane));
}

void GamanagerScript::Back() {
    PlayerPrefs::SetString(k::Mission, k::FreeRoam);
    for (const GO& offer : {ForkLiftMissionEnterMenu, AutoExcMissionEnterMenu, ManualExcMissionEnterMenu,
                            LoaderMissionEnterMenu, CraneMissionEnterMenu, RoadConstructionModeEnterMenu,
                            HouseConstuctionModeEnterMenu, StuntModeEnterMenu})
        Hide(offer);
    for (const GO& locked : LockedMenu) Hide(locked);
}

void GamanagerScript::EnterVehicleListner() {
    if (PlayerPrefs::GetInt(k::FirstTimePlaying) == 0) PlayerPrefs::SetInt(k::FirstTimePlaying, 1);
    PlayerPrefs::SetInt(k::RoamVehicle, 1);
    PlayerPrefs::SetInt(k::RoamPerson, 0);
    // The person leaves the enter zone by vanishing; the button must not outlive it.
    Hide(EnterVehicleButton);
    if (Level9* roam = Level9::instance.get())
        roam->SwitchToVehicle();
    else
        SceneManager::LoadScene(scenes::kMainMenu);
}

void GamanagerScript::ExitVehicleListner() {
    PlayerPrefs::SetInt(k::RoamPerson, 1);
    if (Player) {
        tempLoc = Player->transform()->position();
        Destroy(Player.get());
    }
    if (Level9* roam = Level9::instance.get()) roam->SwitchToPerson(tempLoc);
}

// ---- outcomes -------------------------------------------------------------------------------------

void GamanagerScript::Update() {
    const float dt = Time::deltaTime();
    if (rotatstart)
        if (Truckcontroller* tc = TruckCtrlScript.get())
            if (GameObject* bed = tc->trolley.get()) {
                float pitch = std::fmod(bed->transform()->localEulerAngles().x, 360.0f);
                if (pitch < 0) pitch += 360;
                if (pitch > 300) bed->transform()->Rotate(Vector3::right(), -30 * dt, Space::Self);
            }
    if (StartLoading) {
        if (loadingnumber < 98) {
            loadingnumber += std::nearbyint(dt * 120);
            SetText(loadingText, Format("{0}", Mathf::ToInt(loadingnumber)) + "%");
            if (Image* img = LoadingImg.get()) img->SetFillAmount(img->fillAmount + dt * 0.02f * 60);
        } else {
            StartLoading = false;
        }
    }
    if (usetimerGM) {
        levelData* l = ls.get();
        if (l && l->CarBustedtimer > 0) {
            l->CarBustedtimer -= dt;
        } else {
            Failed_call();
        }
        // A level's timer comes from content: a huge one shows as the longest, not as garbage.
        const int whole = l ? Mathf::ToInt(std::max(l->CarBustedtimer, 0.0f)) : 0;
        minutes = whole / 60;
        seconds = whole % 60;
        SetText(TimeShow, Format("{0:00}:{1:00}", minutes, seconds));
    }
}

void GamanagerScript::pause_click() {
    Analytics::LogEvent("Paused");
    buttonsound();
    ShowBothbanners();
    if (PlayerPrefs::GetInt(k::FreeRoamMode) != 0)
        Show(PausePanelFreeRoam);
    else
        Show(Pausepanel);
    Time::SetTimeScale(0);
    if (loadermode == 1) {
        SetActive(newRestart, levelselected == 8);
        SetActive(oldRestart_forAll, levelselected != 8);
    }
}

void GamanagerScript::Resume_click() {
    Time::SetTimeScale(1);
    HideBothbanners();
    Hide(Pausepanel);
    Hide(PausePanelFreeRoam);
    buttonsound();
}

void GamanagerScript::buttonsound() {
    if (PlayerPrefs::GetInt(k::sound) == 0)
        if (AudioSource* s = soundbtngame.get()) s->Play();
}

void GamanagerScript::OffCompleteparkingslot() {
    if (levelData* l = ls.get()) Hide(l->lvlcompltparkslot);
}

void GamanagerScript::StartLoadingBar() {
    if (Rigidbody* rb = PlayerRB.get()) rb->SetIsKinematic(true);
    Show(LoadingObj);
    StartLoading = true;
    OffCompleteparkingslot();
}

void GamanagerScript::complete_call() {
    // A finished level is not timed any more: the countdown must not fail it afterwards.
    usetimerGM = false;
    PlayerPrefs::SetInt(k::totalcoins, PlayerPrefs::GetInt(k::totalcoins) + 200);
    levelData* l = ls.get();
    if (excavatormode == 1) {
        if (l && l->picksand_fillholes)
            useexcvatorctrls();
        else
            StartLoadingBar();
    }
    if (stuntMode != 1) {
        StartLoadingBar();
    } else {
        Show(LoadingObj);
        StartLoading = true;
    }
    Invoke(&GamanagerScript::CompleteLoading, 1);
}

namespace {
struct ProgressRow {
    int GamanagerScript::*flag;
    std::string_view levelsPlayed;
    std::string_view firstClearPrefix;  ///< empty: no marker
    std::string_view firstClearStem;    ///< empty: no event
    std::string_view completedPrefix;
};
const std::array<ProgressRow, 8> kProgress = {{
    {&GM::excavatormode, k::excavatorlevelsplayed, "FirstAttemptexvtr", "excavator",
     "_CompletedExcavatorLevel_"},
    {&GM::manualexvtrmode, k::ManualExvtrlevelsplayed, "FirstAttemptmexvtr", "manualexcavator",
     "_CompletedManualexcavator_"},
    {&GM::forkliftmode, k::forkliftlevelsplayed, "FirstAttemptfork", "forklift", "_CompletedForkliftLevel_"},
    {&GM::loadermode, k::loaderlevelsplayed, "FirstAttemptload", "loader", "_CompletedLoaderLevel_"},
    {&GM::cranemode, k::cranelevelsplayed, "FirstAttemptcrane", "crane", "_CompletedCraneModeLevel_"},
    {&GM::constructionMode, k::Constructoinlevelsplayed, "FirstAttemptConstructoinmode", "Constructoinmode",
     "_CompletedHouseConstructionLevel_"},
    {&GM::roadconstructionMode, k::RoadConstructoinlevelsplayed, "FirstAttemptRoadConstructoinmode", "",
     "_CompletedRoadConstructionLevel_"},
    {&GM::stuntMode, k::Stuntlevelsplayed, "", "", "_CompletedStuntmodeLevel_"},
}};

std::string Numbered(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}
}  // namespace

void GamanagerScript::CompleteLoading() {
    const int lvl = levelselected;
    const bool reviewMode = excavatormode == 1 || manualexvtrmode == 1 || forkliftmode == 1 ||
                            loadermode == 1 || cranemode == 1 || constructionMode == 1;
    if (reviewMode && (lvl == 4 || lvl == 8 || lvl == 12 || lvl == 16)) {
        if (!RM) RM = FindLiveByClass("ShowReviewManager");
        CallIfPresent(RM.get(), "showReviewCard", {}, "review");
    }
    for (const ProgressRow& row : kProgress) {
        if (this->*row.flag != 1) continue;
        ApplyProgressRule(row.levelsPlayed, lvl);
        if (!row.firstClearPrefix.empty()) {
            const std::string marker = Numbered(row.firstClearPrefix, lvl);
            if (PlayerPrefs::GetInt(marker) == 0) {
                if (!row.firstClearStem.empty())
                    Analytics::LogEvent(Numbered(row.firstClearStem, lvl) + "clear_1stAttempt");
                PlayerPrefs::SetInt(marker, 1);
            }
        }
        Analytics::LogEvent(Numbered(row.completedPrefix, lvl));
        break;
    }
    ShowBothbanners();
    Show(Completepanel);
    rotatstart = false;
}

void GamanagerScript::Failed_call() {
    // The first failure ends the countdown, so the panel, the event and the frozen time come once.
    usetimerGM = false;
    ShowBothbanners();
    Show(Failedpanel);
    static const std::array<std::pair<int GamanagerScript::*, std::string_view>, 8> kFail = {{
        {&GM::excavatormode, "Excavator_"},
        {&GM::manualexvtrmode, "Manualexcavator_"},
        {&GM::forkliftmode, "ForkliftMode_"},
        {&GM::loadermode, "Loader_"},
        {&GM::cranemode, "CraneMode_"},
        {&GM::Steerloadermode, "steerloader_"},
        {&GM::SteerExcavatormode, "steerExcavator_"},
        {&GM::constructionMode, "Constructionmode_"},
    }};
    for (const auto& [flag, prefix] : kFail)
        if (this->*flag == 1) {
            Analytics::LogEvent(Numbered(prefix, levelselected) + "_FAIL");
            break;
        }
    Time::SetTimeScale(0);
}

void GamanagerScript::InternetReachable() {
    internetAvailable = Application::internetReachability() != NetworkReachability::NotReachable;
}

void GamanagerScript::ShowInterstitial(int code) {
    InternetReachable();
    if (!internetAvailable || PlayerPrefs::GetInt(k::QuailitySetting) == 1) {
        FinishTheRemainingFunctionAfterInterstitial(code);
        return;
    }
    Show(adPanel);
    StartCoroutine(AdBreak(code));
}

Coroutine GamanagerScript::AdBreak(int code) {
    co_await WaitForSeconds(1);
    Hide(adPanel);
    if (!AdcallScript) AdcallScript = FindLiveByClass("AdsCallerManager");
    CallIfPresent(AdcallScript.get(), "LevelCompleteAdCall", {}, "interstitial");
    FinishTheRemainingFunctionAfterInterstitial(code);
}

void GamanagerScript::FinishTheRemainingFunctionAfterInterstitial(int code) {
    switch (code) {
        case 1:
            FinishTheGotoMenuFunction();
            break;
        case 2:
            Restartfunction();
            break;
        case 3:
            Nextbuttonfunction();
            break;
        case 4:
            GoBackToRoam();
            break;
        default:
            Log().error("GamanagerScript: unknown advert hand-off action {}", code);
            break;
    }
}

void GamanagerScript::LoadingScreenAndLoad(int buildIndex) {
    // Whatever froze time (pause, failure), the next scene starts at normal speed.
    Time::SetTimeScale(1);
    Show(LoadingScrn);
    SceneManager::LoadScene(buildIndex);
}

void GamanagerScript::ReStart() {
    Time::SetTimeScale(1);
    HideBothbanners();
    ShowInterstitial(2);
}

void GamanagerScript::Restartfunction() {
    buttonsound();
    LoadingScreenAndLoad(SceneManager::GetActiveScene().buildIndex);
}

void GamanagerScript::Next() {
    Time::SetTimeScale(1);
    HideBothbanners();
    buttonsound();
    ShowInterstitial(3);
}

void GamanagerScript::Menu() {
    Time::SetTimeScale(1);
    HideBothbanners();
    ShowInterstitial(1);
}

void GamanagerScript::FinishTheGotoMenuFunction() {
    buttonsound();
    LoadingScreenAndLoad(scenes::kMainMenu);
}

void GamanagerScript::FreeRoamFunction() {
    Time::SetTimeScale(1);
    HideBothbanners();
    ShowInterstitial(4);
}

void GamanagerScript::GoBackToRoam() {
    Show(LoadingScrn);
    PlayerPrefs::SetInt(k::excvatorlevelstart, 0);
    for (Mode m : SharedSceneModes())
        if (m != Mode::FreeRoam) PlayerPrefs::SetInt(ModeOf(m).selectionFlag, 0);
    PlayerPrefs::SetInt(k::FreeRoamMode, 1);
    PlayerPrefs::SetInt(k::FreeRoamModeBack, 2);
    LoadingScreenAndLoad(scenes::kGameplay);
}

void GamanagerScript::LevelSelectFunction() {
    HideBothbanners();
    PlayerPrefs::SetInt(k::LevelSelection, 1);
    LoadingScreenAndLoad(scenes::kMainMenu);
}

void GamanagerScript::CustomizationPanelFunc() {
    PlayerPrefs::SetInt(k::CustomizationtutPanel, 1);
    LoadingScreenAndLoad(scenes::kMainMenu);
}

void GamanagerScript::ConstructionTutExcavator() {
    Time::SetTimeScale(1);
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
}

void GamanagerScript::ReStartNew() {
    Time::SetTimeScale(1);
    HideBothbanners();
    Show(LoadingScrn);
    SceneManager::LoadScene("mode4lvl6", LoadSceneMode::Additive);
    --levelselected;
    PlayerPrefs::SetInt(k::loaderlevelstart, PlayerPrefs::GetInt(k::loaderlevelstart) - 1);
    Hide(Player);
    SceneManager::UnloadSceneAsync("mode4lvl7");
    SceneManager::UnloadSceneAsync(scenes::CraneArea);
}

void GamanagerScript::LoadingOff() {
    Hide(LoadingScrn);
    HideBothbanners();
}

void GamanagerScript::Nextbuttonfunction() {
    Show(LoadingScrn);
    const std::string mission = PlayerPrefs::GetString(k::Mission);
    if (mission != k::FreeRoam && !mission.empty())
        if (const MissionInfo* m = FindMission(mission); m && IsMissionTargetReached(*m)) {
            PlayerPrefs::SetInt(k::MissionCompleted, 1);
            PlayerPrefs::SetInt(k::MissionDone(m->doneIndex), 1);
            FreeRoamFunction();
            return;
        }
    static const std::array<std::string_view, 10> kNextPrefix = {
        "_Next_Excavator_Level_",      "_Next_ManualExcavator_Level_",
        "_Next_Forklift_Level_",       "_Next_LoaderMode_Level_",
        "_Next_Crane_Level_",          "_Next_Steerloader_Level_",
        "_Next_SteerExcavator_Level_", "_Next_HouseConstructionMode_Level_",
        "_Next__Stunt_Level_",         "_Next_RoadConstuction_Level_"};
    for (size_t i = 0; i < kModeRows.size(); ++i) {
        const ModeRow& row = kModeRows[i];
        if (this->*row.flag != 1) continue;
        const Markers& markers = this->*row.markers;
        if (levelselected < static_cast<int>(markers.size()) - 1) {
            PlayerPrefs::SetInt(row.startKey, levelselected + 1);
            Analytics::LogEvent(Numbered(kNextPrefix[i], levelselected));
            LoadingScreenAndLoad(SceneManager::GetActiveScene().buildIndex);
            return;
        }
        break;
    }
    LoadingScreenAndLoad(scenes::kMainMenu);
}

void GamanagerScript::thirdperson_show() {
    OffCompleteparkingslot();
    if (Rigidbody* rb = PlayerRB.get()) rb->SetIsKinematic(true);
}

void GamanagerScript::Task_resume() {
    if (Rigidbody* rb = PlayerRB.get()) rb->SetIsKinematic(true);
    Show(LoadingObj);
    StartLoading = true;
    OffCompleteparkingslot();
    Invoke(&GamanagerScript::Delay_loading, 1);
    Invoke(&GamanagerScript::DelayTask, 1.5f);
    Invoke(&GamanagerScript::DelayEngineBtn, 2.5f);
}

void GamanagerScript::Task_resumeConstruction() {
    if (Rigidbody* rb = PlayerRB.get()) rb->SetIsKinematic(true);
    Hide(Player);
    OffCompleteparkingslot();
}

void GamanagerScript::Delay_loading() {
    Show(Loadmid);
}

void GamanagerScript::DelayTask() {
    Hide(Player);
    if (levelData* l = ls.get()) Hide(l->TaskClose);
}

void GamanagerScript::DelayEngineBtn() {
    Show(EngineBtn);
    Show(Controls);
    Show(Redbtn);
    Hide(Greenbtn);
}

void GamanagerScript::unloadtruck() {
    rotatstart = true;
    if (VehicleCamera* cam = Vdxcam.get()) {
        cam->tpsHeight = 4.7f;
        cam->tpsDistance = 21;
    }
    if (Rigidbody* rb = PlayerRB.get()) rb->SetIsKinematic(true);
    float delay = 0.5f;
    Truckcontroller* tc = TruckCtrlScript.get();
    if (tc && IsActive(tc->fullsand)) {
        if (roadconstructionMode == 1) {
            Show(tc->ParticleRoad);
            Show(tc->DebrisObj);
        } else {
            Show(tc->SandObject);
            Show(tc->Particles);
        }
        delay = 3;
    }
    Invoke(&GamanagerScript::complete_call, delay);
    if (tc) engine::SetEnabled(tc->trucksandobject, true);
    Hide(UnloadTruckBtn);
}

void GamanagerScript::ConstructionLastLevel() {
    engine::SetEnabled(Vdxcam, false);
    if (levelData* l = ls.get()) Hide(l->homeFinal);
    Show(HouseView);
    Hide(LoadingObj);
    if (constructionMode == 1) Hide(Player);
    Hide(Completepanel);
    Show(Lastlevel_Camera);
    Invoke(&GamanagerScript::CompletePanel_delay, 7);
}

void GamanagerScript::CompletePanel_delay() {
    Show(Completepanel);
}

void GamanagerScript::rateUs_call() {
    Hide(RateUspanel);
}

// ---- dialogues ------------------------------------------------------------------------------------

namespace {
GameObject* Line(const std::vector<Ref<GameObject>>& lines, size_t i) {
    return i < lines.size() ? lines[i].get() : nullptr;
}
void ShowObj(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void GamanagerScript::DialogueBoxActivate() {
    if (constructionMode == 1) {
        constructionMode = PlayerPrefs::GetInt(k::ConstructionMode);
        levelselected = PlayerPrefs::GetInt(k::constructionlevelstart);
        if (levelselected >= 1 && levelselected <= 17) DialogueHouse(levelselected - 1);
    } else if (roadconstructionMode == 1) {
        levelselected = PlayerPrefs::GetInt(k::roadconstructionlevelstart);
        if (levelselected >= 1 && levelselected <= 16) DialogueRoad(levelselected - 1);
    }
}

void GamanagerScript::DialogueRoad(int record) {
    Show(DialoguePanel);
    if (static_cast<size_t>(record) >= LevelDialogue.size() || !LevelDialogue[record]) return;
    LevelDialogues& r = *LevelDialogue[record];
    Show(r.DialogueBoxBoss);
    ShowObj(Line(r.ConversationBRoad, 0), true);
}

void GamanagerScript::DialogueHouse(int record) {
    const int level = record + 1;
    SetActive(DialoguePanel, level != 12);
    LevelDialogues* r =
        static_cast<size_t>(record) < LevelDialogue.size() ? LevelDialogue[record].get() : nullptr;
    GameObject* box = r ? r->DialogueBoxBoss.get() : nullptr;
    auto B = [&](size_t i) { return r ? Line(r->ConversationB, i) : nullptr; };
    ShowObj(box, true);
    ShowObj(B(0), true);

    GameObject* panel = DialoguePanel.get();
    // One follow-up: a list of (object, shown) changes, after which the key is reset.
    struct Step {
        GameObject* what;
        bool on;
    };
    auto apply = [](std::string_view key, std::initializer_list<Step> steps) {
        for (const Step& s : steps) ShowObj(s.what, s.on);
        PlayerPrefs::SetInt(key, 0);
    };
    auto is = [](std::string_view key, int v) { return PlayerPrefs::GetInt(key) == v; };
    switch (level) {
        case 1:
            if (is(k::Constructiontaskcontinue, 2))
                apply(k::Constructiontaskcontinue,
                      {{panel, false}, {box, false}, {B(0), false}, {B(3), false}});
            else if (is(k::Constructiontaskcomplete, 2))
                apply(k::Constructiontaskcomplete, {{box, true}, {B(0), false}, {B(3), true}});
            break;
        case 2:
            if (is(k::ConstructionExcavator, 1))
                apply(k::ConstructionExcavator, {{panel, true}, {box, true}, {B(0), false}, {B(2), true}});
            else if (is(k::ConstructionExcavator, 2))
                apply(k::ConstructionExcavator, {{box, true}, {B(0), false}, {B(2), false}, {B(3), true}});
            break;
        case 3:
        case 5:
            if (is(k::Constructiontaskcomplete, 2))
                apply(k::Constructiontaskcomplete, {{box, true}, {B(0), false}, {B(1), true}});
            break;
        case 4:
            if (is(k::ConstructionLoader, 1))
                apply(k::ConstructionLoader, {{box, true}, {B(0), false}, {B(2), true}});
            else if (is(k::ConstructionLoader, 2))
                apply(k::ConstructionLoader, {{box, true}, {B(0), false}, {B(2), false}, {B(3), true}});
            break;
        case 7:
            if (is(k::Constructionforklift, 1))
                apply(k::Constructionforklift, {{box, true}, {B(0), false}, {B(1), false}, {B(2), true}});
            else if (is(k::Constructionforklift, 2))
                apply(k::Constructionforklift,
                      {{box, true}, {B(0), false}, {B(1), false}, {B(2), false}, {B(3), true}});
            break;
        case 8:
            if (is(k::Constructiontaskcontinue, 2))
                apply(k::Constructiontaskcontinue, {{box, true}, {B(0), false}, {B(1), true}});
            else if (is(k::Constructiontaskcomplete, 2))
                apply(k::Constructiontaskcomplete,
                      {{panel, false}, {box, false}, {B(0), false}, {B(1), false}});
            break;
        case 9:
            if (is(k::Constructionforklift, 1))
                apply(k::Constructionforklift, {{box, true}, {B(0), false}, {B(1), true}});
            else if (is(k::Constructionforklift, 2))
                apply(k::Constructionforklift, {{B(0), false}, {B(1), false}, {B(2), true}});
            break;
        case 11:
        case 13:
            if (is(k::Constructionforklift, 1))
                apply(k::Constructionforklift, {{box, true}, {B(0), false}, {B(1), true}});
            else if (is(k::Constructionforklift, 2))
                apply(k::Constructionforklift, {{panel, false}, {box, false}, {B(0), false}, {B(1), false}});
            break;
        case 12:
            if (is(k::ConstructionExcavator, 1))
                apply(k::ConstructionExcavator, {{box, true}, {B(0), false}, {B(2), true}});
            else if (is(k::ConstructionExcavator, 2))
                apply(k::ConstructionExcavator, {{box, false}, {B(0), false}, {B(2), false}, {panel, false}});
            break;
        case 14:
            if (is(k::Constructiontaskcomplete, 2))
                apply(k::Constructiontaskcomplete, {{panel, false}, {box, false}, {B(0), false}});
            break;
        case 16:
            if (is(k::ConstructionExcavator, 1))
                apply(k::ConstructionExcavator, {{box, true}, {B(0), false}, {B(1), true}});
            else if (is(k::ConstructionExcavator, 2))
                apply(k::ConstructionExcavator, {{panel, false}, {box, false}, {B(0), false}, {B(1), false}});
            break;
        default:
            break;
    }
}

void GamanagerScript::SaveName() {
    if (Text* t = NameText.get()) PlayerPrefs::SetString(k::UserName, t->text);
    Showname();
}

void GamanagerScript::Showname() {
    SetText(ShowName, PlayerPrefs::GetString(k::UserName));
}

void GamanagerScript::SkipBtn() {
    PlayerPrefs::SetString(k::UserName, "Guest");
    if (LevelDialogue.empty() || !LevelDialogue[0]) return;
    Show(LevelDialogue[0]->DialogueBoxBoss);
    ShowObj(Line(LevelDialogue[0]->ConversationB, 1), true);
}

}  // namespace game
