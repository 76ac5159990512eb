// Choosing a level and launching it: the launch keys, the vehicle selection, the scene loads
// and the mission hand-over.
#include "game/menu/MenuScript.h"

#include "game/core/Keys.h"
#include "game/core/Scenes.h"
#include "game/menu/MenuCameraRotate.h"
#include "game/menu/parts/MenuParts.h"

namespace game {

using namespace engine;
namespace k = keys;
using namespace menu_parts;

// ---- level operations ---------------------------------------------------------------------------

void MenuScript::WriteLaunchKeys(Mode mode, int n) {
    const ModeInfo& info = ModeOf(mode);
    // A mode with an empty launch event name is launched without logging.
    if (!info.events.launch.empty())
        Analytics::LogEvent(LevelEvent(info.events.launch, n, info.events.launchSuffix));
    // The gameplay scene is loaded without arguments, so these keys carry the choice. Launching
    // loader level 4 stores 4 under the loader's start key, sets the other shared-scene modes'
    // flags to 0 and drops their served free-roam entries. The loader's own entry survives, so
    // Awake can return to its list.
    PlayerPrefs::SetInt(info.levelStartKey, n);
    WriteSelectionFlags(mode);
    ForgetFreeRoamEntriesBut(mode);
}

// Any vehicle without its own case counts as an excavator, so a new one would use the excavator's
// carousel and panel until it gets a case.
MenuScript::VehicleType MenuScript::TypeOf(Vehicle v) {
    switch (v) {
        case Vehicle::Forklift:
            return VehicleType::Forklift;
        case Vehicle::Loader:
            return VehicleType::Loader;
        case Vehicle::Crane:
            return VehicleType::Crane;
        default:
            return VehicleType::Excavator;
    }
}

MenuScript::SceneObjects& MenuScript::Carousel(VehicleType type) {
    switch (type) {
        case VehicleType::Excavator:
            return Excavatorslctn;
        case VehicleType::Forklift:
            return Forkliftslctn;
        case VehicleType::Loader:
            return loaderslctn;
        // The crane leaves the switch and shares the final return, which gives the function a
        // result on every path.
        case VehicleType::Crane:
            break;
    }
    return Craneslctn;
}

// An index outside the carousel, or an empty slot, does nothing, because At returns null for it.
void MenuScript::SetVehicleShown(SceneObjects& carousel, int index, bool shown) {
    if (GameObject* v = At(carousel, index)) v->SetActive(shown);
}

// Shows the given panel and hides the other three. An empty reference hides all four, and the null
// test matters there: without it, an unassigned panel would match the empty argument.
void MenuScript::ShowCustomizationPanel(const SceneObject& panel) {
    for (const SceneObject* p :
         {&excavatorcustomization, &forkliftcustomization, &loadercustomization, &cranecustomization})
        SetActive(*p, p->get() && p->get() == panel.get());
}

// False means "leave as it is", not "switch off": this method only ever enables the two
// behaviours.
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
    // Both arrays must follow the order of VehicleType, since the enum value is the index. Loader
    // is 2, which picks loadercustomization and Loadertxt.
    const SceneObject* panels[] = {&excavatorcustomization, &forkliftcustomization, &loadercustomization,
                                   &cranecustomization};
    const SceneObject* labels[] = {&ExcavatorText, &ForkliftText, &Loadertxt, &CraneText};
    ShowCustomizationPanel(*panels[static_cast<int>(type)]);
    Show(*labels[static_cast<int>(type)]);
    // Uses the current vehiclecounter without resetting it, so the carousel opens at whatever
    // index was last set.
    SetVehicleShown(Carousel(type), vehiclecounter, true);
    Show(SelectVehicle);
    Show(Backbtn);
    Show(Playbtn);
    Hide(levelList);
    EnableCamera(true, true);
}

void MenuScript::ChooseLevel(Mode mode, int n) {
    WriteLaunchKeys(mode, n);
    // A mode without a level list gets its launch keys but no vehicle selection.
    if (SceneObject* list = LevelListOf(mode)) ShowVehicleSelection(TypeOf(ModeOf(mode).vehicle), *list);
}

void MenuScript::excavatorLevel(int n) {
    ChooseLevel(Mode::AutoExcavator, n);
    buttonsound();
}

void MenuScript::manualexcavatorLevel(int n) {
    ChooseLevel(Mode::ManualExcavator, n);
    buttonsound();
}

void MenuScript::ForkliftLevel(int n) {
    ChooseLevel(Mode::Forklift, n);
    buttonsound();
}

void MenuScript::LoaderLevel(int n) {
    ChooseLevel(Mode::Loader, n);
    buttonsound();
}

