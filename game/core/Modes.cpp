/*
 * Holds the fixed tables of modes and free-roam missions, and answers questions about them by
 * joining a table row with the player's stored settings. The tables are constant, so all changing
 * state lives in PlayerPrefs: selection flags, level-start keys and entry keys are only read here,
 * while levels-played keys, unlock flags and the coin total are also written. Progress feeds
 * unlocking: ApplyProgressRule raises a levels-played key, a later ApplyMenuUnlockRules compares
 * that key with the thresholds in the rows, and IsModeOpen reads the flags it sets.
 */
#include "game/core/Modes.h"

#include <array>

#include "engine/prefs/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;
namespace k = keys;

namespace {

// Each layout string is the name of a method on the hole manager and is looked up as text, so a
// misspelt one still compiles and fails only when it is called. Several levels may share a layout,
// as 6 and 9 do here.
constexpr HoleLayout kAutoExcavatorHoles[] = {
    {6, "Dlevel6holes_Set_call"}, {9, "Dlevel6holes_Set_call"}, {12, "Dlevel12holes_Set_call"}};
// The number inside a layout name is not the level it serves: level 4 uses MElevel3holes_Set_call
// and level 8 uses Dlevel6holes_Set_call. Only the first field decides.
constexpr HoleLayout kManualExcavatorHoles[] = {
    {4, "MElevel3holes_Set_call"}, {5, "MElevel4holes_Set_call"},   {8, "Dlevel6holes_Set_call"},
    {9, "Dlevel6holes_Set_call"},  {12, "MElevel11holes_Set_call"}, {13, "MElevel12holes_Set_call"}};
constexpr HoleLayout kLoaderHoles[] = {{4, "LDlevel3holes_Set_call"},   {5, "LDlevel4holes_Set_call"},
                                       {8, "LDlevel7_8holes_Set_call"}, {9, "LDlevel7_8holes_Set_call"},
                                       {12, "LDlevel11holes_Set_call"}, {13, "LDlevel12holes_Set_call"}};
// Rows need no sorting, since HoleLayoutOf scans for an equal level; 16 stands before 12 here. A
// level should appear once, because the first match wins. Layouts are shared between modes too:
// level 12 uses the one the manual excavator has at level 13.
constexpr HoleLayout kSteerLoaderHoles[] = {
    {6, "LDlevel3holes_Set_call"},    {7, "LDlevel4holes_Set_call"},    {10, "LDlevel7_8holes_Set_call"},
    {11, "LDlevel7_8holes_Set_call"}, {16, "LDlevel7_8holes_Set_call"}, {12, "MElevel12holes_Set_call"},
    {17, "LDlevel12holes_Set_call"}};
// The same layout can belong to different levels in different modes: MElevel11holes_Set_call is
// level 6 here but level 12 for the manual excavator. A layout is therefore always looked up by
// mode and level together.
constexpr HoleLayout kSteerExcavatorHoles[] = {
    {6, "MElevel11holes_Set_call"},   {7, "level12holes_Set_call"},     {8, "level6holes_Set_call"},
    {9, "level6holes_Set_call"},      {10, "LDlevel7_8holes_Set_call"}, {13, "LDlevel7_8holes_Set_call"},
    {18, "LDlevel7_8holes_Set_call"}, {16, "MElevel4holes_Set_call"},   {17, "MElevel3holes_Set_call"}};
// The fallback for a level that its mode's table does not list. It is a real call to make, unlike
// the empty name returned for modes that set no layout at all.
constexpr std::string_view kNoHoles = "Dwithoutholes_Set_call";

using V = Vehicle;
using E = Environment;
// Marks a mode that makes no hole call. HoleLayoutOf tests for this empty span before it scans, so
// such a mode never reaches the kNoHoles fallback.
constexpr std::span<const HoleLayout> kNone{};

// One row a mode, in the order of the enumeration.
// clang-format off
const std::array<ModeInfo, 14> kModes = {{
    {.mode = Mode::AutoExcavator, .number = 1, .name = "auto excavator",
     .selectionFlag = k::selectexcavator, .levelStartKey = k::excvatorlevelstart, .levelsPlayedKey = k::excavatorlevelsplayed,
     .unlockFlag = "", .freeRoamEntryKey = k::AutoExcavatorModeSt,
     .sceneBuildIndex = 2, .sceneName = "", .levelCount = 15,
     .vehicle = V::Excavator, .environment = E::Yard, .menuVehicle = V::Excavator, .vehicleCarousel = true,
     .holeLayouts = kAutoExcavatorHoles, .unlock = {}, .openedByFreeRoam = false, .reviewCard = true,
     .events = {.launch = "Excavator_Level_", .launchSuffix = "start", .next = "_Next_Excavator_Level_", .fail = "Excavator_",
                .completed = "_CompletedExcavatorLevel_", .firstClearMarker = "FirstAttemptexvtr", .firstClear = "excavator"}},
    {.mode = Mode::ManualExcavator, .number = 2, .name = "manual excavator",
     .selectionFlag = k::selectmanualexcavator, .levelStartKey = k::manualexcvatorlevelstart, .levelsPlayedKey = k::ManualExvtrlevelsplayed,
     .unlockFlag = k::ManualEXC_Unlocked, .freeRoamEntryKey = k::ExcavatorModeSt,
     .sceneBuildIndex = 2, .sceneName = "", .levelCount = 13,
     .vehicle = V::Excavator, .environment = E::Yard, .menuVehicle = V::Excavator, .vehicleCarousel = true,
     .holeLayouts = kManualExcavatorHoles, .unlock = {k::excavatorlevelsplayed, 5}, .openedByFreeRoam = true, .reviewCard = true,
     .events = {.launch = "ManualExcavatorLevel_", .launchSuffix = "start", .next = "_Next_ManualExcavator_Level_", .fail = "Manualexcavator_",
                .completed = "_CompletedManualexcavator_", .firstClearMarker = "FirstAttemptmexvtr", .firstClear = "manualexcavator"}},
    {.mode = Mode::Forklift, .number = 3, .name = "forklift",
     .selectionFlag = k::selectforklift, .levelStartKey = k::forkliftlevelstart, .levelsPlayedKey = k::forkliftlevelsplayed,
     .unlockFlag = k::ForkLift_Unlocked, .freeRoamEntryKey = k::ForkliftModeSt,
     .sceneBuildIndex = 2, .sceneName = "", .levelCount = 17,
     .vehicle = V::Forklift, .environment = E::Yard, .menuVehicle = V::Forklift, .vehicleCarousel = true,
     .holeLayouts = kNone, .unlock = {}, .openedByFreeRoam = false, .reviewCard = true,
     .events = {.launch = "ForkliftLevel_", .launchSuffix = "start", .next = "_Next_Forklift_Level_", .fail = "ForkliftMode_",
                .completed = "_CompletedForkliftLevel_", .firstClearMarker = "FirstAttemptfork", .firstClear = "forklift"}},
    {.mode = Mode::Loader, .number = 4, .name = "loader",
     .selectionFlag = k::selectloader, .levelStartKey = k::loaderlevelstart, .levelsPlayedKey = k::loaderlevelsplayed,
     .unlockFlag = k::Loader_Unlocked, .freeRoamEntryKey = k::LoaderModeSt,
     .sceneBuildIndex = 2, .sceneName = "", .levelCount = 16,
     .vehicle = V::Loader, .environment = E::Yard, .menuVehicle = V::Loader, .vehicleCarousel = true,
     .holeLayouts = kLoaderHoles, .unlock = {k::forkliftlevelsplayed, 5}, .openedByFreeRoam = true, .reviewCard = true,
     .events = {.launch = "LoaderLevel_", .launchSuffix = "start", .next = "_Next_LoaderMode_Level_", .fail = "Loader_",
                .completed = "_CompletedLoaderLevel_", .firstClearMarker = "FirstAttemptload", .firstClear = "loader"}},
    {.mode = Mode::Crane, .number = 5, .name = "crane",
     .selectionFlag = k::selectCrane, .levelStartKey = k::Cranelevelstart, .levelsPlayedKey = k::cranelevelsplayed,
     .unlockFlag = k::Crane_Unlocked, .freeRoamEntryKey = k::CraneModeSt,
     .sceneBuildIndex = 2, .sceneName = "", .levelCount = 9,
     .vehicle = V::Crane, .environment = E::Yard, .menuVehicle = V::Crane, .vehicleCarousel = true,
     .holeLayouts = kNone, .unlock = {k::loaderlevelsplayed, 5}, .openedByFreeRoam = true, .reviewCard = true,
     .events = {.launch = "CraneLevel_", .launchSuffix = "start", .next = "_Next_Crane_Level_", .fail = "CraneMode_",
                .completed = "_CompletedCraneModeLevel_", .firstClearMarker = "FirstAttemptcrane", .firstClear = "crane"}},
    {.mode = Mode::SteerLoader, .number = 6, .name = "steering loader",
     .selectionFlag = k::selectSteerLoader, .levelStartKey = k::Steerloaderlevelstart, .levelsPlayedKey = "",
     .unlockFlag = "", .freeRoamEntryKey = "",
     .sceneBuildIndex = 2, .sceneName = "", .levelCount = 17,
     .vehicle = V::Loader, .environment = E::Yard, .menuVehicle = V::Loader, .vehicleCarousel = true,
     .holeLayouts = kSteerLoaderHoles, .unlock = {}, .openedByFreeRoam = false, .reviewCard = false,
     .events = {.launch = "SteeringLoader_Level", .launchSuffix = "_start", .next = "_Next_Steerloader_Level_", .fail = "steerloader_",
                .completed = "", .firstClearMarker = "", .firstClear = ""}},
    {.mode = Mode::SteerExcavator, .number = 7, .name = "steering excavator",
     .selectionFlag = k::selectSteerExcavator, .levelStartKey = k::Steerexcvatorlevelstart, .levelsPlayedKey = "",
     .unlockFlag = "", .freeRoamEntryKey = "",
     .sceneBuildIndex = 2, .sceneName = "", .levelCount = 18,
     .vehicle = V::Excavator, .environment = E::Yard, .menuVehicle = V::Excavator, .vehicleCarousel = true,
     .holeLayouts = kSteerExcavatorHoles, .unlock = {}, .openedByFreeRoam = false, .reviewCard = false,
     .events = {.launch = "", .launchSuffix = "", .next = "_Next_SteerExcavator_Level_", .fail = "steerExcavator_",
                .completed = "", .firstClearMarker = "", .firstClear = ""}},
    {.mode = Mode::HouseConstruction, .number = 8, .name = "house construction",
     .selectionFlag = k::ConstructionMode, .levelStartKey = k::constructionlevelstart, .levelsPlayedKey = k::Constructoinlevelsplayed,
     .unlockFlag = "", .freeRoamEntryKey = k::HouseConstructionModeSt,
     .sceneBuildIndex = 2, .sceneName = "", .levelCount = 17,
     .vehicle = V::ByLevel, .environment = E::House, .menuVehicle = V::Loader, .vehicleCarousel = false,
     .holeLayouts = kNone, .unlock = {}, .openedByFreeRoam = false, .reviewCard = true,
     .events = {.launch = "HouseConstruction_Level_", .launchSuffix = "_start", .next = "_Next_HouseConstructionMode_Level_", .fail = "Constructionmode_",
                .completed = "_CompletedHouseConstructionLevel_", .firstClearMarker = "FirstAttemptConstructoinmode", .firstClear = "Constructoinmode"}},
    {.mode = Mode::RoadConstruction, .number = 11, .name = "road construction",
     .selectionFlag = k::RoadConstructionMode, .levelStartKey = k::roadconstructionlevelstart, .levelsPlayedKey = k::RoadConstructoinlevelsplayed,
     .unlockFlag = k::RoadConstruction_Unlocked, .freeRoamEntryKey = k::RoadConstructionModeSt,
     .sceneBuildIndex = 2, .sceneName = "", .levelCount = 16,
     .vehicle = V::ByLevel, .environment = E::Road, .menuVehicle = V::None, .vehicleCarousel = false,
     .holeLayouts = kNone, .unlock = {k::Constructoinlevelsplayed, 6}, .openedByFreeRoam = true, .reviewCard = false,
     .events = {.launch = "RoadConstruction_Level_", .launchSuffix = "_start", .next = "_Next_RoadConstuction_Level_", .fail = "",
                .completed = "_CompletedRoadConstructionLevel_", .firstClearMarker = "FirstAttemptRoadConstructoinmode", .firstClear = ""}},
    {.mode = Mode::Stunt, .number = 12, .name = "stunt",
     .selectionFlag = k::Stunt, .levelStartKey = k::Stuntlevelstart, .levelsPlayedKey = k::Stuntlevelsplayed,
     .unlockFlag = "", .freeRoamEntryKey = k::StuntModeSt,
     .sceneBuildIndex = 2, .sceneName = "", .levelCount = 10,
     .vehicle = V::StuntTruck, .environment = E::StuntTrack, .menuVehicle = V::None, .vehicleCarousel = false,
     .holeLayouts = kNone, .unlock = {}, .openedByFreeRoam = false, .reviewCard = false,
     .events = {.launch = "Stunt_Level_", .launchSuffix = "_start", .next = "_Next__Stunt_Level_", .fail = "",
                .completed = "_CompletedStuntmodeLevel_", .firstClearMarker = "", .firstClear = ""}},
    {.mode = Mode::FreeRoam, .number = 9, .name = "free roam",
     .selectionFlag = k::FreeRoamMode, .levelStartKey = "", .levelsPlayedKey = "",
     .unlockFlag = k::FreeRoam_Unlocked, .freeRoamEntryKey = "",
     .sceneBuildIndex = 2, .sceneName = "", .levelCount = 0,
     .vehicle = V::None, .environment = E::FreeRoamWorld, .menuVehicle = V::None, .vehicleCarousel = false,
     .holeLayouts = kNone, .unlock = {k::Constructoinlevelsplayed, 3}, .openedByFreeRoam = false, .reviewCard = false,
     .events = {}},
    {.mode = Mode::DrivingSchool, .number = 10, .name = "driving school",
     .selectionFlag = "", .levelStartKey = k::DrivingLevel, .levelsPlayedKey = k::DrivingLevelPlayed,
     .unlockFlag = "", .freeRoamEntryKey = "",
     .sceneBuildIndex = -1, .sceneName = "mode10DrivingSchool", .levelCount = 7,
     .vehicle = V::Forklift, .environment = E::OwnScene, .menuVehicle = V::None, .vehicleCarousel = false,
     .holeLayouts = kNone, .unlock = {}, .openedByFreeRoam = false, .reviewCard = false,
     .events = {}},
    {.mode = Mode::CraneLicence, .number = 0, .name = "crane licence",
     .selectionFlag = "", .levelStartKey = k::CraneLicenseLevel, .levelsPlayedKey = k::CraneLicenseLevelPlayed,
     .unlockFlag = "", .freeRoamEntryKey = "",
     .sceneBuildIndex = -1, .sceneName = "CraneLicenseMode", .levelCount = 5,
     .vehicle = V::Crane, .environment = E::OwnScene, .menuVehicle = V::None, .vehicleCarousel = false,
     .holeLayouts = kNone, .unlock = {}, .openedByFreeRoam = false, .reviewCard = false,
     .events = {}},
    {.mode = Mode::Puzzle, .number = 0, .name = "puzzle",
     .selectionFlag = "", .levelStartKey = k::PuzzleLevelSelected, .levelsPlayedKey = k::PuzzleLevelUnlocked,
     .unlockFlag = "", .freeRoamEntryKey = "",
     .sceneBuildIndex = -1, .sceneName = "PuzzleMode", .levelCount = 8,
     .vehicle = V::None, .environment = E::OwnScene, .menuVehicle = V::None, .vehicleCarousel = false,
     .holeLayouts = kNone, .unlock = {}, .openedByFreeRoam = false, .reviewCard = false,
     .events = {}},
}};
// clang-format on

constexpr std::array<Mode, 11> kShared = {
    Mode::AutoExcavator, Mode::ManualExcavator, Mode::Forklift,          Mode::Loader,           Mode::Crane,
    Mode::SteerLoader,   Mode::SteerExcavator,  Mode::HouseConstruction, Mode::RoadConstruction, Mode::Stunt,
    Mode::FreeRoam};

// Columns follow MissionInfo: id, mode, level launched, target key, target level, default for an
// absent key, done index. The three missions of a mode cover its levels in adjoining runs, for
// example 1 to 4, 5 to 8 and 9 to 13 for the manual excavator, and the last target equals the
// mode's levelCount. Each default lies below its target, so an absent key never counts as a
// finished mission. The target key must be the levelStartKey of the same mode's row, and done
// indices must stay unique.
constexpr std::array<MissionInfo, 15> kMissions = {{
    {"ExcavatorMode", Mode::ManualExcavator, 1, k::manualexcvatorlevelstart, 4, 1, 0},
    {"LoaderMode", Mode::Loader, 1, k::loaderlevelstart, 5, 1, 1},
    {"ForkliftMode", Mode::Forklift, 2, k::forkliftlevelstart, 6, 2, 2},
    {"AutoExcavator", Mode::AutoExcavator, 1, k::excvatorlevelstart, 5, 1, 3},
    {"CraneMode", Mode::Crane, 1, k::Cranelevelstart, 3, 1, 4},
    {"ManExcL3", Mode::ManualExcavator, 5, k::manualexcvatorlevelstart, 8, 1, 5},
    {"LoadL1", Mode::Loader, 6, k::loaderlevelstart, 11, 1, 6},
    {"ForkL6", Mode::Forklift, 7, k::forkliftlevelstart, 11, 2, 7},
    {"AutoExcL6", Mode::AutoExcavator, 6, k::excvatorlevelstart, 11, 1, 8},
    {"CraneL3", Mode::Crane, 4, k::Cranelevelstart, 6, 1, 9},
    {"ManExcL2", Mode::ManualExcavator, 9, k::manualexcvatorlevelstart, 13, 1, 10},
    {"LoadL2", Mode::Loader, 12, k::loaderlevelstart, 16, 1, 11},
    {"ForkL2", Mode::Forklift, 12, k::forkliftlevelstart, 17, 2, 12},
    {"AutoExcL2", Mode::AutoExcavator, 12, k::excvatorlevelstart, 15, 1, 13},
    {"CraneL2", Mode::Crane, 7, k::Cranelevelstart, 9, 1, 14},
}};

// This order is a priority: FirstEntryKeyHolding stops at the first match. List only modes whose
// row has a freeRoamEntryKey, since the key is read without a check for empty; that is why the two
// steering modes are absent.
constexpr std::array<Mode, 8> kEntryOrder = {
    Mode::AutoExcavator,    Mode::Forklift,          Mode::Loader, Mode::Crane, Mode::ManualExcavator,
    Mode::RoadConstruction, Mode::HouseConstruction, Mode::Stunt};

// Writes only 1, and nothing in these rules writes 0, which is what keeps an opened mode open.
void SetFlag(std::string_view key) {
    PlayerPrefs::SetInt(key, 1);
}
}  // namespace

