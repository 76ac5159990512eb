#pragma once
// The game's scenes. Build indices 0..2 are loaded by index; every other scene by name from
// content/scenes/<name>.json, so a new scene is only a new file.
#include <string>
#include <string_view>

namespace game::scenes {

inline constexpr int kSplash = 0;    ///< start-up: splash and privacy notice
inline constexpr int kMainMenu = 1;  ///< main menu
inline constexpr int kGameplay = 2;  ///< the shared gameplay scene of eleven modes and free roam

using S = std::string_view;
inline constexpr S CraneLicenseMode = "CraneLicenseMode";        ///< replaces; levels add on top
inline constexpr S mode10DrivingSchool = "mode10DrivingSchool";  ///< replaces; levels add on top
inline constexpr S PuzzleMode = "PuzzleMode";                    ///< replaces
// Added on top of scene 2 when a level asks for them.
inline constexpr S CraneArea = "CraneArea";
inline constexpr S forkliftArea = "forkliftArea";
inline constexpr S Traficlight_fences = "Traficlight_fences";
inline constexpr S NewConstructionModeAREA = "NewConstructionModeAREA";
inline constexpr S RoadConstructionMode = "RoadConstructionMode";
inline constexpr S mode9 = "mode9";  ///< the free-roam world

/// "CraneLicenseLevel1".."CraneLicenseLevel5", added on "CraneLicenseMode".
inline std::string CraneLicenseLevel(int n) {
    return "CraneLicenseLevel" + std::to_string(n);
}
/// "mode10Lvl1".."mode10Lvl7", added on "mode10DrivingSchool".
inline std::string DrivingSchoolLevel(int n) {
    return "mode10Lvl" + std::to_string(n);
}

}  // namespace game::scenes
