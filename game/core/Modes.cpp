/*
 * Keeps the mode and mission tables and applies the progress and unlock rules to the settings
 * store. Rules and lookups take their key names from the tables, so a mode's keys are changed in
 * one place. Nothing is cached: each rule reads the store when called, and progress written by
 * ApplyProgressRule reaches the unlock flags when ApplyMenuUnlockRules next runs.
 */
#include "game/core/Modes.h"

#include <array>

#include "engine/prefs/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;
namespace k = keys;

namespace {
// Rows must stand in the order of the Mode enum, because ModeOf uses the enum value as the index.
// A new mode needs its row at the matching place and a larger array size.
constexpr std::array<ModeInfo, 14> kModes = {{
    {Mode::AutoExcavator, "auto excavator", k::selectexcavator, k::excvatorlevelstart,
     k::excavatorlevelsplayed, "", k::AutoExcavatorModeSt, 2, ""},
    {Mode::ManualExcavator, "manual excavator", k::selectmanualexcavator, k::manualexcvatorlevelstart,
     k::ManualExvtrlevelsplayed, k::ManualEXC_Unlocked, k::ExcavatorModeSt, 2, ""},
    {Mode::Forklift, "forklift", k::selectforklift, k::forkliftlevelstart, k::forkliftlevelsplayed,
     k::ForkLift_Unlocked, k::ForkliftModeSt, 2, ""},
    {Mode::Loader, "loader", k::selectloader, k::loaderlevelstart, k::loaderlevelsplayed, k::Loader_Unlocked,
     k::LoaderModeSt, 2, ""},
    {Mode::Crane, "crane", k::selectCrane, k::Cranelevelstart, k::cranelevelsplayed, k::Crane_Unlocked,
     k::CraneModeSt, 2, ""},
    {Mode::SteerLoader, "steering loader", k::selectSteerLoader, k::Steerloaderlevelstart, "", "", "", 2, ""},
    {Mode::SteerExcavator, "steering excavator", k::selectSteerExcavator, k::Steerexcvatorlevelstart, "", "",
     "", 2, ""},
    {Mode::HouseConstruction, "house construction", k::ConstructionMode, k::constructionlevelstart,
     k::Constructoinlevelsplayed, "", k::HouseConstructionModeSt, 2, ""},
    {Mode::RoadConstruction, "road construction", k::RoadConstructionMode, k::roadconstructionlevelstart,
     k::RoadConstructoinlevelsplayed, k::RoadConstruction_Unlocked, k::RoadConstructionModeSt, 2, ""},
    {Mode::Stunt, "stunt", k::Stunt, k::Stuntlevelstart, k::Stuntlevelsplayed, "", k::StuntModeSt, 2, ""},
    {Mode::FreeRoam, "free roam", k::FreeRoamMode, "", "", k::FreeRoam_Unlocked, "", 2, ""},
    {Mode::DrivingSchool, "driving school", "", k::DrivingLevel, k::DrivingLevelPlayed, "", "", -1,
     "mode10DrivingSchool"},
    {Mode::CraneLicence, "crane licence", "", k::CraneLicenseLevel, k::CraneLicenseLevelPlayed, "", "", -1,
     "CraneLicenseMode"},
    {Mode::Puzzle, "puzzle", "", k::PuzzleLevelSelected, k::PuzzleLevelUnlocked, "", "", -1, "PuzzleMode"},
}};

constexpr std::array<Mode, 11> kShared = {
    Mode::AutoExcavator, Mode::ManualExcavator, Mode::Forklift,          Mode::Loader,           Mode::Crane,
    Mode::SteerLoader,   Mode::SteerExcavator,  Mode::HouseConstruction, Mode::RoadConstruction, Mode::Stunt,
    Mode::FreeRoam};

// Missions of one mode cover successive level ranges: the manual excavator's run from 1 to target
// 4, 5 to 8 and 9 to 13. The last number equals the row's position, 0 to 14, and must stay unique,
// or two missions would share one done key.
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

// The order is a priority: when several entry keys hold the same value, the earliest mode here
// wins. Each mode listed needs a freeRoamEntryKey in its row.
constexpr std::array<Mode, 8> kEntryOrder = {
    Mode::AutoExcavator,    Mode::Forklift,          Mode::Loader, Mode::Crane, Mode::ManualExcavator,
    Mode::RoadConstruction, Mode::HouseConstruction, Mode::Stunt};

void SetFlag(std::string_view key) {
    PlayerPrefs::SetInt(key, 1);
}
}  // namespace

