/*
 * Brings up the main menu and hands over what other scenes left in PlayerPrefs. Awake runs first
 * and reopens a level list when a level or free roam asked for one. Start then serves a waiting
 * mission, fills in first-run values, applies unlocks and settings, and fills the coin text. Every
 * request travels as a stored integer that is changed once served, so the same request does not
 * open a panel again on the next menu start. The menu_parts helpers at the top keep the selection
 * flags and free-roam entry keys consistent for the other menu sources.
 */
#include "game/menu/MenuScript.h"

#include "game/ads/AdsCallerManager.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/core/DeviceClass.h"
#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Scenes.h"
#include "game/menu/CoinAddingAnimMenu.h"
#include "game/menu/FreeCoinsUI.h"
#include "game/menu/MenuCameraRotate.h"
#include "game/menu/parts/MenuParts.h"
#include "game/menu/vehiclecustomization.h"
#include "game/vehicles/forklift/LifterController.h"

namespace game {

using namespace engine;
namespace k = keys;

// Registers the members by their declared names, so a renamed field or method has to be renamed
// here as well. The static instance is not part of the table.
CSIM_REFLECT(MenuScript) {
    CSIM_FIELD(LoadingScrn);
    CSIM_FIELD(Mainmenu);
    CSIM_FIELD(Settingspanel);
    CSIM_FIELD(modeslctn);
    CSIM_FIELD(SteerModeMenu);
    CSIM_FIELD(Autoexcvatlvlslctn);
    CSIM_FIELD(Manulexcvatlvlslctn);
    CSIM_FIELD(ForkLiftlvlslctn);
    CSIM_FIELD(Loaderlvlslctn);
    CSIM_FIELD(Cranelvlslctn);
    CSIM_FIELD(SteeringLoaderModelvlslctn);
    CSIM_FIELD(SteeringExcavatorModelvlslctn);
    CSIM_FIELD(ConstructionLevelSelection);
    CSIM_FIELD(RoadConstructionLevelSelection);
    CSIM_FIELD(StuntSelection);
    CSIM_FIELD(SelectVehicle);
    CSIM_FIELD(QuitPanel);
    CSIM_FIELD(CustomizationVehiclePanel);
    CSIM_FIELD(ExcbtnAnimator);
    CSIM_FIELD(LevelListFreeRoamBack);
    CSIM_FIELD(ManualExcbtn);
    CSIM_FIELD(RoadConstructionModebtn);
    CSIM_FIELD(FreeRoamModebtn);
    CSIM_FIELD(LoaderModebtn);
    CSIM_FIELD(ForkliftModebtn);
    CSIM_FIELD(CraneModebtn);
    CSIM_FIELD(ManualExvtrModelock);
    CSIM_FIELD(ForkliftModelock);
    CSIM_FIELD(FreeRoamModeLock);
    CSIM_FIELD(RoadConstructionModeLock);
    CSIM_FIELD(LoaderModelock);
    CSIM_FIELD(CraneModelock);
    CSIM_FIELD(ForkliftMode_Inst_panel);
    CSIM_FIELD(LoaderMode_Inst_panel);
    CSIM_FIELD(craneMode_Inst_panel);
    CSIM_FIELD(Man_EXC_Mode_Inst_panel);
    CSIM_FIELD(ConstMode_Inst_panel);
    CSIM_FIELD(RoadConstMode_Inst_panel);
    CSIM_FIELD(CheckIfSteerModesInMainMenu);
    CSIM_FIELD(Back_LoaderSteer_MainModes);
    CSIM_FIELD(Back_EXCSteer_MainModes);
    CSIM_FIELD(Back_LoaderSteer_SteerModes);
    CSIM_FIELD(Back_EXCsteer_SteerModes);
    CSIM_FIELD(excavatorlevelsLock);
    CSIM_FIELD(manualExvtrlevellocks);
    CSIM_FIELD(forkliftlevellocks);
    CSIM_FIELD(loaderlevellocks);
    CSIM_FIELD(cranelevellocks);
    CSIM_FIELD(ConstructionMOdeLocks);
    CSIM_FIELD(RoadConstructionModeLocks);
    CSIM_FIELD(StuntModeLocks);
    CSIM_FIELD(ForkLiftDrivingSchoolLocks);
    CSIM_FIELD(PuzzleModeLocks);
    CSIM_FIELD(CraneLicenseLocks);
    // These chosen-mode integers are also set directly by ServeMission, which picks a mode without
    // a button press.
    CSIM_FIELD(SelectExcavator);
    CSIM_FIELD(SelectForklift);
    CSIM_FIELD(SelectLoader);
    CSIM_FIELD(SelectCrane);
    CSIM_FIELD(SelectSteerLoader);
    CSIM_FIELD(SelectSteerExcavator);
    CSIM_FIELD(SelectConstruction);
    CSIM_FIELD(SelectRoadConstruction);
    CSIM_FIELD(SelectStunt);
    CSIM_FIELD(manualexvtrlvlslctn);
    CSIM_FIELD(Customize);
    CSIM_FIELD(Excavatorslctn);
    CSIM_FIELD(Forkliftslctn);
    CSIM_FIELD(loaderslctn);
    CSIM_FIELD(Craneslctn);
    CSIM_FIELD(vehiclecounter);
    CSIM_FIELD(lastvehicle);
    CSIM_FIELD(MainCamera);
    CSIM_FIELD(mainmenuCampos);
    CSIM_FIELD(ExcavatorText);
    CSIM_FIELD(Loadertxt);
    CSIM_FIELD(ForkliftText);
    CSIM_FIELD(CraneText);
    CSIM_FIELD(Backbtn);
    CSIM_FIELD(BackbtnCustomization);
    CSIM_FIELD(Playbtn);
    CSIM_FIELD(excavatorcustomization);
    CSIM_FIELD(forkliftcustomization);
    CSIM_FIELD(loadercustomization);
    CSIM_FIELD(cranecustomization);
    CSIM_FIELD(Lifterhand);
    CSIM_FIELD(Cranhand);
    CSIM_FIELD(LoaderHand);
    CSIM_FIELD(buyExcTexturehand);
    CSIM_FIELD(ExcDialogue);
    CSIM_FIELD(LifterDialogue);
    CSIM_FIELD(CraneDialogue);
    CSIM_FIELD(LoaderDialogue);
    CSIM_FIELD(Vcustomizationscript);
    CSIM_FIELD(FCU);
    CSIM_FIELD(Coinstxt);
    CSIM_FIELD(oneX);
    CSIM_FIELD(twoX);
    CSIM_FIELD(threeX);
    CSIM_FIELD(fourX);
    CSIM_FIELD(fiveX);
    CSIM_FIELD(sixX);
    CSIM_FIELD(sevenX);
    CSIM_FIELD(oneXtext);
    CSIM_FIELD(twoXtext);
    CSIM_FIELD(threeXtext);
    CSIM_FIELD(fourXtext);
    CSIM_FIELD(fiveXtext);
    CSIM_FIELD(arrowpointr);
    CSIM_FIELD(steerpointr);
    CSIM_FIELD(TiltPointr);
    CSIM_FIELD(Menubackgroundmusic);
    CSIM_FIELD(BtnSound);
    CSIM_FIELD(soundimg);
    CSIM_FIELD(musicimg);
    CSIM_FIELD(soundOn);
    CSIM_FIELD(soundOff);
    CSIM_FIELD(musicOn);
    CSIM_FIELD(musicOff);
    CSIM_FIELD(SoundONText);
    CSIM_FIELD(SoundOFFText);
    CSIM_FIELD(MusicONText);
    CSIM_FIELD(MusicOFFText);
    CSIM_FIELD(soundval);
    CSIM_FIELD(musicval);
    CSIM_FIELD(AdcallScript);

    // Includes the methods that are started through a delayed Invoke, such as customTutOff,
    // ShowBanner and LateLoadScene. Awake, Start and the private helpers are not listed.
    CSIM_METHOD(checksettings);
    CSIM_METHOD(setquality_withMemorysize);
    CSIM_METHOD(buttonsound);
    CSIM_METHOD(soundONOFF);
    CSIM_METHOD(MusicONOFF);
    CSIM_METHOD(Arrows);
    CSIM_METHOD(steering);
    CSIM_METHOD(Tilt);
    CSIM_METHOD(CheckUnlockBtn);
    CSIM_METHOD(MenuNext);
    CSIM_METHOD(ModeSelectionBack);
    CSIM_METHOD(ExcavatorMode);
    CSIM_METHOD(ForkliftMode);
    CSIM_METHOD(LoaderMode);
    CSIM_METHOD(CraneMode);
    CSIM_METHOD(ConstructionMode);
    CSIM_METHOD(RoadConstructionMode);
    CSIM_METHOD(StuntMode);
    CSIM_METHOD(SteeringLoaderControlsMode);
    CSIM_METHOD(SteeringExcavatorControlsMode);
    CSIM_METHOD(SteerModesINMainModesMenu);
    CSIM_METHOD(FL_Button_Click_while_Locked);
    CSIM_METHOD(Loader_Button_Click_while_Locked);
    CSIM_METHOD(crane_Button_Click_while_Locked);
    CSIM_METHOD(Man_EXC_Button_Click_while_Locked);
    CSIM_METHOD(construction_Button_Click_while_Locked);
    CSIM_METHOD(roadconstruction_Button_Click_while_Locked);
    CSIM_METHOD(LevelUnlockReward);
    CSIM_METHOD(ModeUnlockOn_reward);
    CSIM_METHOD(Settings_click);
    CSIM_METHOD(ShowQuitPAnel);
    CSIM_METHOD(QuitGame);
    CSIM_METHOD(customTutOff);
    CSIM_METHOD(ShowBanner);
    CSIM_METHOD(excavatorLevel);
    CSIM_METHOD(manualexcavatorLevel);
    CSIM_METHOD(ForkliftLevel);
    CSIM_METHOD(LoaderLevel);
    CSIM_METHOD(CraneLevel);
    CSIM_METHOD(SteeringLoaderModeLevel);
    CSIM_METHOD(SteeringExcavatorModeLevel);
    CSIM_METHOD(ConstructionModeLevel);
    CSIM_METHOD(RoadConstructionModeLevel);
    CSIM_METHOD(StuntModeLevel);
    CSIM_METHOD(SteerMode_s_FirstLevel);
    CSIM_METHOD(OldButtonMode_s_FirstLevel);
    CSIM_METHOD(PlayBtn);
    CSIM_METHOD(Load);
    CSIM_METHOD(LateLoadScene);
    CSIM_METHOD(FreeRoamMode);
    CSIM_METHOD(FreeRoamModeStart);
    CSIM_METHOD(LevelSelectionBack);
    CSIM_METHOD(CraneLicenseLevel);
    CSIM_METHOD(DrivingSchoolLevel);
    CSIM_METHOD(PuzzleModeLevel);
    CSIM_METHOD(CraneLicense);
    CSIM_METHOD(DrivingSchool);
    CSIM_METHOD(PuzzleMode);
    CSIM_METHOD(RewadDay);
    CSIM_METHOD(CustomizationPanel);
    CSIM_METHOD(customizeNotification);
    CSIM_METHOD(ExcavatorCustomization);
    CSIM_METHOD(ForkliftCustomization);
    CSIM_METHOD(LoaderCustomization);
    CSIM_METHOD(CraneCustomization);
    CSIM_METHOD(BackbtnfromCustomization);
    CSIM_METHOD(checktexturefrom_menu);
    CSIM_METHOD(Nextvehicle);
    CSIM_METHOD(Previousvehicle);
    CSIM_METHOD(VehicleSlctnBack);
}

// Set at the top of Awake, so it is empty before the first menu has been created, and a later
// menu's Awake replaces it.
Ref<MenuScript> MenuScript::instance;

namespace menu_parts {

// Looks the banner object up on each call instead of keeping a pointer. Launches call this with
// the loading screen, and the delayed load step calls HideLoadingBanner just before it changes
// scene.
void ShowLoadingBanner() {
    CallOn(FindActive<RectangleBannerAd_aa>(), &RectangleBannerAd_aa::ShowBanner, "menu");
}
void HideLoadingBanner() {
    CallOn(FindActive<RectangleBannerAd_aa>(), &RectangleBannerAd_aa::HideBanner, "menu");
}

// Writes a flag for every shared-scene mode, not just the chosen one, so at most one of them is
// left at 1. An empty optional compares unequal to every mode, so passing none clears them all.
void WriteSelectionFlags(std::optional<Mode> chosen) {
    for (Mode m : SharedSceneModes()) PlayerPrefs::SetInt(ModeOf(m).selectionFlag, chosen == m ? 1 : 0);
}

// Resets entry keys that hold 2, meaning a list already opened for free roam. A key holding 1 is a
// request still waiting for Awake and is left alone. With no mode to keep, every 2 goes back to 0.
void ForgetFreeRoamEntriesBut(std::optional<Mode> kept) {
    for (Mode m : FreeRoamEntryOrder())
        if (m != kept && PlayerPrefs::GetInt(ModeOf(m).freeRoamEntryKey) == 2)
            PlayerPrefs::SetInt(ModeOf(m).freeRoamEntryKey, 0);
}

// Both conditions are needed: the 2 says that free roam led to this mode's list, and the selection
// flag says that the mode is the one last launched. The first match in entry order wins.
std::optional<Mode> FreeRoamEntryOfRunningLevel() {
    for (Mode m : FreeRoamEntryOrder())
        if (PlayerPrefs::GetInt(ModeOf(m).freeRoamEntryKey) == 2 && IsModeSelected(m)) return m;
    return std::nullopt;
}

// Turns an index outside the list into null, so callers need one null check instead of a range
// check. With three elements, indexes 0 to 2 give the element, while -1 and 3 give null. The sign
// is tested before the cast to size_t, which would turn -1 into a huge number.
GameObject* At(const std::vector<Ref<GameObject>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get()
                                                               : nullptr;
}

}  // namespace menu_parts

using namespace menu_parts;

// ---- creation and start -------------------------------------------------------------------------

void MenuScript::Awake() {
    instance = this;
    // A level asked to go back to the list of the mode free roam was entered from.
    if (PlayerPrefs::GetInt(k::LevelSelection) == 1) {
        // Cleared before anything is opened, so the next menu start does not go back to the list
        // again.
        PlayerPrefs::SetInt(k::LevelSelection, 0);
        // Must be read before the entries are forgotten: the lookup relies on the 2 that the next
        // call wipes from the other modes. If no mode matches, all the 2s are dropped and no list
        // opens here.
        const std::optional<Mode> m = FreeRoamEntryOfRunningLevel();
        ForgetFreeRoamEntriesBut(m);
        if (m) ServeFreeRoamEntry(*m);
    }
    // Free roam asked for a mode's level list.
    if (std::optional<Mode> m = FirstEntryKeyHolding(1)) {
        // The step from 1 to 2 marks the request as served but remembers where it came from. For
        // example, a crane key of 1 becomes 2 and the crane list opens. Launching a crane level
        // keeps that 2, so when the level later sets LevelSelection to 1, the branch above finds
        // crane and reopens its list.
        PlayerPrefs::SetInt(ModeOf(*m).freeRoamEntryKey, 2);
        ServeFreeRoamEntry(*m);
    }
}

// Opens a mode's list through the same methods as the mode buttons, then shows the button that
// leads back to free roam. Only modes with a case here can be served; the others return before any
// back button is shown.
void MenuScript::ServeFreeRoamEntry(Mode mode) {
    Hide(Mainmenu);
    switch (mode) {
        case Mode::AutoExcavator:
            // The argument picks the list: 0 for the automatic excavator, 1 for the manual one
            // further down.
            ExcavatorMode(0);
            Analytics::LogEvent("AutoExcavatorModeSelected");
            break;
        case Mode::Forklift:
            ForkliftMode();
            break;
        case Mode::Loader:
            LoaderMode();
            break;
        case Mode::Crane:
            CraneMode();
            break;
        case Mode::ManualExcavator:
            ExcavatorMode(1);
            break;
        case Mode::RoadConstruction:
            RoadConstructionMode();
            break;
        case Mode::HouseConstruction:
            Hide(SteerModeMenu);
            ConstructionMode();
            Analytics::LogEvent("HouseConstructionModeSelected");
            break;
        case Mode::Stunt:
            Hide(SteerModeMenu);
            StuntMode();
            Analytics::LogEvent("StuntModeSelected");
            break;
        default:
            return;
    }
    // The position of a mode in the entry order is also its index in LevelListFreeRoamBack.
    // Reordering one without the other would show the back button of a different list.
    const auto order = FreeRoamEntryOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == mode) Show(SceneObject(At(LevelListFreeRoamBack, static_cast<int>(i))));
}

