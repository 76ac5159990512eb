// The mode list: locks and unlocks, the mode buttons and the rewarded unlock requests.
#include "game/menu/MenuScript.h"

#include "game/ads/AdsCallerManager.h"
#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Scenes.h"
#include "game/menu/parts/MenuParts.h"

namespace game {

using namespace engine;
namespace k = keys;
using namespace menu_parts;

// Each loop corrects just the modes whose state differs from how the scene starts and leaves the
// others untouched. The first loop can only close a mode and the second can only open one, so
// calling this again after free roam or road construction was unlocked does not re-enable its
// button. A new mode belongs in the first list if its scene button starts pressable, and in the
// second if it starts locked.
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
        // Button and overlay are handled apart, so an unset button reference still gets its lock
        // shown.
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

// Turns stored level counts into open level buttons, then runs the unlock rules and shows the
// modes they opened. Its own loops only hide locks and enable buttons, so a lower stored count
// does not bring a lock back.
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
        // Starts at 1, so entry 0 keeps its scene state. With ten entries, a count of 3 hides 1 to
        // 3, while a count of 25 is cut to 9 and hides 1 to 9. An empty list gives -1 and the loop
        // does not run; the size is cast to int before the subtraction, because an unsigned 0 - 1
        // would wrap to a huge number.
        for (int i = 1; i <= played; ++i) Hide(SceneObject(At(*locks, i)));
    }
    // The progress unlocks live in one place; the menu only shows what they opened.
    ApplyMenuUnlockRules();
    // Has to follow ApplyMenuUnlockRules, or a mode opened by it would still look locked after
    // this call. Forklift is not in this list; ApplyModeLocks lifts its lock.
    for (const auto& [mode, overlay, button] :
         {std::tuple{Mode::ManualExcavator, &ManualExvtrModelock, &ManualExcbtn},
          std::tuple{Mode::Crane, &CraneModelock, &CraneModebtn},
          std::tuple{Mode::Loader, &LoaderModelock, &LoaderModebtn}}) {
        if (!IsModeOpen(mode)) continue;
        Hide(*overlay);
        if (Button* b = button->get()) b->SetInteractable(true);
    }
}

// ---- mode buttons -------------------------------------------------------------------------------

// The menu's reflected fields of each mode with a level list: its chosen-mode flag and its list.
MenuScript::ModeFields MenuScript::FieldsOf(Mode mode) {
    using M = MenuScript;
    // clang-format off
    switch (mode) {
        case Mode::AutoExcavator:     return {&M::SelectExcavator, &M::Autoexcvatlvlslctn};
        // Shares its flag with the automatic excavator; manualexvtrlvlslctn tells the two apart in
        // ChosenMode.
        case Mode::ManualExcavator:   return {&M::SelectExcavator, &M::Manulexcvatlvlslctn};
        case Mode::Forklift:          return {&M::SelectForklift, &M::ForkLiftlvlslctn};
        case Mode::Loader:            return {&M::SelectLoader, &M::Loaderlvlslctn};
        case Mode::Crane:             return {&M::SelectCrane, &M::Cranelvlslctn};
        case Mode::SteerLoader:       return {&M::SelectSteerLoader, &M::SteeringLoaderModelvlslctn};
        case Mode::SteerExcavator:    return {&M::SelectSteerExcavator, &M::SteeringExcavatorModelvlslctn};
        case Mode::HouseConstruction: return {&M::SelectConstruction, &M::ConstructionLevelSelection};
        case Mode::RoadConstruction:  return {&M::SelectRoadConstruction, &M::RoadConstructionLevelSelection};
        case Mode::Stunt:             return {&M::SelectStunt, &M::StuntSelection};
        // These four get null member pointers for both flag and list, so callers must test the
        // result before using it.
        case Mode::FreeRoam:
        case Mode::DrivingSchool:
        case Mode::CraneLicence:
        case Mode::Puzzle:            break;
    }
    // clang-format on
    return {};
}

int MenuScript::*MenuScript::SelectFieldOf(Mode mode) {
    return FieldsOf(mode).chosen;
}

// The result points into this menu object and is valid only as long as the menu is. It is null for
// a mode without a level list.
MenuScript::SceneObject* MenuScript::LevelListOf(Mode mode) {
    SceneObject MenuScript::*list = FieldsOf(mode).levelList;
    return list ? &(this->*list) : nullptr;
}

