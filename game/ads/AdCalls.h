#pragma once
// The banner requests the lesson scenes make. The advert managers are reached by class name, so
// a scene without them plays on (and tests) unchanged.
#include <string_view>

#include "game/level/LateBound.h"

namespace game::adcalls {

inline constexpr std::string_view kBannerManager = "AdsCallerManager";
inline constexpr std::string_view kRectangleBannerManager = "RectangleBannerAd_aa";

inline void Call(std::string_view manager, std::string_view method) {
    CallIfPresent(FindLiveByClass(manager), method, {}, manager);
}
inline void ShowRectangleBanner() {
    Call(kRectangleBannerManager, "ShowBanner");
}
inline void ShowBanners() {
    Call(kRectangleBannerManager, "ShowBanner");
    Call(kBannerManager, "ShowBanner");
}
inline void HideBanners() {
    Call(kRectangleBannerManager, "HideBanner");
    Call(kBannerManager, "HideBanner");
}
/// The top banner asked for again, as a lesson starts.
inline void RenewBanner() {
    Call(kBannerManager, "HideBanner");
    Call(kBannerManager, "ShowBanner");
}

}  // namespace game::adcalls
