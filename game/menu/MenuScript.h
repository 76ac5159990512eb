#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Script.h"
#include "game/core/Modes.h"

namespace game {

class AdsCallerManager;
class FreeCoinsUI;
class vehiclecustomization;

/// The main menu controller: mode list with its locks, level lists, vehicle selection, the
/// launches of the gameplay and named scenes, the free-roam and mission hand-overs, and the
/// sound, music, input and device-class settings that the menu applies on every start.
/// Its jobs live in game/menu/parts/ (settings, modes, launch, vehicles).
class MenuScript : public engine::Behaviour {
    CSIM_CLASS(MenuScript, engine::Behaviour)
public:
    template <class T>
    using Ref = engine::Ref<T>;
    using SceneObject = Ref<engine::GameObject>;
    using SceneObjects = std::vector<SceneObject>;

    static Ref<MenuScript> instance;

    // Panels.
    SceneObject LoadingScrn, Mainmenu, Settingspanel, modeslctn, SteerModeMenu;
    SceneObject Autoexcvatlvlslctn, Manulexcvatlvlslctn, ForkLiftlvlslctn, Loaderlvlslctn, Cranelvlslctn,
        SteeringLoaderModelvlslctn, SteeringExcavatorModelvlslctn, ConstructionLevelSelection,
        RoadConstructionLevelSelection, StuntSelection;
    SceneObject SelectVehicle, QuitPanel, CustomizationVehiclePanel, ExcbtnAnimator;
    /// The back-to-free-roam button of each level list that free roam can open, in the entry-key
    /// order; hidden until the menu opens that list on a free-roam request.
    SceneObjects LevelListFreeRoamBack;

    // Mode buttons and locks.
    Ref<engine::Button> ManualExcbtn, RoadConstructionModebtn, FreeRoamModebtn, LoaderModebtn,
        ForkliftModebtn, CraneModebtn;
    SceneObject ManualExvtrModelock, ForkliftModelock, FreeRoamModeLock, RoadConstructionModeLock,
        LoaderModelock, CraneModelock;
    SceneObject ForkliftMode_Inst_panel, LoaderMode_Inst_panel, craneMode_Inst_panel, Man_EXC_Mode_Inst_panel,
        ConstMode_Inst_panel, RoadConstMode_Inst_panel;
    int CheckIfSteerModesInMainMenu = 0;  ///< 1: the steering list was opened from the main mode list
    SceneObject Back_LoaderSteer_MainModes, Back_EXCSteer_MainModes, Back_LoaderSteer_SteerModes,
        Back_EXCsteer_SteerModes;

    // Level locks: element i covers the button of level i + 1; element 0 is never touched.
    SceneObjects excavatorlevelsLock, manualExvtrlevellocks, forkliftlevellocks, loaderlevellocks,
        cranelevellocks, ConstructionMOdeLocks, RoadConstructionModeLocks, StuntModeLocks,
        ForkLiftDrivingSchoolLocks, PuzzleModeLocks, CraneLicenseLocks;

    // Chosen mode: the mode whose level list was opened (SelectExcavator serves both excavators);
    // the reflected face of ChosenMode().
    int SelectExcavator = 0, SelectForklift = 0, SelectLoader = 0, SelectCrane = 0, SelectSteerLoader = 0,
        SelectSteerExcavator = 0, SelectConstruction = 0, SelectRoadConstruction = 0, SelectStunt = 0;
    int manualexvtrlvlslctn = 0;  ///< with SelectExcavator: 1 manual, 0 auto
    int Customize = 0;            ///< 1 while the customization panel is open

    // Vehicle carousel, camera and customization.
    SceneObjects Excavatorslctn, Forkliftslctn, loaderslctn, Craneslctn;
    int vehiclecounter = 0;  ///< display vehicle shown in the current carousel
    int lastvehicle = 0;     ///< last valid index of that carousel, set by Nextvehicle
    SceneObject MainCamera, mainmenuCampos;
    SceneObject ExcavatorText, Loadertxt, ForkliftText, CraneText;
    SceneObject Backbtn, BackbtnCustomization, Playbtn;
    SceneObject excavatorcustomization, forkliftcustomization, loadercustomization, cranecustomization;
    SceneObject Lifterhand, Cranhand, LoaderHand, buyExcTexturehand;
    SceneObject ExcDialogue, LifterDialogue, CraneDialogue, LoaderDialogue;
    Ref<vehiclecustomization> Vcustomizationscript;

    // Coins and counters.
    Ref<engine::Text> Coinstxt;
    int oneX = 0, twoX = 0, threeX = 0, fourX = 0, fiveX = 0, sixX = 0, sevenX = 0;
    Ref<engine::Text> oneXtext, twoXtext, threeXtext, fourXtext, fiveXtext;
    Ref<FreeCoinsUI> FCU;  ///< found on start

    // Settings.
    Ref<engine::Image> arrowpointr, steerpointr, TiltPointr;
    Ref<engine::AudioSource> Menubackgroundmusic;
    Ref<engine::AudioSource> BtnSound;
    Ref<engine::Image> soundimg, musicimg;
    Ref<engine::Sprite> soundOn, soundOff, musicOn, musicOff;
    SceneObject SoundONText, SoundOFFText, MusicONText, MusicOFFText;
    int soundval = 0;  ///< 1 = sounds on; set from the store on start
    int musicval = 0;  ///< 1 = music on

