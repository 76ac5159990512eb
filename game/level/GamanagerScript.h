#pragma once
#include <string>
#include <vector>

#include "engine/Script.h"
#include "game/core/Modes.h"
#include "game/level/LevelDialogues.h"
#include "game/level/Truckcontroller.h"
#include "game/level/levelData.h"
#include "game/level/leveldata1.h"

namespace game {

class AdsCallerManager;
class ExcavatoMobileButtons;
class MobileCraneController;
class RectangleBannerAd_aa;
class ShowReviewManager;
class holesobjmanger;

/// The level manager of the gameplay scene: level start, vehicle placement, outcomes and
/// dialogues. Every gameplay script reaches the level through it. Its jobs live in
/// game/level/manager/ (set-up, placement, vehicle, HUD, outcomes, missions, dialogues, adverts).
class GamanagerScript : public engine::Behaviour {
    CSIM_CLASS(GamanagerScript, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;
    using GOs = std::vector<GO>;
    using Markers = std::vector<engine::Ref<leveldata1>>;

    // May be unset: TakeLevelParts tests it first and searches the scene with FindObjectOfType
    // when it is empty. Code that can run before it is filled needs the same check.
    static engine::Ref<GamanagerScript> instance;

    // Mode and level state (code). The mode fields are the reflected face of the one current mode
    // (SetMode writes them); code asks the mode with Is() and mode().
    int excavatormode = 0, manualexvtrmode = 0, forkliftmode = 0, loadermode = 0, cranemode = 0,
        Steerloadermode = 0, SteerExcavatormode = 0, constructionMode = 0, roadconstructionMode = 0,
        stuntMode = 0;
    // The marker lists take the level number as the index without subtracting one, so level 3
    // needs a list of at least four entries; a list of three ends at index 2.
    int levelselected = 0;
    // Its type is levelData, while the marker lists hold leveldata1. The two are separate classes
    // with separate headers, so a marker cannot simply be assigned here.
    engine::Ref<levelData> ls;
    bool usetimerGM = false;
    // Independent of Time_, which counts in its own float and neither reads nor writes these two.
    int minutes = 0, seconds = 0;
    bool StartLoading = false;
    float loadingnumber = 0;
    bool rotatstart = false;
    engine::Vector3 tempLoc;
    int CraneCamcounter = 0;
    int ctrlrsetint = 0;
    bool AutoStartEngine = true;
    bool Dialogue = false;
    bool internetAvailable = false;

    // Level markers, one list per mode; index = level number.
    Markers ExcavatorLevelDataScript, ManualExvtrLevelDataScript, ForkliftLevelDataScript,
        LoaderLevelDataScript, CraneLevelDataScript, SteerloaderModeDataScript, SteerExcavatorModeDataScript,
        ConstructionModeDATAscript, RoadConstructionDATAscript, StuntDATAscript;

    // Player vehicle and templates.
    GO Player;
    engine::Ref<engine::Rigidbody> PlayerRB;
    engine::Ref<Truckcontroller> TruckCtrlScript;
    engine::Ref<engine::VehicleController> VDX_Controller_REF;
    GO Truck, StuntTruck, Excavator, forklift, loader, Crane, RoadPaver, RoadPainter, RoadRoller;
    engine::Ref<MobileCraneController> CraneScript;

    // Cameras.
    engine::Ref<engine::VehicleCamera> Vdxcam;
    engine::Ref<engine::Camera> thisCam;
    GO StuntCam, Lastlevel_Camera, HouseView;
    GO Lvl6_nextjobCamera, Lvl7_nextjobCamera, Lvl9_nextjobCamera, Lvl10_nextjobCamera, Lvl13_nextjob2Camera,
        Lvl13_nextjob3Camera, mode2Lvl5_nextjobCamera, mode2Lvl7_nextjobCamera, mode2Lvl3_nextjobCamera,
        mode2Lvl4_nextjobCamera, mode3lvl4Job2_cam;
    GO vdxdragObj, smoothdragObj, smoothfollowtraget, vdxCamBtn, CraneCamBtn;
    engine::Ref<engine::Button> Camerabtn;
    GO Camchangebtn;

    // Control panels.
    GO VdxCtrls, Controls, Controls_LvlTUT, ExcavatorCtrls, ForkliftCtrls, loaderCtrls, CraneCtrls;
    GO Armrotate, bucketrotate, Boomrotate, bodyrotate, bucketSlider;
    engine::Ref<ExcavatoMobileButtons> EMB;
    GO arrowpntr, steerpntr, tiltpntr, uppointer, downpointer;
    GO EngineBtn, Redbtn, Greenbtn, Textthis, UnloadTruckBtn, truckparkingArrow, reversmsgdialog;
    GO HandTut, HandTutforReverseFrwrd, ShowBrakeButtonSteerMode, ShowBrakeButton_BTN_Mode, BrakeBTN,
        onlyREVERSE, Customizebtn, SkipTut, Skipp;

    // Panels and text.
    GO LoadingScrn, Loadmid, LoadingObj;
    engine::Ref<engine::Image> LoadingImg;
    engine::Ref<engine::Text> loadingText;
    GO TaskCompletePanel, Pausepanel, PausePanelFreeRoam, Completepanel, Failedpanel, Timepanel;
    engine::Ref<engine::Text> TimeShow;
    GO stonecountPanel;
    engine::Ref<engine::Text> levelinstructionmanual;
    GO DialoguePanel;
    // Holds references, not the records themselves: clearing the list leaves the record components
    // on their objects, and an entry may be null, so test it before reading its lines.
    std::vector<engine::Ref<LevelDialogues>> LevelDialogue;
    engine::Ref<engine::Text> ShowName;
    engine::Ref<engine::Text> NameText;
    GO RateUspanel, adPanel, newRestart, oldRestart_forAll, RestartVehicle, StuntFinish1, StuntFinish2,
        SpeedEffect, Raineffect;

    // Environment.
    GOs Environment;
    GO outerterrain, planeterrain, buildings, EnvBench, EnvRoadlight, Tractor1, tractor2;
    engine::Ref<engine::Material> Skycolor, Skycolordark;

    // Sounds.
    engine::Ref<engine::AudioSource> Gameplaymusic, soundbtngame, MechanicalSound, Soundsuccess,
        Midstagetasksound, EngineStartSound, Thundersound;

    // Free roam.
    GO map, ExitVehicle, EnterVehicleButton;
    GO ForkLiftMissionEnterMenu, AutoExcMissionEnterMenu, ManualExcMissionEnterMenu, LoaderMissionEnterMenu,
        CraneMissionEnterMenu, RoadConstructionModeEnterMenu, HouseConstuctionModeEnterMenu,
        StuntModeEnterMenu;
    GOs LockedMenu;
    GOs obj;
    GO FreeRoamTutorial;
    engine::Ref<engine::Button> FreeRoamButton, FreeRoamButton2, LevelSelectButton;

    // Scripts of other work, found at start when present.
    engine::Ref<holesobjmanger> holesmanagerScript;
    engine::Ref<AdsCallerManager> AdcallScript;
    engine::Ref<RectangleBannerAd_aa> Rectbanrscript;
    engine::Ref<ShowReviewManager> RM;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// The level's mode: the first mode of the table whose field is set, else free roam when it is
    /// chosen, else none.
    std::optional<Mode> mode() const;
    /// True when the mode's field is set.
    bool Is(Mode m) const;
    /// The row of the level's mode, or null.
    const ModeInfo* modeInfo() const;
    /// Makes `m` the one current mode (the fields of the others are cleared).
    void SetMode(std::optional<Mode> m);
    /// A level record arrived: the environment, the vehicle, then the record's opening.
    void StartLevel(levelData& record);

    // Level start.
    void setenvironment();
    void Levelstrue();
    void checkcontrols();
    void holesSet();
    void assighcranebtn();
    // Run it through StartCoroutine, as glowy_mat_script does with changeclor, so that its waits
    // are spread over frames while the rest of the level goes on.
    engine::Coroutine InstructionForSteerModes();
    void HideBothbanners();
    void ShowBothbanners();

    // Placement.
    void SelectPlayer();
    void Playermanager();
    void AutoStart();
    void StartEngineAuto();
    void VehicleStart();
    void OffbtnEngine();
    void cranetatrget();
    void CraneCameraChange();
    void cranstartOperating(int value);
    void cranstopOperating();
    // Takes a raw pointer where the fields use Ref, so the signature admits null and promises
    // nothing about how long the target lives.
    void cranchangeTarget(engine::Transform* target);
    void useexcvatorctrls();
    void usetruckctrls();
    void SpawnNewStuntVehicle();
    void Arrows();
    void steering();
    void Tilt();
    void EnableControls_TutLVL();
    void ForkLiftButton();
    void AutoExcButton();
    void ManualExcButton();
    void CraneButton();
    void LoaderButton();
    void RoadButton();
    void HouseButton();
    void StuntButton();
    // Free-roam missions and vehicles.
    void LoaderMission();
    void ForkLiftMission();
    void AutoExcMission();
    void ManualExcMission();
    void CraneMission();
    void Back();
    void EnterVehicleListner();
    void ExitVehicleListner();
    // Returns a copy, so changing the result does not alter the stored position.
    engine::Vector3 GetLoc() const { return tempLoc; }

    // Outcomes.
    void complete_call();
    void CompleteLoading();
    void Failed_call();
    void pause_click();
    void Resume_click();
    void buttonsound();
    void ShowInterstitial(int code);
    // The coroutine keeps its own copy of code across its waits, while the caller may already have
    // moved on. Work that follows the break therefore has to rely on code and the manager's
    // fields, not on the caller's locals.
    engine::Coroutine AdBreak(int code);
    void FinishTheRemainingFunctionAfterInterstitial(int code);
    void ReStart();
    void Restartfunction();
    void Next();
    void Nextbuttonfunction();
    void Menu();
    void FinishTheGotoMenuFunction();
    void FreeRoamFunction();
    void GoBackToRoam();
    void LevelSelectFunction();
    void CustomizationPanelFunc();
    void ConstructionTutExcavator();
    void ReStartNew();
    void LoadingOff();
    void OffCompleteparkingslot();
    void thirdperson_show();
    void Task_resume();
    void Task_resumeConstruction();
    void Delay_loading();
    void DelayTask();
    void DelayEngineBtn();
    void unloadtruck();
    void ConstructionLastLevel();
    void CompletePanel_delay();
    void rateUs_call();
    void InternetReachable();

    // Openings run by the level scene's animations and buttons
    // (game/level/openings/GamanagerOpenings.cpp).
    void VdxCamOn();
    void ThirdpersonControlTut();
    void ConstrucionlevelTwoCam();
    void customTutOFF();
    /// The skip button of a first level's cut scene (the scenes' name for SkipOpeningCutScene).
    void skippBtn() { SkipOpeningCutScene(); }
    void SkipOpeningCutScene();
    void delayRoad();

    // Dialogues.
    void DialogueBoxActivate();
    void SaveName();
    void Showname();
    /// The name panel's skip button (the scenes' name for PlayAsGuest).
    void SkipBtn() { PlayAsGuest(); }
    void PlayAsGuest();

    /// The marker list of the level's mode, or null in free roam.
    const Markers* ActiveMarkers() const;

    /// The hole layout holesSet chose last (its name on holesobjmanger); empty when none.
    std::string holeLayoutChosen;

private:
    /// The mode's flag field and marker list; null for the modes the manager does not run.
    struct ModeFields {
        int GamanagerScript::*flag = nullptr;
        Markers GamanagerScript::*markers = nullptr;
    };
    static ModeFields FieldsOf(Mode m);
    engine::GameObject* CreateVehicle(const GO& vehicleTemplate, engine::Vector3 position,
                                      engine::Quaternion rotation);
    void FindAdverts();
    void StartLoadingBar();
    void ShowStonePacks();
    // The vehicle placement of each mode's levels (game/level/manager/GamanagerPlacement.cpp).
    struct Placement;
    void PlaceAutoExcavator(Placement& p);
    void PlaceManualExcavator(Placement& p);
    void PlaceForklift(Placement& p);
    void PlaceLoaderOrSteering(Placement& p);
    void PlaceCrane(Placement& p);
    void PlaceHouse(Placement& p);
    void PlaceRoad(Placement& p);
    void PlaceStunt(Placement& p);
    void CraneCameraSetup();
    void HideDriveToolPanels();
    void SetControlStyle(int setcontrols);
    void WriteFreeRoamEntry(std::string_view key);
    void LaunchMission(int modeIndex);
    engine::Coroutine LoadMenuAfter(float seconds);
    void LoadingScreenAndLoad(int buildIndex);
    void DialogueHouse(int record);
    void DialogueRoad(int record);
};

}  // namespace game