std::span<const ModeInfo> Modes() {
    return kModes;
}
const ModeInfo& ModeOf(Mode m) {
    // The enumerator's value is the row index and is not range-checked, so the rows of kModes must
    // keep the order of Mode. An enumerator inserted without its row at the same place would shift
    // every later mode onto a wrong row.
    return kModes[static_cast<size_t>(m)];
}
std::optional<Mode> ModeNumbered(int n) {
    // The crane licence and puzzle rows carry number 0 for "no number"; without this test, 0 would
    // match the crane licence.
    if (n <= 0) return std::nullopt;
    for (const ModeInfo& m : kModes)
        if (m.number == n) return m.mode;
    return std::nullopt;
}
// Free roam is the last entry, after the ten modes that have levels in the shared scene.
std::span<const Mode> SharedSceneModes() {
    return kShared;
}
std::span<const MissionInfo> Missions() {
    return kMissions;
}
std::span<const Mode> FreeRoamEntryOrder() {
    return kEntryOrder;
}

// Modes with their own scene have an empty selection flag and so are never reported as selected,
// whatever is stored. Any stored value other than 1 also reads as not selected.
bool IsModeSelected(Mode m) {
    const std::string_view flag = ModeOf(m).selectionFlag;
    return !flag.empty() && PlayerPrefs::GetInt(flag) == 1;
}