    /// The advert manager, found on start; null where there is none.
    Ref<AdsCallerManager> AdcallScript;

    void Awake() override;
    void Start() override;

    // Settings.
    void checksettings();
    void setquality_withMemorysize();
    void buttonsound();
    void soundONOFF();
    void MusicONOFF();
    void Arrows();
    void steering();
    void Tilt();

    // Unlocks and mode buttons.
    void CheckUnlockBtn();
    void MenuNext();
    void ModeSelectionBack();
    void ExcavatorMode(int manual);
    void ForkliftMode();
    void LoaderMode();
    void CraneMode();
    void ConstructionMode();
    void RoadConstructionMode();
    void StuntMode();
    void SteeringLoaderControlsMode();
    void SteeringExcavatorControlsMode();
    void SteerModesINMainModesMenu();
    void FL_Button_Click_while_Locked();
    void Loader_Button_Click_while_Locked();
    void crane_Button_Click_while_Locked();
    void Man_EXC_Button_Click_while_Locked();
    void construction_Button_Click_while_Locked();
    void roadconstruction_Button_Click_while_Locked();
    void LevelUnlockReward(int request);
    void ModeUnlockOn_reward(int unused);
    void Settings_click();
    void ShowQuitPAnel();
    void QuitGame();
    void customTutOff();
    void ShowBanner();

    // Level operations.
    void excavatorLevel(int n);
    void manualexcavatorLevel(int n);
    void ForkliftLevel(int n);
    void LoaderLevel(int n);
    void CraneLevel(int n);
    void SteeringLoaderModeLevel(int n);
    void SteeringExcavatorModeLevel(int n);
    void ConstructionModeLevel(int n);
    void RoadConstructionModeLevel(int n);
    void StuntModeLevel(int n);
    void SteerMode_s_FirstLevel();
    void OldButtonMode_s_FirstLevel();

    // Launches.
    void PlayBtn();
    engine::Coroutine Load();
    void LateLoadScene();
    void FreeRoamMode();
    void FreeRoamModeStart();
    void LevelSelectionBack();
    void CraneLicenseLevel(int n);
    void DrivingSchoolLevel(int n);
    void PuzzleModeLevel(int n);
    void CraneLicense();
    void DrivingSchool();
    void PuzzleMode();

    // Daily reward and customization.
    void RewadDay(int day);
    void CustomizationPanel();
    void customizeNotification();
    void ExcavatorCustomization();
    void ForkliftCustomization();
    void LoaderCustomization();
    void CraneCustomization();
    void BackbtnfromCustomization();
    void checktexturefrom_menu();

    // Vehicle carousel.
    void Nextvehicle();
    void Previousvehicle();
    void VehicleSlctnBack();

    /// The mode whose level list was opened last, or none.
    std::optional<Mode> ChosenMode() const;

private:
    enum class VehicleType { Excavator, Forklift, Loader, Crane };
    static VehicleType TypeOf(Vehicle v);
    /// The chosen-mode field and the level list of a mode of the menu's lists; null for the others.
    struct ModeFields {
        int MenuScript::*chosen = nullptr;
        SceneObject MenuScript::*levelList = nullptr;
    };
    static ModeFields FieldsOf(Mode mode);
    /// The chosen-mode field of a mode of the menu's lists; null for the others.
    static int MenuScript::*SelectFieldOf(Mode mode);
    /// The level list panel of a mode of the menu's lists; null for the others.
    SceneObject* LevelListOf(Mode mode);
    /// Writes the launch keys of level n and shows the mode's vehicle selection.
    void ChooseLevel(Mode mode, int n);

    void ShowInputMark(int setcontrols);
    void ShowSettingLabels();
    void ServeFreeRoamEntry(Mode mode);
    void ServeMission();
    void ApplyModeLocks();
    void ClearChosenModes();
    void OpenLevelList(const SceneObject& list);
    /// The display vehicles and the level list of the chosen mode (null carousel when none).
    std::pair<SceneObjects*, SceneObject> ChosenCarouselAndList();
    /// A mode of the lock table: nothing while locked, else its flag and its level list.
    void OpenLockableMode(Mode mode);
    void WriteLaunchKeys(Mode mode, int n);
    void ShowVehicleSelection(VehicleType type, const SceneObject& levelList);
    void ShowCustomizationPanel(const SceneObject& panel);
    void EnableCamera(bool follow, bool rotate);
    engine::Coroutine ShowInstructionPanel(SceneObject panel);
    SceneObjects* ChosenCarousel();
    SceneObjects& Carousel(VehicleType type);
    void SetVehicleShown(SceneObjects& carousel, int index, bool shown);
    void ShowCustomizationTab(VehicleType type);
    void HideBuyButtons();
    /// The stored paint of the first chosen mode's vehicle, as launches and backs apply it.
    void ApplyChosenTexture();
};

}  // namespace game
