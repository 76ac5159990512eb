/*
 * Runs one banner through the advert service. Awake picks the unit for the platform, Start
 * requests it, and the show and hide methods act on the handle kept in bannerView. A handle of 0
 * means there is no banner yet, and showing or hiding then does nothing.
 */
#include "game/ads/RectangleBannerAd_aa.h"

#include "game/ads/AdsCallerManager.h"
#include "game/core/Keys.h"

namespace game {

using namespace engine;
namespace k = keys;

CSIM_REFLECT(RectangleBannerAd_aa) {
    CSIM_FIELD(AndroidBannerId);
    CSIM_FIELD(IosBannerId);
    CSIM_FIELD(bannerView);
    CSIM_METHOD(RequestBanner);
    CSIM_METHOD(ShowBanner);
    CSIM_METHOD(ShowBanner2);
    CSIM_METHOD(HideBanner);
}

Ref<RectangleBannerAd_aa> RectangleBannerAd_aa::_instance;

// Stays null when the scene has no such object, and the next call then searches again.
RectangleBannerAd_aa* RectangleBannerAd_aa::Instance() {
    if (!_instance) {
        _instance = FindObjectOfType<RectangleBannerAd_aa>();
        // Under the advert manager it lives as long as that; on its own it keeps its root alive.
        if (_instance && !_instance->transform()->parent()) DontDestroyOnLoad(_instance->gameObject());
    }
    return _instance.get();
}

// The choice is made in Awake because Start already passes BannerId on to CreateBanner.
void RectangleBannerAd_aa::Awake() {
    const std::string platform = Application::platform();
    if (platform == "Android")
        BannerId = AndroidBannerId;
    else if (platform == "iOS" || platform == "IPhonePlayer")
        BannerId = IosBannerId;
    else
        BannerId.clear();
}

void RectangleBannerAd_aa::Start() {
    Instance();
    RequestBanner();
}

void RectangleBannerAd_aa::RequestBanner() {
    AdvertService* ads = MobileAds::service();
    if (!ads || !AdsCallerManager::AdvertsAllowed() || !AdsCallerManager::InternetReachable()) return;
    // The old banner goes first, since overwriting its handle would leave no way to reach it. The
    // early return above keeps an existing banner when a new one cannot be requested.
    if (bannerView != 0) ads->DestroyBanner(bannerView);
    bannerView = ads->CreateBanner(BannerId, AdSize::MediumRectangle, AdPosition::BottomLeft);
    ads->LoadBanner(bannerView);
    // Hidden at once, so loading does not put it on screen before a show call.
    ads->HideBanner(bannerView);
}

void RectangleBannerAd_aa::ShowBanner() {
    AdvertService* ads = MobileAds::service();
    if (!ads || bannerView == 0 || !AdsCallerManager::InternetReachable()) return;
    ads->SetBannerPosition(bannerView, AdPosition::BottomLeft);
    ads->ShowBanner(bannerView);
}

void RectangleBannerAd_aa::ShowBanner2() {
    // Device class 1 gets no banner by this route; ShowBanner has no such check.
    if (PlayerPrefs::GetInt(k::QuailitySetting) == 1) return;
    AdvertService* ads = MobileAds::service();
    if (!ads || bannerView == 0 || !AdsCallerManager::InternetReachable()) return;
    ads->HideBanner(bannerView);
    ads->SetBannerPosition(bannerView, AdPosition::BottomLeft);
    ads->ShowBanner(bannerView);
}

// Hiding needs no connection: a banner shown before the connection dropped must still go.
void RectangleBannerAd_aa::HideBanner() {
    AdvertService* ads = MobileAds::service();
    if (ads && bannerView != 0) ads->HideBanner(bannerView);
}

}  // namespace game