// Several flags may be set at once, and the order of kShared settles it: with both the loader and
// the stunt flag at 1, the result is Loader.
std::optional<Mode> ModeFromSelectionKeys() {
    for (Mode m : kShared)
        if (m != Mode::FreeRoam && IsModeSelected(m)) return m;
    // Free roam is tested after the loop so that it loses to any other flagged mode, wherever it
    // stands in kShared. This is the same key as its row's selectionFlag.
    if (PlayerPrefs::GetInt(k::FreeRoamMode) == 1) return Mode::FreeRoam;
    return std::nullopt;
}

// Gives one of three results. For the automatic excavator, level 6 returns Dlevel6holes_Set_call
// and level 7, which is not listed, returns Dwithoutholes_Set_call; for the forklift every level
// returns an empty name, meaning that no call is to be made.
std::string_view HoleLayoutOf(const ModeInfo& mode, int level) {
    if (mode.holeLayouts.empty()) return {};
    for (const HoleLayout& h : mode.holeLayouts)
        if (h.level == level) return h.layout;
    return kNoHoles;
}

// Adds no separator, so any underscore has to be part of the stem or suffix: "Excavator_Level_", 3
// and "start" give "Excavator_Level_3start". An empty stem is not treated specially, so callers
// must test for "no event" themselves.
std::string LevelEvent(std::string_view stem, int level, std::string_view suffix) {
    return std::string(stem) + std::to_string(level) + std::string(suffix);
}