void MenuScript::CraneLevel(int n) {
    ChooseLevel(Mode::Crane, n);
    if (GameObject* cam = MainCamera.get())
        if (auto* f = cam->GetComponent<SmoothFollow>()) {
            // Set after ChooseLevel has enabled the follow behaviour. The other level methods do
            // not write height or distance, so these values are particular to choosing a crane
            // level.
            f->height = 1;
            f->distance = 7;
        }
    buttonsound();
}

void MenuScript::SteeringLoaderModeLevel(int n) {
    ChooseLevel(Mode::SteerLoader, n);
    buttonsound();
}

void MenuScript::SteeringExcavatorModeLevel(int n) {
    ChooseLevel(Mode::SteerExcavator, n);
    buttonsound();
}

void MenuScript::ConstructionModeLevel(int n) {
    // Writes the keys directly instead of using ChooseLevel, so no vehicle selection opens. It is
    // also the one level method that sets ConstrcutionLevels to 1; road construction and stunt set
    // it back to 0.
    WriteLaunchKeys(Mode::HouseConstruction, n);
    PlayerPrefs::SetInt(k::ConstrcutionLevels, 1);
    ShowCustomizationPanel(excavatorcustomization);
    EnableCamera(true, true);
    buttonsound();
}

void MenuScript::RoadConstructionModeLevel(int n) {
    WriteLaunchKeys(Mode::RoadConstruction, n);
    PlayerPrefs::SetInt(k::ConstrcutionLevels, 0);
    // The empty reference hides all four customization panels.
    ShowCustomizationPanel({});
    EnableCamera(true, true);
    buttonsound();
}

void MenuScript::StuntModeLevel(int n) {
    WriteLaunchKeys(Mode::Stunt, n);
    PlayerPrefs::SetInt(k::ConstrcutionLevels, 0);
    // Keeps a road construction value from an earlier choice from staying in the store beside the
    // stunt level.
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
    // Expects the launch keys to be written already by a level method. The loading screen goes up
    // at once, while the scene change waits five seconds in LateLoadScene.
    Show(LoadingScrn);
    ShowLoadingBanner();
    ApplyChosenTexture();
    PlayerPrefs::SetInt(k::CustomizationtutPanel, 0);
    Invoke(&MenuScript::LateLoadScene, 5.0f);
    buttonsound();
    StartCoroutine(Load());
}

// Starts the busy indicator and ends after one frame; it loads nothing itself. The indicator is
// stopped by Start when the menu next opens.
Coroutine MenuScript::Load() {
    Handheld::SetActivityIndicatorStyle(kSmallBusyIndicator);
    Handheld::StartActivityIndicator();
    co_await NextFrame();
}

// Serves both levels and free roam, because they share one scene. What is played depends on the
// stored keys, which must be written before this fires.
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
    // Clears the other modes' flags so no level mode stays selected beside free roam. FreeRoam is
    // skipped, so its own flag keeps the value it had on entry.
    for (Mode m : SharedSceneModes())
        if (m != Mode::FreeRoam) PlayerPrefs::SetInt(ModeOf(m).selectionFlag, 0);
    Show(LoadingScrn);
    Invoke(&MenuScript::LateLoadScene, 5.0f);
    StartCoroutine(Load());
    buttonsound();
}

// Goes back into free roam through the full launch, loading screen and wait included, with the 2
// stored first to mark the return.
void MenuScript::LevelSelectionBack() {
    PlayerPrefs::SetInt(k::FreeRoamModeBack, 2);
    FreeRoamMode();
    buttonsound();
}

void MenuScript::CraneLicenseLevel(int n) {
    Show(LoadingScrn);
    ShowLoadingBanner();
    // The delayed call takes no argument, so the level number goes through the store. This mode
    // has its own scene and waits two seconds instead of five.
    PlayerPrefs::SetInt(k::CraneLicenseLevel, n);
    Invoke(&MenuScript::CraneLicense, 2.0f);
}

void MenuScript::DrivingSchoolLevel(int n) {
    Show(LoadingScrn);
    ShowLoadingBanner();
    // Start of the menu sets this key back to 0, so the choice lasts until the menu next opens.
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
    // Level 0 means that no mission is waiting, and a missing mission name reads as free roam.
    // Both leave the menu as it is.
    if (level == 0 || mission == k::FreeRoam) return;
    if (const MissionInfo* m = FindMission(mission)) {
        switch (m->mode) {
            case Mode::ManualExcavator:
                // No list button was pressed, so the chosen-mode field that a button would lead to
                // is set here before the level is chosen.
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
    // Clears the number so the mission is served once. This also happens when the name is unknown
    // or its mode has no case above.
    PlayerPrefs::SetInt(k::MissionNum, 0);
}

}  // namespace game
