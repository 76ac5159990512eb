#pragma once
// Helpers the menu's files share.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Script.h"
#include "game/core/Modes.h"

namespace game::menu_parts {

// The advert and banner managers survive scene loads and may be missing (tests, class-1
// devices, a build without adverts), so the menu reaches them by class name: a missing manager,
// or one without the method, makes the call a no-op.
inline constexpr std::string_view kAdvertManager = "AdsCallerManager";
inline constexpr std::string_view kBannerManager = "RectangleBannerAd_aa";
// The busy indicator's small spinner, as the mobile platforms number their styles (0 is large).
inline constexpr int kSmallBusyIndicator = 2;

engine::Behaviour* LiveInstanceOf(std::string_view typeName);
void CallIfPresent(engine::Behaviour* target, std::string_view method, const engine::Arg& arg = {});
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