// Compares the id exactly, including case. The pointer refers to the constant table, so it stays
// valid for the whole run and must not be freed.
const MissionInfo* FindMission(std::string_view id) {
    for (const auto& m : kMissions)
        if (m.id == id) return &m;
    return nullptr;
}

bool IsMissionTargetReached(const MissionInfo& m) {
    // Tests for equality, not "at least": the mission "ExcavatorMode" is reached while its key
    // reads 4, but not at 3 or 5. The default matters when the key was never written; it is 2 for
    // the forklift missions and 1 for the others.
    return PlayerPrefs::GetInt(m.targetKey, m.targetKeyDefault) == m.targetLevel;
}

bool ApplyProgressRule(std::string_view levelsPlayedKey, int completedLevel) {
    // Replaying a level at or below the stored count stops here, so progress never falls and the
    // coins for a level are not paid twice.
    if (levelsPlayedKey.empty() || PlayerPrefs::GetInt(levelsPlayedKey) >= completedLevel) return false;
    PlayerPrefs::SetInt(levelsPlayedKey, completedLevel);
    // Looks only at the new count, not at the levels passed over. Going from 4 to 5 pays 300
    // coins, going from 4 to 6 pays nothing, and going from 3 to 10 pays 300 once.
    if (PlayerPrefs::GetInt(levelsPlayedKey) % 5 == 0)
        PlayerPrefs::SetInt(k::totalcoins, PlayerPrefs::GetInt(k::totalcoins) + 300);
    return true;
}

