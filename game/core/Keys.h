/*
 * Holds the fixed names as compile-time views of string literals, so using one allocates nothing
 * and it stays valid for the whole run. Names ending in a number are built on demand through
 * Numbered and come back as owning strings. Renaming a constant is harmless to saved data, but
 * changing its text cuts the game off from values already stored.
 */
#pragma once
// Every settings-store key of the game, written once. Scripts read and write the store through
// these names directly (no wrapper, no cached copy). The spellings are the stored ones: saved
// progress uses them, misspellings included.
#include <string>
#include <string_view>

namespace game::keys {

using K = std::string_view;

// Settings.
inline constexpr K sound = "sound";                                  ///< menu and level sounds: 0 on, 1 off
inline constexpr K music = "music";                                  ///< menu and level music: 0 on, 1 off
// Separate from "sound": AudioManager reads and flips this key alone for its sounds.
inline constexpr K Sounds = "Sounds";                                ///< audio manager sounds: 0 on, 1 off
// Separate from "music": AudioManager's music button flips this one.
inline constexpr K BG = "BG";                                        ///< audio manager music: 0 on, 1 off
inline constexpr K setcontrols = "setcontrols";                      ///< 0 arrows, 1 steering wheel, 2 tilt
// Numbered differently from "setcontrols", so values cannot be copied across: the steering wheel
// is 0 here and 1 there.
inline constexpr K controls = "controls";                            ///< 0 steering wheel, 1 buttons, 2 tilt
// ShowBanner2 reads it and shows nothing for class 1.
inline constexpr K QuailitySetting = "QuailitySetting";              ///< device class 1..5
inline constexpr K ExcavatorStickPattern = "ExcavatorStickPattern";  ///< controller sticks: 0 ISO, 1 SAE

// Coins and daily reward.
inline constexpr K totalcoins = "totalcoins";
inline constexpr K FirsttimeCOINS = "FirsttimeCOINS";
inline constexpr K RewardDay = "RewardDay";
inline constexpr K PlayerRewardReload = "PlayerRewardReload";
inline constexpr K SavedDate = "SavedDate";
inline constexpr K DailyReward = "DailyReward";
inline constexpr K oneX = "oneX", twoX = "twoX", threeX = "threeX", fourX = "fourX", fiveX = "fiveX",
                   sixX = "sixX", sevenX = "sevenX";
inline constexpr K fristtimecheck = "fristtimecheck";

// Unlocks.
inline constexpr K ForkLift_Unlocked = "ForkLift_Unlocked";
// Set at a menu start once excavatorlevelsplayed is above 5, or when free roam starts.
inline constexpr K ManualEXC_Unlocked = "ManualEXC_Unlocked";
// Depends on forklift progress, not the loader's own: forkliftlevelsplayed must be above 5, unless
// free roam opens it.
inline constexpr K Loader_Unlocked = "Loader_Unlocked";
// Follows loaderlevelsplayed in the same way, again from level 6.
inline constexpr K Crane_Unlocked = "Crane_Unlocked";
// Needs Constructoinlevelsplayed above 6, or a start of free roam.
inline constexpr K RoadConstruction_Unlocked = "RoadConstruction_Unlocked";
// Needs Constructoinlevelsplayed above 3. Starting free roam does not set this flag itself.
inline constexpr K FreeRoam_Unlocked = "FreeRoam_Unlocked";

// Levels played (highest level completed).
inline constexpr K excavatorlevelsplayed = "excavatorlevelsplayed";
inline constexpr K ManualExvtrlevelsplayed = "ManualExvtrlevelsplayed";
inline constexpr K forkliftlevelsplayed = "forkliftlevelsplayed";
inline constexpr K loaderlevelsplayed = "loaderlevelsplayed";
inline constexpr K cranelevelsplayed = "cranelevelsplayed";
// Feeds two unlocks: 4 opens free roam and 7 opens road construction.
inline constexpr K Constructoinlevelsplayed = "Constructoinlevelsplayed";
inline constexpr K RoadConstructoinlevelsplayed = "RoadConstructoinlevelsplayed";
inline constexpr K Stuntlevelsplayed = "Stuntlevelsplayed";
inline constexpr K DrivingLevelPlayed = "DrivingLevelPlayed";
inline constexpr K CraneLicenseLevelPlayed = "CraneLicenseLevelPlayed";
// The mode table uses this as the puzzle mode's levels-played key.
inline constexpr K PuzzleLevelUnlocked = "PuzzleLevelUnlocked";

// Level to play.
inline constexpr K excvatorlevelstart = "excvatorlevelstart";
// Also the target key of the manual excavator missions, which compare it with their target level.
inline constexpr K manualexcvatorlevelstart = "manualexcvatorlevelstart";
// The forklift missions read this as 2 when it is absent, where the other missions read their keys
// as 1.
inline constexpr K forkliftlevelstart = "forkliftlevelstart";
inline constexpr K loaderlevelstart = "loaderlevelstart";
inline constexpr K Cranelevelstart = "Cranelevelstart";
// The two steering modes have a level to play but no levels-played key, so the mode table gives
// them no progress.
inline constexpr K Steerloaderlevelstart = "Steerloaderlevelstart";
inline constexpr K Steerexcvatorlevelstart = "Steerexcvatorlevelstart";
inline constexpr K constructionlevelstart = "constructionlevelstart";
inline constexpr K roadconstructionlevelstart = "roadconstructionlevelstart";
inline constexpr K Stuntlevelstart = "Stuntlevelstart";
// Driving school, crane licence and puzzle have their own scenes, so they have a level key here
// but no selection flag below.
inline constexpr K DrivingLevel = "DrivingLevel";
inline constexpr K CraneLicenseLevel = "CraneLicenseLevel";
inline constexpr K PuzzleLevelSelected = "PuzzleLevelSelected";
inline constexpr K ConstrcutionLevels = "ConstrcutionLevels";

// Mode selection flags.
inline constexpr K selectexcavator = "selectexcavator";
inline constexpr K selectmanualexcavator = "selectmanualexcavator";
inline constexpr K selectforklift = "selectforklift";
inline constexpr K selectloader = "selectloader";
inline constexpr K selectCrane = "selectCrane";
inline constexpr K selectSteerLoader = "selectSteerLoader";
inline constexpr K selectSteerExcavator = "selectSteerExcavator";
inline constexpr K ConstructionMode = "ConstructionMode";
// The same text also names a scene in Scenes.h; the two constants are independent, so changing one
// does not change the other.
inline constexpr K RoadConstructionMode = "RoadConstructionMode";
inline constexpr K Stunt = "Stunt";
// Free roam has this flag but neither a level-start nor a levels-played key.
inline constexpr K FreeRoamMode = "FreeRoamMode";

// Free-roam entry keys.
inline constexpr K AutoExcavatorModeSt = "AutoExcavatorModeSt";
// Belongs to the manual excavator; the key above is the auto excavator's.
inline constexpr K ExcavatorModeSt = "ExcavatorModeSt";
inline constexpr K ForkliftModeSt = "ForkliftModeSt";
inline constexpr K LoaderModeSt = "LoaderModeSt";
inline constexpr K CraneModeSt = "CraneModeSt";
inline constexpr K RoadConstructionModeSt = "RoadConstructionModeSt";
// Served after the road construction key and before the stunt key, whatever the order of this
// list.
inline constexpr K HouseConstructionModeSt = "HouseConstructionModeSt";
inline constexpr K StuntModeSt = "StuntModeSt";

// Scene hand-over.
inline constexpr K LevelSelection = "LevelSelection";
inline constexpr K CustomizationtutPanel = "CustomizationtutPanel";
inline constexpr K FirstLevelOfSteerModes = "FirstLevelOfSteerModes";
inline constexpr K FirstLevelOf_OlderModes = "FirstLevelOf_OlderModes";
// Holds a mission identifier such as "ManExcL3", which FindMission must match exactly.
inline constexpr K Mission = "Mission";
// The level a mission launches, for example 5 for "ManExcL3".
inline constexpr K MissionNum = "MissionNum";
inline constexpr K MissionCompleted = "MissionCompleted";
inline constexpr K FreeRoamModeBack = "FreeRoamModeBack";
inline constexpr K RoamVehicle = "RoamVehicle";
inline constexpr K RoamPerson = "RoamPerson";
inline constexpr K FirstTimePlaying = "FirstTimePlaying";

// House-construction dialogue triggers.
inline constexpr K ConstructionExcavator = "ConstructionExcavator";
inline constexpr K ConstructionLoader = "ConstructionLoader";
inline constexpr K Constructionforklift = "Constructionforklift";
inline constexpr K Constructiontaskcomplete = "Constructiontaskcomplete";
inline constexpr K Constructiontaskcontinue = "Constructiontaskcontinue";

// Vehicle colours applied.
inline constexpr K checkbuytexexvtr = "checkbuytexexvtr";
inline constexpr K checkbuytexforlift = "checkbuytexforlift";
inline constexpr K checkbuytexloder = "checkbuytexloder";
inline constexpr K checkbuytexcrane = "checkbuytexcrane";

// Advert state.
inline constexpr K npa = "npa";  ///< present once the privacy notice was accepted
inline constexpr K RewardAdCallDB = "RewardAdCallDB";
inline constexpr K LevelUnlockRequest = "LevelUnlockRequest";

// Player name.
inline constexpr K UserName = "UserName";

/// Mission values of "Mission" that mean no mission is pending.
inline constexpr K FreeRoam = "FreeRoam";

// Keys built from a prefix and a decimal number.
std::string Numbered(std::string_view prefix, int n);
// Returns an owning string because the text is built at run time. Keep it in a std::string; a K
// bound to the temporary would dangle after the statement.
inline std::string excvtrtex(int n) {
    return Numbered("excvtrtex", n);
}
inline std::string forklifttex(int n) {
    return Numbered("forklifttex", n);
}
inline std::string loadertex(int n) {
    return Numbered("loadertex", n);
}
inline std::string cranetex(int n) {
    return Numbered("cranetex", n);
}
// Takes a mission's doneIndex: "LoadL1" has 6, so its key is "Mission6". The number keeps it apart
// from the plain "Mission" key.
inline std::string MissionDone(int i) {
    return Numbered("Mission", i);
}  ///< "Mission0".."Mission14"
inline std::string FirstAttemptexvtr(int n) {
    return Numbered("FirstAttemptexvtr", n);
}
// Differs from the key family above by a single "m", so the two are easily mixed up.
inline std::string FirstAttemptmexvtr(int n) {
    return Numbered("FirstAttemptmexvtr", n);
}
inline std::string FirstAttemptfork(int n) {
    return Numbered("FirstAttemptfork", n);
}
inline std::string FirstAttemptload(int n) {
    return Numbered("FirstAttemptload", n);
}
inline std::string FirstAttemptcrane(int n) {
    return Numbered("FirstAttemptcrane", n);
}
inline std::string FirstAttemptConstructoinmode(int n) {
    return Numbered("FirstAttemptConstructoinmode", n);
}
inline std::string FirstAttemptRoadConstructoinmode(int n) {
    return Numbered("FirstAttemptRoadConstructoinmode", n);
}

}  // namespace game::keys
