#pragma once
#include <string>

#include "engine/Script.h"

namespace game {

/// The advert manager: one per run, kept alive across scene loads. It owns the top banners, the
/// interstitial, the rewarded advert and the app-open advert, decides when each is requested and
/// shown, and grants what a completed rewarded advert earns ("LevelUnlockRequest").
class AdsCallerManager : public engine::Behaviour {
    CSIM_CLASS(AdsCallerManager, engine::Behaviour)
public:
    static engine::Ref<AdsCallerManager> _instance;

    /// Lifetime of a loaded app-open advert.
    static constexpr engine::TimeSpan APPOPEN_TIMEOUT = std::chrono::hours(4);

    // Advert units per platform, set in the scene; the active set is chosen when created.
    std::string AndroidAppId, AndroidBannerId, Android2ndBannerId, AndroidInterstitialId, AndroidRewardedId,
        AndroidAppOpenId;
    std::string IosAppId, IosBannerId, Ios2ndBannerId, IosInterstitialId, IosRewardedId, IosAppOpenId;
    std::string AppId, BannerId, SecondBannerId, InterstitialId, RewardedId, AppOpenId;

    bool UseBanner = false;
    bool Use2ndBannerBool = false;
    bool otherAdsShowingBool = false;
    bool isShowingAppOpenAd = false;
    engine::DateTime appOpenExpireTime{};
    engine::Ref<engine::GameObject> VideoNotAvailbleMSG;

    // Service handles; 0 is none.
    engine::AdId bannerView = 0;
    engine::AdId RectangleBanner = 0;
    engine::AdId interstitial = 0;
    engine::AdId rewardedInterstitialAd = 0;
    engine::AdId appOpenAd = 0;

    /// The service may be asked for adverts: the privacy notice was accepted, the service's consent
    /// allows requests, and the device is not of class 1.
    static bool AdvertsAllowed();
    static bool InternetReachable();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void DelaySett();

    // Banners.
    void RequestBanner();
    void RequestSecondBanner();
    void ShowBanner();
    void HideBanner();
    void ShowBanner_2();
    void HideBanner_2();

    // Interstitial.
    void RequestInterstitial();
    void LevelCompleteAdCall();
    void LevelFailedAdCall();
    void PauseAdCall();

    // Rewarded.
    void RequestRewardedAd();
    void RewardedAdShowMultiple();
    void ModesUnlock();

    // App open.
    void RequestAppOpenAd();
    void ShowAppOpenAd();
    bool IsAppOpenAdAvailable() const;

private:
    void OnRewardEarned();
    void OnRewardedClosed();
    void RewardMissed();
    void ShowVideoNotAvailable(bool offline);
    engine::Coroutine ClearOtherAdsShowing();

    bool initialized_ = false;
    // Each request counts up, so an answer to an older request is dropped.
    int interstitialRequest_ = 0, rewardedRequest_ = 0, appOpenRequest_ = 0;
    // The rewarded advert on screen and whether its reward was handed out.
    engine::AdId rewardedShowing_ = 0;
    bool rewardGranted_ = false;
};

}  // namespace game