// Works on stored progress, so a level cleared during play opens the next mode only when this runs
// again. The order of the rows does not matter, because the flags written here are not among the
// progress keys read.
void ApplyMenuUnlockRules() {
    for (const ModeInfo& m : kModes) {
        if (m.unlockFlag.empty()) continue;
        // The comparison is strict: with a threshold of 5, a count of 5 leaves the mode closed and
        // 6 opens it. The forklift has a flag but no progress key, so it is opened on each run.
        if (m.unlock.progressKey.empty() || PlayerPrefs::GetInt(m.unlock.progressKey) > m.unlock.above)
            SetFlag(m.unlockFlag);
    }
}

void ApplyFreeRoamUnlocks() {
    // The flag is written without a check for empty, so a row with openedByFreeRoam must also name
    // an unlockFlag, as the four present ones do. Progress is not consulted, and free roam's own
    // flag is not touched.
    for (const ModeInfo& m : kModes)
        if (m.openedByFreeRoam) SetFlag(m.unlockFlag);
}

bool IsModeOpen(Mode m) {
    const ModeInfo& info = ModeOf(m);
    // The empty test comes first because a mode without a flag has nothing stored that could ever
    // read as 1, and it must count as open.
    return info.unlockFlag.empty() || PlayerPrefs::GetInt(info.unlockFlag) == 1;
}

// When several keys hold the value, the earlier mode in kEntryOrder wins: with Crane and Stunt
// both matching, the result is Crane. The keys are left as they are, so the same call gives the
// same answer until a caller changes the stored value.
std::optional<Mode> FirstEntryKeyHolding(int value) {
    for (Mode m : kEntryOrder)
        if (PlayerPrefs::GetInt(ModeOf(m).freeRoamEntryKey) == value) return m;
    return std::nullopt;
}

}  // namespace game