std::span<const ModeInfo> Modes() {
    return kModes;
}
const ModeInfo& ModeOf(Mode m) {
    // No bounds check, so the value must be a real enumerator.
    return kModes[static_cast<size_t>(m)];
}
std::span<const Mode> SharedSceneModes() {
    return kShared;
}
std::span<const MissionInfo> Missions() {
    return kMissions;
}
std::span<const Mode> FreeRoamEntryOrder() {
    return kEntryOrder;
}

// The pointer refers to the static table, so it stays valid and must not be freed.
const MissionInfo* FindMission(std::string_view id) {
    for (const auto& m : kMissions)
        if (m.id == id) return &m;
    return nullptr;
}

bool IsMissionTargetReached(const MissionInfo& m) {
    // Tests for equality, not for at least: with target 4, a key that already holds 5 does not
    // complete the mission.
    return PlayerPrefs::GetInt(m.targetKey, m.targetKeyDefault) == m.targetLevel;
}

bool ApplyProgressRule(std::string_view levelsPlayedKey, int completedLevel) {
    // Replaying a level does not raise the key, so its coins cannot be earned twice. Modes without
    // progress pass an empty key and stop here.
    if (levelsPlayedKey.empty() || PlayerPrefs::GetInt(levelsPlayedKey) >= completedLevel) return false;
    PlayerPrefs::SetInt(levelsPlayedKey, completedLevel);
    // Only the new value counts: going from 4 to 5 pays 300 coins, while a jump from 4 to 6 passes
    // 5 and pays nothing. The result is true in both cases.
    if (PlayerPrefs::GetInt(levelsPlayedKey) % 5 == 0)
        PlayerPrefs::SetInt(k::totalcoins, PlayerPrefs::GetInt(k::totalcoins) + 300);
    return true;
}

void ApplyMenuUnlockRules() {
    // Above 5 means level 6 has to be completed. The flags are only set here, never cleared.
    if (PlayerPrefs::GetInt(k::excavatorlevelsplayed) > 5) SetFlag(k::ManualEXC_Unlocked);
    if (PlayerPrefs::GetInt(k::forkliftlevelsplayed) > 5) SetFlag(k::Loader_Unlocked);
    if (PlayerPrefs::GetInt(k::loaderlevelsplayed) > 5) SetFlag(k::Crane_Unlocked);
    if (PlayerPrefs::GetInt(k::Constructoinlevelsplayed) > 6) SetFlag(k::RoadConstruction_Unlocked);
    if (PlayerPrefs::GetInt(k::Constructoinlevelsplayed) > 3) SetFlag(k::FreeRoam_Unlocked);
    // Set without a condition, so the forklift is open from the first time this runs.
    SetFlag(k::ForkLift_Unlocked);
}

void ApplyFreeRoamUnlocks() {
    SetFlag(k::ManualEXC_Unlocked);
    SetFlag(k::Loader_Unlocked);
    SetFlag(k::Crane_Unlocked);
    SetFlag(k::RoadConstruction_Unlocked);
}

bool IsModeOpen(Mode m) {
    const ModeInfo& info = ModeOf(m);
    // The flag must be exactly 1, which is the value SetFlag writes.
    return info.unlockFlag.empty() || PlayerPrefs::GetInt(info.unlockFlag) == 1;
}

std::optional<Mode> FirstEntryKeyHolding(int value) {
    // Returns at the first match, so later keys holding the same value are left for another call.
    for (Mode m : kEntryOrder)
        if (PlayerPrefs::GetInt(ModeOf(m).freeRoamEntryKey) == value) return m;
    return std::nullopt;
}

}  // namespace game