// Derives the mode from the flags the mode buttons set, and gives nullopt when none is set. The
// excavator flag stands for two modes: with SelectExcavator 1 and manualexvtrlvlslctn 0 the answer
// is AutoExcavator, with both 1 it is ManualExcavator.
std::optional<Mode> MenuScript::ChosenMode() const {
    // Tested in this order: a mode left by its list's back button is cleared when the next opens.
    if (SelectExcavator) return manualexvtrlvlslctn ? Mode::ManualExcavator : Mode::AutoExcavator;
    // Each mode in this list needs a flag in FieldsOf, because the member pointer is used without
    // a null test. Adding Puzzle here, for instance, would dereference a null member pointer.
    for (Mode m : {Mode::Forklift, Mode::Loader, Mode::Crane, Mode::SteerLoader, Mode::SteerExcavator,
                   Mode::HouseConstruction, Mode::RoadConstruction, Mode::Stunt})
        if (this->*SelectFieldOf(m)) return m;
    return std::nullopt;
}

// Call it before setting the new mode's flag, since it zeroes all nine. It leaves
// manualexvtrlvlslctn alone: ChosenMode reads that only under SelectExcavator, and ExcavatorMode
// writes the two together.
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

// An argument of 1 asks for the manual list, any other number for the automatic one. Only the
// manual list depends on a lock.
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
        // Undoes the Hide above, so a locked manual mode leaves the player on the mode list.
        Show(modeslctn);
        Hide(Manulexcvatlvlslctn);
    }
    buttonsound();
}

// Common path of the forklift, loader and crane buttons. A locked mode returns before anything
// changes, so the earlier choice survives and no click is heard.
void MenuScript::OpenLockableMode(Mode mode) {
    if (!IsModeOpen(mode)) return;
    PlayerPrefs::SetInt(k::FirstLevelOfSteerModes, 0);
    ClearChosenModes();
    // Flag and list are looked up and tested separately, since FieldsOf has neither for some
    // modes.
    if (int MenuScript::*chosen = SelectFieldOf(mode)) this->*chosen = 1;
    if (SceneObject* list = LevelListOf(mode)) OpenLevelList(*list);
    buttonsound();
}

void MenuScript::ForkliftMode() {
    OpenLockableMode(Mode::Forklift);
}

void MenuScript::LoaderMode() {
    OpenLockableMode(Mode::Loader);
}

void MenuScript::CraneMode() {
    OpenLockableMode(Mode::Crane);
}

void MenuScript::ConstructionMode() {
    PlayerPrefs::SetInt(k::FirstLevelOfSteerModes, 0);
    ClearChosenModes();
    OpenLevelList(ConstructionLevelSelection);
    SelectConstruction = 1;
    buttonsound();
}

// There is no lock test here, unlike in OpenLockableMode: ApplyModeLocks makes this mode's button
// unpressable while the mode is closed.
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

// CheckIfSteerModesInMainMenu picks which of the two back buttons shows, and the opposite tests
// keep them from showing together. The steering excavator handler follows the same rule.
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

// Has to run before a steering mode is opened, since both steering handlers read the flag at that
// moment. ModeSelectionBack sets it to 0 again.
void MenuScript::SteerModesINMainModesMenu() {
    CheckIfSteerModesInMainMenu = 1;
}

// ---- locked modes and rewarded requests ---------------------------------------------------------

Coroutine MenuScript::ShowInstructionPanel(SceneObject panel) {
    // The panel is a by-value parameter, so the coroutine keeps its own handle across the wait and
    // does not lean on the caller's argument.
    Show(panel);
    co_await WaitForSeconds(3.0f);
    Hide(panel);
}

// This and the next five handlers differ only in the panel. Each one starts a coroutine, so the
// click does not block and the panel closes itself after three seconds.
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

// The request is stored before the advert is asked for, so the number is already in place when a
// reward arrives.
void MenuScript::LevelUnlockReward(int request) {
    PlayerPrefs::SetInt(k::LevelUnlockRequest, request);
    CallOn(FindActive<AdsCallerManager>(), &AdsCallerManager::RewardedAdShowMultiple, "menu");
}

// The argument is ignored: what is granted comes from the stored request, which LevelUnlockReward
// writes. CallingReward_colorPurchase raises the same flag for a paint colour.
void MenuScript::ModeUnlockOn_reward(int) {
    // The advert manager serves the request on its next frame and grants "LevelUnlockRequest".
    PlayerPrefs::SetInt(k::RewardAdCallDB, 1);
}

}  // namespace game
