#pragma once
// What a mode is: one row a mode, holding everything the game knows of it (its settings keys,
// scenes, level count, vehicle, set-up, progress, failure and unlock rules, analytics names).
// The menu, the level manager, the level record and the autopilot read this table; adding a mode
// is adding a row (and its enumerator).
#include <optional>
#include <span>
#include <string>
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

/// The vehicle a mode is played with: its template on the level manager, its control panel and
/// the menu's vehicle selection. ByLevel: each level's record names it.
enum class Vehicle { None, Excavator, Forklift, Loader, Crane, StuntTruck, ByLevel };

/// How the gameplay scene dresses itself for the mode.
enum class Environment {
    Yard,           ///< the level's areas, the outer terrain
    House,          ///< the areas and the new construction area, the plane terrain
    Road,           ///< the road area, the plane terrain
    StuntTrack,     ///< no environment, the vehicle's restart button
    FreeRoamWorld,  ///< the free-roam world and its map
    OwnScene,       ///< the mode has its own scene
};

/// A level with its own hole layout (the call made on the hole manager).
struct HoleLayout {
    int level;
    std::string_view layout;
};

/// Opens a mode on a menu start once its progress key is above a count (never closes it again);
/// an empty key opens it on every menu start.
struct UnlockRule {
    std::string_view progressKey;
    int above = 0;
};

/// The analytics event names of a mode's levels: each is a stem with the level number after it.
struct ModeEvents {
    std::string_view launch, launchSuffix;  ///< empty launch: no event when a level is chosen
    std::string_view next;                  ///< Next pressed on a level that has a next one
    std::string_view fail;                  ///< empty: no event ("_FAIL" follows the number)
    std::string_view completed;             ///< empty: no event
    std::string_view firstClearMarker;      ///< key marking the first clear; empty: none kept
    std::string_view firstClear;            ///< event stem of the first clear ("clear_1stAttempt" follows)
};

struct ModeInfo {
    Mode mode;
    int number;  ///< as in the level scenes' names, mode<number>lvl<L>; 0 where none
    std::string_view name;
    std::string_view selectionFlag;    ///< empty: the mode has its own scene
    std::string_view levelStartKey;    ///< empty for free roam
    std::string_view levelsPlayedKey;  ///< empty where the mode keeps no progress
    std::string_view unlockFlag;       ///< empty: always open
    std::string_view freeRoamEntryKey;
    int sceneBuildIndex;         ///< 2 for the shared gameplay scene, -1 for a named scene
    std::string_view sceneName;  ///< the named scene where sceneBuildIndex is -1
    int levelCount;              ///< levels the mode's list offers
    Vehicle vehicle;
    Environment environment;
    /// The display vehicle the menu paints and shows behind the mode's level list; None: none.
    Vehicle menuVehicle;
    bool vehicleCarousel;  ///< the menu's arrows browse the mode's display vehicles
    /// Hole layouts by level; any other level has no holes. Empty: the mode sets no layout.
    std::span<const HoleLayout> holeLayouts;
    UnlockRule unlock;      ///< applied only where unlockFlag is set
    bool openedByFreeRoam;  ///< starting free roam opens the mode
    bool reviewCard;        ///< completing levels 4, 8, 12 and 16 asks for a review
    ModeEvents events;
};

std::span<const ModeInfo> Modes();
const ModeInfo& ModeOf(Mode m);
/// The mode of a level scene number (mode<n>lvl<L>); none for a number no mode has.
std::optional<Mode> ModeNumbered(int n);
/// The eleven modes told apart only by their selection flags in the gameplay scene.
std::span<const Mode> SharedSceneModes();
/// True when the mode's stored selection flag is set (the menu sets one at a launch).
bool IsModeSelected(Mode m);
/// The mode the stored selection flags choose for the gameplay scene: the first flagged in the
/// table, else free roam when "FreeRoamMode" is set, else none.
std::optional<Mode> ModeFromSelectionKeys();
/// The hole layout call of a mode's level; empty where the mode sets none.
std::string_view HoleLayoutOf(const ModeInfo& mode, int level);
/// An event name: the stem, then the level number, then the suffix.
std::string LevelEvent(std::string_view stem, int level, std::string_view suffix = "");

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