void MenuScript::Start() {
    // The banner is delayed by a second and skipped when the stored quality setting is 1. The
    // value read is the one in the store before setquality_withMemorysize runs further down.
    if (FindActive<AdsCallerManager>() && PlayerPrefs::GetInt(k::QuailitySetting) != 1)
        Invoke(&MenuScript::ShowBanner, 1.0f);
    // May open a vehicle selection and write the launch keys of a level. The rest of Start still
    // runs afterwards.
    ServeMission();

    PlayerPrefs::SetInt(k::DrivingLevel, 0);
    // Writes "ForkLift_Unlocked" and the unlocks earned by progress.
    ApplyMenuUnlockRules();

    // After the first run the store is the source of the seven counters and the fields are
    // overwritten from it. On the first run it is the other way round: the values the fields hold
    // are saved.
    if (PlayerPrefs::GetInt(k::fristtimecheck) != 0) {
        int* counters[] = {&oneX, &twoX, &threeX, &fourX, &fiveX, &sixX, &sevenX};
        const std::string_view counterKeys[] = {k::oneX,  k::twoX, k::threeX, k::fourX,
                                                k::fiveX, k::sixX, k::sevenX};
        for (size_t i = 0; i < 7; ++i) *counters[i] = PlayerPrefs::GetInt(counterKeys[i]);
        const Ref<Text> labels[] = {oneXtext, twoXtext, threeXtext, fourXtext, fiveXtext};
        // Only the first five counters have a label. A stored twoX of 3 is shown as "3x".
        for (size_t i = 0; i < 5; ++i) SetText(labels[i], std::to_string(*counters[i]) + "x");
    } else {
        PlayerPrefs::SetInt(k::oneX, oneX);
        PlayerPrefs::SetInt(k::twoX, twoX);
        PlayerPrefs::SetInt(k::threeX, threeX);
        PlayerPrefs::SetInt(k::fourX, fourX);
        PlayerPrefs::SetInt(k::fiveX, fiveX);
        PlayerPrefs::SetInt(k::sixX, sixX);
        PlayerPrefs::SetInt(k::sevenX, sevenX);
        PlayerPrefs::SetInt(k::fristtimecheck, 1);
        // Gives the key a definite 0, so the customization guide below cannot open on the very
        // first start.
        PlayerPrefs::SetInt(k::CustomizationtutPanel, 0);
    }

    // Comes after ApplyMenuUnlockRules, so unlocks just earned are already stored when the locks
    // are set.
    ApplyModeLocks();

    AdcallScript = FindActive<AdsCallerManager>();
    Time::SetTimeScale(1);  // a level may have left the game paused

    // A separate marker is used instead of testing for zero coins, so a player who has spent
    // everything is not given the 500 again. It has to run before the coin text is filled in
    // below.
    if (PlayerPrefs::GetInt(k::FirsttimeCOINS) == 0) {
        PlayerPrefs::SetInt(k::totalcoins, 500);
        PlayerPrefs::SetInt(k::FirsttimeCOINS, 1);
    }

    // The player pressed customize in a level: open the vehicle selection with the guide.
    if (PlayerPrefs::GetInt(k::CustomizationtutPanel) == 1) {
        // Follows the vehicle without switching on the turntable rotation, unlike a normal level
        // choice, which enables both.
        EnableCamera(true, false);
        SetVehicleShown(Excavatorslctn, vehiclecounter, true);
        Hide(Mainmenu);
        Show(SelectVehicle);
        Show(ExcbtnAnimator);
        for (const SceneObject* o : {&excavatorcustomization, &forkliftcustomization, &loadercustomization,
                                     &cranecustomization, &BackbtnCustomization, &Backbtn})
            Hide(*o);
        for (const SceneObject* o : {&ExcDialogue, &LifterDialogue, &CraneDialogue, &LoaderDialogue})
            Show(*o);
        // The key stays at 1 here, and PlayBtn sets it to 0 once the player launches a level.
        Invoke(&MenuScript::customTutOff, 4.0f);
    }

    setquality_withMemorysize();
    SetText(Coinstxt, std::to_string(PlayerPrefs::GetInt(k::totalcoins)));
    LifterController::OnceTrueCamAngle = false;
    checksettings();
    CheckUnlockBtn();
    Handheld::StopActivityIndicator();
    // Cannot undo a mission served above, because none of the mission modes goes through
    // ConstructionModeLevel, which sets this key to 1.
    PlayerPrefs::SetInt(k::ConstrcutionLevels, 0);

    FCU = FindObjectOfType<FreeCoinsUI>();
    // Needs the panel found on the line above, and both the stored marker and an existing panel
    // are required before the days are restored.
    if (PlayerPrefs::GetInt(k::PlayerRewardReload) == 1)
        if (FreeCoinsUI* ui = FCU.get()) ui->RestoreRewardDays();
}

// Runs four seconds after the guide opens and closes three of its four dialogues; ExcDialogue is
// not touched here.
void MenuScript::customTutOff() {
    Hide(LifterDialogue);
    Hide(LoaderDialogue);
    Hide(CraneDialogue);
}

// Runs a second after Start and looks the manager up again at that moment. Hiding comes first, so
// the banner is shown anew.
void MenuScript::ShowBanner() {
    AdsCallerManager* ads = FindActive<AdsCallerManager>();
    CallOn(ads, &AdsCallerManager::HideBanner_2, "menu");
    CallOn(ads, &AdsCallerManager::ShowBanner_2, "menu");
}

}  // namespace game
