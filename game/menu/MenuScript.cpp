#include "game/menu/MenuScript.h"

#include "game/core/DeviceClass.h"
#include "game/core/Keys.h"
#include "game/core/Scenes.h"
#include "game/menu/CoinAddingAnimMenu.h"
#include "game/menu/FreeCoinsUI.h"
#include "game/menu/MenuCameraRotate.h"
#include "game/menu/vehiclecustomization.h"
#include "game/vehicles/forklift/LifterController.h"

namespace game {

using namespace engine;
namespace k = keys;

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

Ref<MenuScript> MenuScript::instance;

namespace {

// The advert and banner managers survive scene loads and may be missing (tests, class-1
// devices, a build without adverts), so the menu reaches them by class name: a missing manager,
// or one without the method, makes the call a no-op.
constexpr std::string_view kAdvertManager = "AdsCallerManager";
constexpr std::string_view kBannerManager = "RectangleBannerAd_aa";
// The busy indicator's small spinner, as the mobile platforms number their styles (0 is large).
constexpr int kSmallBusyIndicator = 2;

Behaviour* LiveInstanceOf(std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    World* world = World::current();
    if (!type || !world) return nullptr;
    Behaviour* found = nullptr;
    world->VisitComponents(false, [&](Component* c) {
        if (!c->typeInfo().IsA(*type)) return true;
        found = dynamic_cast<Behaviour*>(c);
        return found == nullptr;
    });
    return found;
}

void CallIfPresent(Behaviour* target, std::string_view method, const Arg& arg = {}) {
    if (!target) return;
    const MethodInfo* m = target->typeInfo().FindMethod(method);
    if (!m || !m->call) return;
    try {
        m->call(target, arg);
    } catch (const std::exception& e) {
        Log().warn("menu: {}.{} failed: {}", target->typeInfo().name, method, e.what());
    }
}

void ShowLoadingBanner() {
    CallIfPresent(LiveInstanceOf(kBannerManager), "ShowBanner");
}
void HideLoadingBanner() {
    CallIfPresent(LiveInstanceOf(kBannerManager), "HideBanner");
}

// Launch table of the modes that play in the gameplay scene: analytics event parts around n.
struct LaunchEvent {
    Mode mode;
    std::string_view prefix, suffix;  ///< empty prefix: the mode sends no event
};
constexpr LaunchEvent kLaunchEvents[] = {
    {Mode::AutoExcavator, "Excavator_Level_", "start"},
    {Mode::ManualExcavator, "ManualExcavatorLevel_", "start"},
    {Mode::Forklift, "ForkliftLevel_", "start"},
    {Mode::Loader, "LoaderLevel_", "start"},
    {Mode::Crane, "CraneLevel_", "start"},
    {Mode::SteerLoader, "SteeringLoader_Level", "_start"},
    {Mode::SteerExcavator, "", ""},
    {Mode::HouseConstruction, "HouseConstruction_Level_", "_start"},
    {Mode::RoadConstruction, "RoadConstruction_Level_", "_start"},
    {Mode::Stunt, "Stunt_Level_", "_start"},
};

void WriteSelectionFlags(std::optional<Mode> chosen) {
    for (Mode m : SharedSceneModes()) PlayerPrefs::SetInt(ModeOf(m).selectionFlag, chosen == m ? 1 : 0);
}

// An entry from free roam counts for levels of that mode only; launching any other mode's level
// forgets it, so that level's list button does not reopen the free-roam mode's list.
void ForgetFreeRoamEntriesBut(std::optional<Mode> kept) {
    for (Mode m : FreeRoamEntryOrder())
        if (m != kept && PlayerPrefs::GetInt(ModeOf(m).freeRoamEntryKey) == 2)
            PlayerPrefs::SetInt(ModeOf(m).freeRoamEntryKey, 0);
}

// The mode entered from free roam, when the level that asked for its list is of that mode.
std::optional<Mode> FreeRoamEntryOfRunningLevel() {
    for (Mode m : FreeRoamEntryOrder())
        if (PlayerPrefs::GetInt(ModeOf(m).freeRoamEntryKey) == 2 &&
            PlayerPrefs::GetInt(ModeOf(m).selectionFlag) == 1)
            return m;
    return std::nullopt;
}

GameObject* At(const std::vector<Ref<GameObject>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get()
                                                               : nullptr;
}

}  // namespace

// ---- creation and start -------------------------------------------------------------------------

void MenuScript::Awake() {
    instance = this;
    // A level asked to go back to the list of the mode free roam was entered from.
    if (PlayerPrefs::GetInt(k::LevelSelection) == 1) {
        PlayerPrefs::SetInt(k::LevelSelection, 0);
        const std::optional<Mode> m = FreeRoamEntryOfRunningLevel();
        ForgetFreeRoamEntriesBut(m);
        if (m) ServeFreeRoamEntry(*m);
    }
    // Free roam asked for a mode's level list.
    if (std::optional<Mode> m = FirstEntryKeyHolding(1)) {
        PlayerPrefs::SetInt(ModeOf(*m).freeRoamEntryKey, 2);
        ServeFreeRoamEntry(*m);
    }
}

void MenuScript::ServeFreeRoamEntry(Mode mode) {
    Hide(Mainmenu);
    switch (mode) {
        case Mode::AutoExcavator:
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
    const auto order = FreeRoamEntryOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == mode) Show(SceneObject(At(LevelListFreeRoamBack, static_cast<int>(i))));
}

void MenuScript::Start() {
    if (LiveInstanceOf(kAdvertManager) && PlayerPrefs::GetInt(k::QuailitySetting) != 1)
        Invoke(&MenuScript::ShowBanner, 1.0f);
    ServeMission();

    PlayerPrefs::SetInt(k::DrivingLevel, 0);
    // Writes "ForkLift_Unlocked" and the unlocks earned by progress.
    ApplyMenuUnlockRules();

    if (PlayerPrefs::GetInt(k::fristtimecheck) != 0) {
        int* counters[] = {&oneX, &twoX, &threeX, &fourX, &fiveX, &sixX, &sevenX};
        const std::string_view counterKeys[] = {k::oneX,  k::twoX, k::threeX, k::fourX,
                                                k::fiveX, k::sixX, k::sevenX};
        for (size_t i = 0; i < 7; ++i) *counters[i] = PlayerPrefs::GetInt(counterKeys[i]);
        const Ref<Text> labels[] = {oneXtext, twoXtext, threeXtext, fourXtext, fiveXtext};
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
        PlayerPrefs::SetInt(k::CustomizationtutPanel, 0);
    }

    ApplyModeLocks();

    AdcallScript = LiveInstanceOf(kAdvertManager);
    Time::SetTimeScale(1);  // a level may have left the game paused

    if (PlayerPrefs::GetInt(k::FirsttimeCOINS) == 0) {
        PlayerPrefs::SetInt(k::totalcoins, 500);
        PlayerPrefs::SetInt(k::FirsttimeCOINS, 1);
    }

    // The player pressed customize in a level: open the vehicle selection with the guide.
    if (PlayerPrefs::GetInt(k::CustomizationtutPanel) == 1) {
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
        Invoke(&MenuScript::customTutOff, 4.0f);
    }

    setquality_withMemorysize();
    SetText(Coinstxt, std::to_string(PlayerPrefs::GetInt(k::totalcoins)));
    LifterController::OnceTrueCamAngle = false;
    checksettings();
    CheckUnlockBtn();
    Handheld::StopActivityIndicator();
    PlayerPrefs::SetInt(k::ConstrcutionLevels, 0);

    FCU = FindObjectOfType<FreeCoinsUI>();
    if (PlayerPrefs::GetInt(k::PlayerRewardReload) == 1)
        if (FreeCoinsUI* ui = FCU.get()) ui->RestoreRewardDays();
}

void MenuScript::ApplyModeLocks() {
    struct Lock {
        Mode mode;
        Ref<Button>* button;
        SceneObject* overlay;
    };
    // Free roam and road construction are pressable in the scene and locked here; the other four
    // start locked in the scene and open here.
    for (const Lock& l :
         {Lock{Mode::FreeRoam, &FreeRoamModebtn, &FreeRoamModeLock},
          Lock{Mode::RoadConstruction, &RoadConstructionModebtn, &RoadConstructionModeLock}}) {
        if (IsModeOpen(l.mode)) continue;
        if (Button* b = l.button->get()) b->SetInteractable(false);
        Show(*l.overlay);
    }
    for (const Lock& l : {Lock{Mode::Forklift, &ForkliftModebtn, &ForkliftModelock},
                          Lock{Mode::Loader, &LoaderModebtn, &LoaderModelock},
                          Lock{Mode::Crane, &CraneModebtn, &CraneModelock},
                          Lock{Mode::ManualExcavator, &ManualExcbtn, &ManualExvtrModelock}}) {
        if (!IsModeOpen(l.mode)) continue;
        Hide(*l.overlay);
        if (Button* b = l.button->get()) b->SetInteractable(true);
    }
}

void MenuScript::CheckUnlockBtn() {
    const std::pair<std::string_view, SceneObjects*> pairs[] = {
        {k::excavatorlevelsplayed, &excavatorlevelsLock},
        {k::CraneLicenseLevelPlayed, &CraneLicenseLocks},
        {k::DrivingLevelPlayed, &ForkLiftDrivingSchoolLocks},
        {k::PuzzleLevelUnlocked, &PuzzleModeLocks},
        {k::ManualExvtrlevelsplayed, &manualExvtrlevellocks},
        {k::forkliftlevelsplayed, &forkliftlevellocks},
        {k::loaderlevelsplayed, &loaderlevellocks},
        {k::cranelevelsplayed, &cranelevellocks},
        {k::Constructoinlevelsplayed, &ConstructionMOdeLocks},
        {k::RoadConstructoinlevelsplayed, &RoadConstructionModeLocks},
        {k::Stuntlevelsplayed, &StuntModeLocks},
    };
    for (const auto& [key, locks] : pairs) {
        // Stored counts beyond the list only run past its end.
        const int played = std::min(PlayerPrefs::GetInt(key), static_cast<int>(locks->size()) - 1);
        for (int i = 1; i <= played; ++i) Hide(SceneObject(At(*locks, i)));
    }
    // The progress unlocks live in one place; the menu only shows what they opened.
    ApplyMenuUnlockRules();
    for (const auto& [mode, overlay, button] :
         {std::tuple{Mode::ManualExcavator, &ManualExvtrModelock, &ManualExcbtn},
          std::tuple{Mode::Crane, &CraneModelock, &CraneModebtn},
          std::tuple{Mode::Loader, &LoaderModelock, &LoaderModebtn}}) {
        if (!IsModeOpen(mode)) continue;
        Hide(*overlay);
        if (Button* b = button->get()) b->SetInteractable(true);
    }
}

void MenuScript::customTutOff() {
    Hide(LifterDialogue);
    Hide(LoaderDialogue);
    Hide(CraneDialogue);
}

void MenuScript::ShowBanner() {
    Behaviour* ads = LiveInstanceOf(kAdvertManager);
    CallIfPresent(ads, "HideBanner_2");
    CallIfPresent(ads, "ShowBanner_2");
}

// ---- settings -----------------------------------------------------------------------------------

void MenuScript::setquality_withMemorysize() {
    DeviceClass c = DeviceClassForMemory(SystemInfo::systemMemorySize());
    QualitySettings::SetQualityLevel(c.qualityLevel, true);
    Application::SetTargetFrameRate(c.targetFrameRate);
    PlayerPrefs::SetInt(k::QuailitySetting, c.qualitySetting);
}

void MenuScript::ShowInputMark(int setcontrols) {
    // 1 = steering wheel, else 2 = tilt, else arrows: any other stored number shows the arrows.
    engine::SetEnabled(arrowpointr, setcontrols != 1 && setcontrols != 2);
    engine::SetEnabled(steerpointr, setcontrols == 1);
    engine::SetEnabled(TiltPointr, setcontrols == 2);
}

void MenuScript::ShowSettingLabels() {
    // The ON/OFF labels are scene objects that start as ON; they follow the stored settings.
    const bool soundIsOn = PlayerPrefs::GetInt(k::sound) == 0;
    SetActive(SoundONText, soundIsOn);
    SetActive(SoundOFFText, !soundIsOn);
    const bool musicIsOn = PlayerPrefs::GetInt(k::music) == 0;
    SetActive(MusicONText, musicIsOn);
    SetActive(MusicOFFText, !musicIsOn);
}

void MenuScript::checksettings() {
    ShowInputMark(PlayerPrefs::GetInt(k::setcontrols));
    if (PlayerPrefs::GetInt(k::music) != 0) {
        SetSprite(musicimg, musicOff);
        if (AudioSource* m = Menubackgroundmusic.get()) m->Stop();
    } else {
        musicval = 1;
        SetSprite(musicimg, musicOn);
        if (AudioSource* m = Menubackgroundmusic.get()) m->Play();
    }
    if (PlayerPrefs::GetInt(k::sound) != 0) {
        SetSprite(soundimg, soundOff);
    } else {
        SetSprite(soundimg, soundOn);
        soundval = 1;
    }
    ShowSettingLabels();
}

void MenuScript::buttonsound() {
    if (PlayerPrefs::GetInt(k::sound) == 0)
        if (AudioSource* s = BtnSound.get()) s->Play();
}

void MenuScript::soundONOFF() {
    bool wasOn = soundval == 1;
    soundval = wasOn ? 0 : 1;
    if (wasOn) {
        SetSprite(soundimg, soundOff);
        Hide(SoundONText);
        Show(SoundOFFText);
        PlayerPrefs::SetInt(k::sound, 1);
    } else {
        SetSprite(soundimg, soundOn);
        Show(SoundONText);
        Hide(SoundOFFText);
        PlayerPrefs::SetInt(k::sound, 0);
        buttonsound();
    }
}

void MenuScript::MusicONOFF() {
    bool wasOn = musicval == 1;
    musicval = wasOn ? 0 : 1;
    if (wasOn) {
        SetSprite(musicimg, musicOff);
        Show(MusicOFFText);
        Hide(MusicONText);
        PlayerPrefs::SetInt(k::music, 1);
        if (AudioSource* m = Menubackgroundmusic.get()) m->Pause();
    } else {
        SetSprite(musicimg, musicOn);
        Show(MusicONText);
        Hide(MusicOFFText);
        PlayerPrefs::SetInt(k::music, 0);
        if (AudioSource* m = Menubackgroundmusic.get()) m->Play();
    }
    buttonsound();
}

void MenuScript::Arrows() {
    VehicleController::SetInputMode(VehicleInputMode::TouchButtons);
    PlayerPrefs::SetInt(k::setcontrols, 0);
    ShowInputMark(0);
    buttonsound();
}

void MenuScript::steering() {
    VehicleController::SetInputMode(VehicleInputMode::SteeringWheel);
    PlayerPrefs::SetInt(k::setcontrols, 1);
    ShowInputMark(1);
    buttonsound();
}

void MenuScript::Tilt() {
    VehicleController::SetInputMode(VehicleInputMode::Tilt);
    PlayerPrefs::SetInt(k::setcontrols, 2);
    ShowInputMark(2);
    buttonsound();
}

// ---- main menu and navigation -------------------------------------------------------------------

void MenuScript::Settings_click() {
    Hide(Mainmenu);
    Show(Settingspanel);
    ShowSettingLabels();
    buttonsound();
}

void MenuScript::ShowQuitPAnel() {
    Show(QuitPanel);
    buttonsound();
}

void MenuScript::QuitGame() {
    Application::Quit();
}

void MenuScript::MenuNext() {
    Hide(Mainmenu);
    Show(modeslctn);
    Customize = 0;
    if (GameObject* cam = MainCamera.get()) {
        Vector3 p = cam->transform()->position();
        p.y = 1.89f;
        cam->transform()->SetPosition(p);
    }
    buttonsound();
}

void MenuScript::ModeSelectionBack() {
    CheckIfSteerModesInMainMenu = 0;
    Hide(modeslctn);
    Show(Mainmenu);
    GameObject* cam = MainCamera.get();
    GameObject* home = mainmenuCampos.get();
    if (cam && home) {
        cam->transform()->SetPositionAndRotation(home->transform()->position(),
                                                 home->transform()->rotation());
        Vector3 local = cam->transform()->localPosition();
        local.y = 0;
        cam->transform()->SetLocalPosition(local);
    }
    buttonsound();
}

// ---- mode buttons -------------------------------------------------------------------------------

void MenuScript::ClearChosenModes() {
    // One chosen mode at a time: the carousel and the back button test the fields in a fixed
    // order, so a mode left by its list's back button must not win over the one opened next.
    SelectExcavator = SelectForklift = SelectLoader = SelectCrane = SelectSteerLoader = SelectSteerExcavator =
        SelectConstruction = SelectRoadConstruction = SelectStunt = 0;
}

void MenuScript::OpenLevelList(const SceneObject& list) {
    Hide(modeslctn);
    Show(list);
}

void MenuScript::ExcavatorMode(int manual) {
    PlayerPrefs::SetInt(k::FirstLevelOfSteerModes, 0);
    ClearChosenModes();
    manualexvtrlvlslctn = manual == 1 ? 1 : 0;
    SelectExcavator = 1;
    Hide(modeslctn);
    if (manual != 1) {
        Analytics::LogEvent("AutoExcavatorMode");
        Show(Autoexcvatlvlslctn);
    } else if (IsModeOpen(Mode::ManualExcavator)) {
        Analytics::LogEvent("ManualExcavatorMode");
        Show(Manulexcvatlvlslctn);
    } else {
        Show(modeslctn);
        Hide(Manulexcvatlvlslctn);
    }
    buttonsound();
}

void MenuScript::OpenLockableMode(Mode mode, int& selectFlag, const SceneObject& list) {
    if (!IsModeOpen(mode)) return;
    PlayerPrefs::SetInt(k::FirstLevelOfSteerModes, 0);
    ClearChosenModes();
    selectFlag = 1;
    OpenLevelList(list);
    buttonsound();
}

void MenuScript::ForkliftMode() {
    OpenLockableMode(Mode::Forklift, SelectForklift, ForkLiftlvlslctn);
}

void MenuScript::LoaderMode() {
    OpenLockableMode(Mode::Loader, SelectLoader, Loaderlvlslctn);
}

void MenuScript::CraneMode() {
    OpenLockableMode(Mode::Crane, SelectCrane, Cranelvlslctn);
}

void MenuScript::ConstructionMode() {
    PlayerPrefs::SetInt(k::FirstLevelOfSteerModes, 0);
    ClearChosenModes();
    OpenLevelList(ConstructionLevelSelection);
    SelectConstruction = 1;
    buttonsound();
}

void MenuScript::RoadConstructionMode() {
    ClearChosenModes();
    OpenLevelList(RoadConstructionLevelSelection);
    SelectRoadConstruction = 1;
    buttonsound();
}

void MenuScript::StuntMode() {
    ClearChosenModes();
    OpenLevelList(StuntSelection);
    SelectStunt = 1;
    buttonsound();
}

void MenuScript::SteeringLoaderControlsMode() {
    SetActive(Back_LoaderSteer_MainModes, CheckIfSteerModesInMainMenu != 0);
    SetActive(Back_LoaderSteer_SteerModes, CheckIfSteerModesInMainMenu == 0);
    ClearChosenModes();
    SelectSteerLoader = 1;
    OpenLevelList(SteeringLoaderModelvlslctn);
    buttonsound();
}

void MenuScript::SteeringExcavatorControlsMode() {
    SetActive(Back_EXCSteer_MainModes, CheckIfSteerModesInMainMenu != 0);
    SetActive(Back_EXCsteer_SteerModes, CheckIfSteerModesInMainMenu == 0);
    ClearChosenModes();
    SelectSteerExcavator = 1;
    OpenLevelList(SteeringExcavatorModelvlslctn);
    buttonsound();
}

void MenuScript::SteerModesINMainModesMenu() {
    CheckIfSteerModesInMainMenu = 1;
}

// ---- locked modes and rewarded requests ---------------------------------------------------------

Coroutine MenuScript::ShowInstructionPanel(SceneObject panel) {
    Show(panel);
    co_await WaitForSeconds(3.0f);
    Hide(panel);
}

void MenuScript::FL_Button_Click_while_Locked() {
    StartCoroutine(ShowInstructionPanel(ForkliftMode_Inst_panel));
}
void MenuScript::Loader_Button_Click_while_Locked() {
    StartCoroutine(ShowInstructionPanel(LoaderMode_Inst_panel));
}
void MenuScript::crane_Button_Click_while_Locked() {
    StartCoroutine(ShowInstructionPanel(craneMode_Inst_panel));
}
void MenuScript::Man_EXC_Button_Click_while_Locked() {
    StartCoroutine(ShowInstructionPanel(Man_EXC_Mode_Inst_panel));
}
void MenuScript::construction_Button_Click_while_Locked() {
    StartCoroutine(ShowInstructionPanel(ConstMode_Inst_panel));
}
void MenuScript::roadconstruction_Button_Click_while_Locked() {
    StartCoroutine(ShowInstructionPanel(RoadConstMode_Inst_panel));
}

void MenuScript::LevelUnlockReward(int request) {
    PlayerPrefs::SetInt(k::LevelUnlockRequest, request);
    CallIfPresent(LiveInstanceOf(kAdvertManager), "RewardedAdShowMultiple");
}

void MenuScript::ModeUnlockOn_reward(int) {
    // The advert manager serves the request on its next frame and grants "LevelUnlockRequest".
    PlayerPrefs::SetInt(k::RewardAdCallDB, 1);
}

// ---- level operations ---------------------------------------------------------------------------

void MenuScript::WriteLaunchKeys(Mode mode, int n) {
    for (const LaunchEvent& e : kLaunchEvents)
        if (e.mode == mode && !e.prefix.empty())
            Analytics::LogEvent(std::string(e.prefix) + std::to_string(n) + std::string(e.suffix));
    PlayerPrefs::SetInt(ModeOf(mode).levelStartKey, n);
    WriteSelectionFlags(mode);
    ForgetFreeRoamEntriesBut(mode);
}

MenuScript::SceneObjects& MenuScript::Carousel(VehicleType type) {
    switch (type) {
        case VehicleType::Excavator:
            return Excavatorslctn;
        case VehicleType::Forklift:
            return Forkliftslctn;
        case VehicleType::Loader:
            return loaderslctn;
        case VehicleType::Crane:
            break;
    }
    return Craneslctn;
}

void MenuScript::SetVehicleShown(SceneObjects& carousel, int index, bool shown) {
    if (GameObject* v = At(carousel, index)) v->SetActive(shown);
}

void MenuScript::ShowCustomizationPanel(const SceneObject& panel) {
    for (const SceneObject* p :
         {&excavatorcustomization, &forkliftcustomization, &loadercustomization, &cranecustomization})
        SetActive(*p, p->get() && p->get() == panel.get());
}

void MenuScript::EnableCamera(bool follow, bool rotate) {
    GameObject* cam = MainCamera.get();
    if (!cam) return;
    if (follow)
        if (auto* f = cam->GetComponent<SmoothFollow>()) f->SetEnabled(true);
    if (rotate)
        if (auto* r = cam->GetComponent<MenuCameraRotate>()) r->SetEnabled(true);
}

void MenuScript::ShowVehicleSelection(VehicleType type, const SceneObject& levelList) {
    Hide(Mainmenu);
    const SceneObject* panels[] = {&excavatorcustomization, &forkliftcustomization, &loadercustomization,
                                   &cranecustomization};
    const SceneObject* labels[] = {&ExcavatorText, &ForkliftText, &Loadertxt, &CraneText};
    ShowCustomizationPanel(*panels[static_cast<int>(type)]);
    Show(*labels[static_cast<int>(type)]);
    SetVehicleShown(Carousel(type), vehiclecounter, true);
    Show(SelectVehicle);
    Show(Backbtn);
    Show(Playbtn);
    Hide(levelList);
    EnableCamera(true, true);
}

void MenuScript::excavatorLevel(int n) {
    WriteLaunchKeys(Mode::AutoExcavator, n);
    ShowVehicleSelection(VehicleType::Excavator, Autoexcvatlvlslctn);
    buttonsound();
}

void MenuScript::manualexcavatorLevel(int n) {
    WriteLaunchKeys(Mode::ManualExcavator, n);
    ShowVehicleSelection(VehicleType::Excavator, Manulexcvatlvlslctn);
    buttonsound();
}

void MenuScript::ForkliftLevel(int n) {
    WriteLaunchKeys(Mode::Forklift, n);
    ShowVehicleSelection(VehicleType::Forklift, ForkLiftlvlslctn);
    buttonsound();
}

void MenuScript::LoaderLevel(int n) {
    WriteLaunchKeys(Mode::Loader, n);
    ShowVehicleSelection(VehicleType::Loader, Loaderlvlslctn);
    buttonsound();
}

void MenuScript::CraneLevel(int n) {
    WriteLaunchKeys(Mode::Crane, n);
    ShowVehicleSelection(VehicleType::Crane, Cranelvlslctn);
    if (GameObject* cam = MainCamera.get())
        if (auto* f = cam->GetComponent<SmoothFollow>()) {
            f->height = 1;
            f->distance = 7;
        }
    buttonsound();
}

void MenuScript::SteeringLoaderModeLevel(int n) {
    WriteLaunchKeys(Mode::SteerLoader, n);
    ShowVehicleSelection(VehicleType::Loader, SteeringLoaderModelvlslctn);
    buttonsound();
}

void MenuScript::SteeringExcavatorModeLevel(int n) {
    WriteLaunchKeys(Mode::SteerExcavator, n);
    ShowVehicleSelection(VehicleType::Excavator, SteeringExcavatorModelvlslctn);
    buttonsound();
}

void MenuScript::ConstructionModeLevel(int n) {
    WriteLaunchKeys(Mode::HouseConstruction, n);
    PlayerPrefs::SetInt(k::ConstrcutionLevels, 1);
    ShowCustomizationPanel(excavatorcustomization);
    EnableCamera(true, true);
    buttonsound();
}

void MenuScript::RoadConstructionModeLevel(int n) {
    WriteLaunchKeys(Mode::RoadConstruction, n);
    PlayerPrefs::SetInt(k::ConstrcutionLevels, 0);
    ShowCustomizationPanel({});
    EnableCamera(true, true);
    buttonsound();
}

void MenuScript::StuntModeLevel(int n) {
    WriteLaunchKeys(Mode::Stunt, n);
    PlayerPrefs::SetInt(k::ConstrcutionLevels, 0);
    PlayerPrefs::SetInt(k::roadconstructionlevelstart, 0);
    ShowCustomizationPanel({});
    EnableCamera(true, true);
    buttonsound();
}

void MenuScript::SteerMode_s_FirstLevel() {
    PlayerPrefs::SetInt(k::FirstLevelOfSteerModes, 1);
    PlayerPrefs::SetInt(k::FirstLevelOf_OlderModes, 0);
}

void MenuScript::OldButtonMode_s_FirstLevel() {
    PlayerPrefs::SetInt(k::FirstLevelOf_OlderModes, 1);
}

// ---- launches -----------------------------------------------------------------------------------

void MenuScript::PlayBtn() {
    Show(LoadingScrn);
    ShowLoadingBanner();
    ApplyChosenTexture();
    PlayerPrefs::SetInt(k::CustomizationtutPanel, 0);
    Invoke(&MenuScript::LateLoadScene, 5.0f);
    buttonsound();
    StartCoroutine(Load());
}

Coroutine MenuScript::Load() {
    Handheld::SetActivityIndicatorStyle(kSmallBusyIndicator);
    Handheld::StartActivityIndicator();
    co_await NextFrame();
}

void MenuScript::LateLoadScene() {
    HideLoadingBanner();
    SceneManager::LoadScene(scenes::kGameplay);
}

void MenuScript::FreeRoamMode() {
    PlayerPrefs::SetInt(k::FreeRoamMode, 1);
    Hide(modeslctn);
    Analytics::LogEvent("FreeRoamMode");
    FreeRoamModeStart();
    buttonsound();
}

void MenuScript::FreeRoamModeStart() {
    if (PlayerPrefs::GetInt(k::QuailitySetting) != 1) ShowLoadingBanner();
    PlayerPrefs::SetInt(k::Stunt, 0);
    PlayerPrefs::SetInt(k::excvatorlevelstart, 0);
    for (Mode m : SharedSceneModes())
        if (m != Mode::FreeRoam) PlayerPrefs::SetInt(ModeOf(m).selectionFlag, 0);
    Show(LoadingScrn);
    Invoke(&MenuScript::LateLoadScene, 5.0f);
    StartCoroutine(Load());
    buttonsound();
}

void MenuScript::LevelSelectionBack() {
    PlayerPrefs::SetInt(k::FreeRoamModeBack, 2);
    FreeRoamMode();
    buttonsound();
}

void MenuScript::CraneLicenseLevel(int n) {
    Show(LoadingScrn);
    ShowLoadingBanner();
    PlayerPrefs::SetInt(k::CraneLicenseLevel, n);
    Invoke(&MenuScript::CraneLicense, 2.0f);
}

void MenuScript::DrivingSchoolLevel(int n) {
    Show(LoadingScrn);
    ShowLoadingBanner();
    PlayerPrefs::SetInt(k::DrivingLevel, n);
    Invoke(&MenuScript::DrivingSchool, 2.0f);
}

void MenuScript::PuzzleModeLevel(int n) {
    Show(LoadingScrn);
    ShowLoadingBanner();
    PlayerPrefs::SetInt(k::PuzzleLevelSelected, n);
    Invoke(&MenuScript::PuzzleMode, 2.0f);
}

void MenuScript::CraneLicense() {
    HideLoadingBanner();
    SceneManager::LoadScene(scenes::CraneLicenseMode);
}

void MenuScript::DrivingSchool() {
    HideLoadingBanner();
    SceneManager::LoadScene(scenes::mode10DrivingSchool);
}

void MenuScript::PuzzleMode() {
    HideLoadingBanner();
    SceneManager::LoadScene(scenes::PuzzleMode);
}

// ---- mission hand-over --------------------------------------------------------------------------

void MenuScript::ServeMission() {
    const std::string mission = PlayerPrefs::GetString(k::Mission, k::FreeRoam);
    const int level = PlayerPrefs::GetInt(k::MissionNum);
    if (level == 0 || mission == k::FreeRoam) return;
    if (const MissionInfo* m = FindMission(mission)) {
        switch (m->mode) {
            case Mode::ManualExcavator:
                SelectExcavator = 1;
                // Back from its vehicle selection returns to the manual list, not the auto one.
                manualexvtrlvlslctn = 1;
                manualexcavatorLevel(level);
                break;
            case Mode::Loader:
                SelectLoader = 1;
                LoaderLevel(level);
                break;
            case Mode::Forklift:
                SelectForklift = 1;
                ForkliftLevel(level);
                break;
            case Mode::AutoExcavator:
                SelectExcavator = 1;
                excavatorLevel(level);
                break;
            case Mode::Crane:
                SelectCrane = 1;
                CraneLevel(level);
                break;
            default:
                break;
        }
    }
    PlayerPrefs::SetInt(k::MissionNum, 0);
}

// ---- vehicle carousel ---------------------------------------------------------------------------

MenuScript::SceneObjects* MenuScript::ChosenCarousel() {
    // After the four types, the steering modes too: their vehicle selection has the same arrows.
    if (SelectExcavator) return &Excavatorslctn;
    if (SelectForklift) return &Forkliftslctn;
    if (SelectLoader) return &loaderslctn;
    if (SelectCrane) return &Craneslctn;
    if (SelectSteerLoader) return &loaderslctn;
    if (SelectSteerExcavator) return &Excavatorslctn;
    return nullptr;
}

void MenuScript::Nextvehicle() {
    if (SceneObjects* c = ChosenCarousel()) {
        lastvehicle = static_cast<int>(c->size()) - 1;
        SetVehicleShown(*c, vehiclecounter, false);
        if (vehiclecounter < lastvehicle) ++vehiclecounter;
        SetVehicleShown(*c, vehiclecounter, true);
    }
    buttonsound();
}

void MenuScript::Previousvehicle() {
    if (SceneObjects* c = ChosenCarousel()) {
        SetVehicleShown(*c, vehiclecounter, false);
        if (vehiclecounter > 0) {
            --vehiclecounter;
            if (c == &Excavatorslctn && SelectExcavator) Show(SelectVehicle);
        }
        SetVehicleShown(*c, vehiclecounter, true);
    }
    buttonsound();
}

std::pair<MenuScript::SceneObjects*, MenuScript::SceneObject> MenuScript::ChosenCarouselAndList() {
    if (SelectExcavator)
        return {&Excavatorslctn, manualexvtrlvlslctn ? Manulexcvatlvlslctn : Autoexcvatlvlslctn};
    if (SelectForklift) return {&Forkliftslctn, ForkLiftlvlslctn};
    if (SelectLoader) return {&loaderslctn, Loaderlvlslctn};
    if (SelectCrane) return {&Craneslctn, Cranelvlslctn};
    if (SelectSteerLoader) return {&loaderslctn, SteeringLoaderModelvlslctn};
    if (SelectSteerExcavator) return {&Excavatorslctn, SteeringExcavatorModelvlslctn};
    if (SelectConstruction) return {&loaderslctn, ConstructionLevelSelection};
    return {nullptr, {}};
}

void MenuScript::VehicleSlctnBack() {
    Hide(SelectVehicle);
    if (GameObject* cam = MainCamera.get())
        if (auto* f = cam->GetComponent<SmoothFollow>()) f->SetEnabled(false);
    for (const SceneObject* l : {&ExcavatorText, &ForkliftText, &Loadertxt, &CraneText}) Hide(*l);
    Hide(Backbtn);

    auto [carousel, list] = ChosenCarouselAndList();
    ApplyChosenTexture();
    if (carousel) {
        Show(list);
        for (int i = 0; i <= lastvehicle; ++i) SetVehicleShown(*carousel, i, false);
    }
    vehiclecounter = 0;
    lastvehicle = 0;
    buttonsound();
}

// ---- daily reward -------------------------------------------------------------------------------

void MenuScript::RewadDay(int day) {
    // Coins of each day; the colour days grant through the colour shop.
    constexpr int kDayCoins[] = {1500, 0, 0, 4100, 0, 6200, 7500};
    if (day < 0 || day > 6) {
        Log().warn("menu: no daily reward for day index {}", day);
        return;
    }
    FreeCoinsUI* ui = FCU.get();
    if (ui) ui->HideCountdowns();
    if (kDayCoins[day] > 0) {
        const int coins = PlayerPrefs::GetInt(k::totalcoins) + kDayCoins[day];
        PlayerPrefs::SetInt(k::totalcoins, coins);
        SetText(Coinstxt, std::to_string(coins));
        if (ui) engine::SetEnabled(ui->CoinsCountUp, true);
    } else if (vehiclecustomization* shop = Vcustomizationscript.get()) {
        if (day == 1) shop->rewardDay2();
        if (day == 2) shop->rewardDay3();
        if (day == 4) shop->rewardDay5();
    }
    if (ui) {
        ui->GetFreeCoinsRewards();
        if (day < 6) ui->ShowCountdown(day + 1);
    }
    PlayerPrefs::SetInt(k::RewardDay, day + 1);
    if (ui) {
        ui->ShowCollected(day);
        Hide(ui->NotificatoionVec);
    }
}

// ---- customization ------------------------------------------------------------------------------

void MenuScript::HideBuyButtons() {
    if (vehiclecustomization* shop = Vcustomizationscript.get())
        for (auto t :
             {vehiclecustomization::VehicleType::Excavator, vehiclecustomization::VehicleType::Forklift,
              vehiclecustomization::VehicleType::Loader, vehiclecustomization::VehicleType::Crane})
            Hide(shop->BuyButton(t));
}

void MenuScript::CustomizationPanel() {
    Show(SelectVehicle);
    Hide(Mainmenu);
    Hide(Playbtn);
    Show(BackbtnCustomization);
    SetVehicleShown(Excavatorslctn, vehiclecounter, true);
    for (VehicleType t : {VehicleType::Forklift, VehicleType::Loader, VehicleType::Crane})
        SetVehicleShown(Carousel(t), vehiclecounter, false);
    ShowCustomizationPanel(excavatorcustomization);
    Show(ExcavatorText);
    for (const SceneObject* l : {&ForkliftText, &Loadertxt, &CraneText}) Hide(*l);
    HideBuyButtons();
    EnableCamera(true, true);
    Show(CustomizationVehiclePanel);
    buttonsound();
    Customize = 1;
    Invoke(&MenuScript::customizeNotification, 0.0f);
}

void MenuScript::customizeNotification() {
    vehiclecustomization* shop = Vcustomizationscript.get();
    if (!shop) return;
    const int notice = PlayerPrefs::GetInt(k::DailyReward);
    if (notice < 0 || notice > 3) return;
    for (auto t : {vehiclecustomization::VehicleType::Excavator, vehiclecustomization::VehicleType::Forklift,
                   vehiclecustomization::VehicleType::Loader, vehiclecustomization::VehicleType::Crane})
        SetActive(shop->NoticeSign(t), notice != 0);
}

void MenuScript::ShowCustomizationTab(VehicleType type) {
    const VehicleType all[] = {VehicleType::Excavator, VehicleType::Forklift, VehicleType::Loader,
                               VehicleType::Crane};
    const SceneObject* panels[] = {&excavatorcustomization, &forkliftcustomization, &loadercustomization,
                                   &cranecustomization};
    const SceneObject* labels[] = {&ExcavatorText, &ForkliftText, &Loadertxt, &CraneText};
    for (VehicleType t : all) {
        SetVehicleShown(Carousel(t), vehiclecounter, t == type);
        SetActive(*labels[static_cast<int>(t)], t == type);
    }
    ShowCustomizationPanel(*panels[static_cast<int>(type)]);
    HideBuyButtons();

    if (PlayerPrefs::GetInt(k::CustomizationtutPanel) == 1) {
        for (const SceneObject* o : {&Lifterhand, &LoaderHand, &Cranhand, &ExcDialogue, &LifterDialogue,
                                     &CraneDialogue, &LoaderDialogue})
            Hide(*o);
        if (type == VehicleType::Excavator) {
            Show(buyExcTexturehand);
            Invoke(&MenuScript::customTutOff, 4.0f);
        }
        if (type == VehicleType::Forklift) return;
    }
    const int notice = PlayerPrefs::GetInt(k::DailyReward);
    if (notice < 1 || notice > 3) return;
    if (vehiclecustomization* shop = Vcustomizationscript.get()) {
        const auto shopType = static_cast<vehiclecustomization::VehicleType>(static_cast<int>(type));
        Hide(shop->NoticeSign(shopType));
        Show(SceneObject(At(shop->Highlights(shopType), notice - 1)));
    }
}

void MenuScript::ExcavatorCustomization() {
    ShowCustomizationTab(VehicleType::Excavator);
}
void MenuScript::ForkliftCustomization() {
    ShowCustomizationTab(VehicleType::Forklift);
}
void MenuScript::LoaderCustomization() {
    ShowCustomizationTab(VehicleType::Loader);
}
void MenuScript::CraneCustomization() {
    ShowCustomizationTab(VehicleType::Crane);
}

void MenuScript::BackbtnfromCustomization() {
    Hide(SelectVehicle);
    Hide(CustomizationVehiclePanel);
    Show(Mainmenu);
    HideBuyButtons();
    if (GameObject* cam = MainCamera.get())
        if (auto* f = cam->GetComponent<SmoothFollow>()) f->SetEnabled(false);
    for (const SceneObject* l : {&ExcavatorText, &ForkliftText, &Loadertxt, &CraneText}) Hide(*l);
    for (VehicleType t :
         {VehicleType::Excavator, VehicleType::Forklift, VehicleType::Loader, VehicleType::Crane})
        SetVehicleShown(Carousel(t), vehiclecounter, false);

    auto [carousel, list] = ChosenCarouselAndList();
    // Previews end here: every type shows its stored paint again.
    if (vehiclecustomization* shop = Vcustomizationscript.get()) shop->ApplyStoredTextures();
    if (carousel) {
        Show(list);
        for (int i = 0; i <= lastvehicle; ++i) SetVehicleShown(*carousel, i, false);
    }
    PlayerPrefs::SetInt(k::DailyReward, 0);
    vehiclecounter = 0;
    lastvehicle = 0;
    buttonsound();
    Hide(BackbtnCustomization);
}

void MenuScript::ApplyChosenTexture() {
    vehiclecustomization* shop = Vcustomizationscript.get();
    if (!shop) return;
    if (SelectExcavator)
        shop->checkexvtrtex();
    else if (SelectForklift)
        shop->checkforklifttex();
    else if (SelectLoader)
        shop->checkloadertex();
    else if (SelectCrane)
        shop->checkcranetex();
    else if (SelectSteerLoader)
        shop->checkloadertex();
    else if (SelectSteerExcavator)
        shop->checkexvtrtex();
    else if (SelectConstruction)
        shop->checkloadertex();
}

void MenuScript::checktexturefrom_menu() {
    // A preview may have painted any type, also with no mode chosen (the screen opened from the
    // main menu), so every type gets its stored paint back, not only the chosen mode's.
    if (vehiclecustomization* shop = Vcustomizationscript.get()) shop->ApplyStoredTextures();
}

}  // namespace game
