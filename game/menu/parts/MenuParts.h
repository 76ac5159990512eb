#pragma once
// Helpers the menu's files share.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Script.h"
#include "game/core/Modes.h"

namespace game::menu_parts {

// The busy indicator's small spinner, as the mobile platforms number their styles (0 is large).
inline constexpr int kSmallBusyIndicator = 2;

// The advert and banner managers survive scene loads and may be missing (tests, class-1
// devices, a build without adverts): a missing manager makes the call a no-op.
void ShowLoadingBanner();
void HideLoadingBanner();
/// The shared-scene selection flags, the chosen mode's 1 and every other 0.
void WriteSelectionFlags(std::optional<Mode> chosen);
/// An entry from free roam counts for levels of that mode only: launching any other mode's level
/// forgets it, so that level's list button does not reopen the free-roam mode's list.
void ForgetFreeRoamEntriesBut(std::optional<Mode> kept);
/// The mode entered from free roam, when the level that asked for its list is of that mode.
std::optional<Mode> FreeRoamEntryOfRunningLevel();
engine::GameObject* At(const std::vector<engine::Ref<engine::GameObject>>& list, int index);

}  // namespace game::menu_parts
