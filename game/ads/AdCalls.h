#pragma once
// The banner and advert requests the scenes make. The advert managers survive scene loads and may
// be missing (tests, class-1 devices, a build without adverts): each request is then skipped.
#include "game/ads/AdsCallerManager.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/ads/ShowReviewManager.h"
#include "game/core/LateBound.h"

namespace game::adcalls {

inline void ShowRectangleBanner() {
    CallOn(FindLive<RectangleBannerAd_aa>(), &RectangleBannerAd_aa::ShowBanner, "rectangle banner");
}
inline void HideRectangleBanner() {
    CallOn(FindLive<RectangleBannerAd_aa>(), &RectangleBannerAd_aa::HideBanner, "rectangle banner");
}
inline void ShowBanner() {
    CallOn(FindLive<AdsCallerManager>(), &AdsCallerManager::ShowBanner, "banner");
}
inline void HideBanner() {
    CallOn(FindLive<AdsCallerManager>(), &AdsCallerManager::HideBanner, "banner");
}
inline void ShowBanners() {
    ShowRectangleBanner();
    ShowBanner();
}
inline void HideBanners() {
    HideRectangleBanner();
    HideBanner();
}
/// The top banner asked for again, as a lesson starts.
inline void RenewBanner() {
    HideBanner();
    ShowBanner();
}
inline void LevelCompleteAdvert(std::string_view what) {
    CallOn(FindLive<AdsCallerManager>(), &AdsCallerManager::LevelCompleteAdCall, what);
}
inline void ReviewCard() {
    CallOn(FindLive<ShowReviewManager>(), &ShowReviewManager::showReviewCard, "review");
}

}  // namespace game::adcalls
