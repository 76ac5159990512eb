#pragma once
// The vocabulary of vehicle modes and free-roam missions, and the progress and unlock rules that
// the menu and the level manager apply.
#include <optional>
#include <span>
#include <string_view>

#include "game/core/Keys.h"

namespace game {

enum class Mode {
    AutoExcavator,
    ManualExcavator,
    Forklift,
    Loader,
    Crane,
    SteerLoader,
    SteerExcavator,
    HouseConstruction,
    RoadConstruction,
    Stunt,
    FreeRoam,
    DrivingSchool,
    CraneLicence,
    Puzzle,
};

struct ModeInfo {
    Mode mode;
    std::string_view name;
    std::string_view selectionFlag;    ///< empty: the mode has its own scene
    std::string_view levelStartKey;    ///< empty for free roam
    std::string_view levelsPlayedKey;  ///< empty where the mode keeps no progress
    std::string_view unlockFlag;       ///< empty: always open
    std::string_view freeRoamEntryKey;
    int sceneBuildIndex;         ///< 2 for the shared gameplay scene, -1 for a named scene
    std::string_view sceneName;  ///< the named scene where sceneBuildIndex is -1
};

std::span<const ModeInfo> Modes();
const ModeInfo& ModeOf(Mode m);
/// The eleven modes told apart only by their selection flags in the gameplay scene.
std::span<const Mode> SharedSceneModes();

struct MissionInfo {
    std::string_view id;  ///< value of "Mission"
    Mode mode;
    int levelLaunched;           ///< written to "MissionNum"
    std::string_view targetKey;  ///< level-start key checked when Next is pressed
    int targetLevel;
    int targetKeyDefault;  ///< what an absent target key reads as
    int doneIndex;         ///< "Mission<doneIndex>" is set to 1 when done
};

std::span<const MissionInfo> Missions();
/// Null for "FreeRoam" and for unknown identifiers.
const MissionInfo* FindMission(std::string_view id);
/// True when Next on the running level completes the mission: its target key holds the target level.
bool IsMissionTargetReached(const MissionInfo& m);

/// Raises the mode's levels-played key to a completed level; when it was raised to a multiple
/// of 5, adds 300 coins. Returns true when the key was raised.
bool ApplyProgressRule(std::string_view levelsPlayedKey, int completedLevel);

/// The unlocks of every menu start (a flag once 1 stays 1).
void ApplyMenuUnlockRules();
/// Starting free roam opens the manual excavator, loader, crane and road construction.
void ApplyFreeRoamUnlocks();
bool IsModeOpen(Mode m);

/// Free-roam entry keys in the order the menu serves them.
std::span<const Mode> FreeRoamEntryOrder();
/// The first mode whose entry key holds `value`, in the serving order.
std::optional<Mode> FirstEntryKeyHolding(int value);

}  // namespace game
