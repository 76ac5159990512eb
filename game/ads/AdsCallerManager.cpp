/*
 * Loads adverts ahead of need and shows them when a level event, a saved flag or a return to the
 * app asks. Start leads through a short delay and a consent check to the service's initialisation,
 * whose callback makes the first requests; until then each request method returns at once. A
 * full-screen advert is held as a handle, 0 meaning none, and closing it requests the next one.
 * Answers arrive through callbacks that look the manager up again and compare a request number or
 * handle, so late ones cannot overwrite newer state. otherAdsShowingBool holds the app-open advert
 * back.
 */
#include "game/ads/AdsCallerManager.h"

#include "game/core/Keys.h"
#include "game/core/Scenes.h"
#include "game/menu/MenuScript.h"
#include "game/menu/vehiclecustomization.h"

namespace game {

using namespace engine;
namespace k = keys;

// The id set that Awake picks for the platform is left out of this list, as are the request
// counters and the app-open expiry time; those are worked out at run time.
CSIM_REFLECT(AdsCallerManager) {
    CSIM_FIELD(AndroidAppId);
    CSIM_FIELD(AndroidBannerId);
    CSIM_FIELD(Android2ndBannerId);
    CSIM_FIELD(AndroidInterstitialId);
    CSIM_FIELD(AndroidRewardedId);
    CSIM_FIELD(AndroidAppOpenId);
    CSIM_FIELD(IosAppId);
    CSIM_FIELD(IosBannerId);
    CSIM_FIELD(Ios2ndBannerId);
    CSIM_FIELD(IosInterstitialId);
    CSIM_FIELD(IosRewardedId);
    CSIM_FIELD(IosAppOpenId);
    CSIM_FIELD(UseBanner);
    CSIM_FIELD(Use2ndBannerBool);
    CSIM_FIELD(otherAdsShowingBool);
    CSIM_FIELD(isShowingAppOpenAd);
    CSIM_FIELD(VideoNotAvailbleMSG);
    CSIM_FIELD(bannerView);
    CSIM_FIELD(RectangleBanner);
    CSIM_FIELD(interstitial);
    CSIM_FIELD(rewardedInterstitialAd);
    CSIM_FIELD(appOpenAd);
    CSIM_METHOD(DelaySett);
    CSIM_METHOD(ShowBanner);
    CSIM_METHOD(HideBanner);
    CSIM_METHOD(ShowBanner_2);
    CSIM_METHOD(HideBanner_2);
    CSIM_METHOD(RequestInterstitial);
    CSIM_METHOD(LevelCompleteAdCall);
    CSIM_METHOD(LevelFailedAdCall);
    CSIM_METHOD(PauseAdCall);
    CSIM_METHOD(RequestRewardedAd);
    CSIM_METHOD(RewardedAdShowMultiple);
    CSIM_METHOD(ModesUnlock);
    CSIM_METHOD(RequestAppOpenAd);
    CSIM_METHOD(ShowAppOpenAd);
}

Ref<AdsCallerManager> AdsCallerManager::_instance;

namespace {

bool IsIos() {
    const std::string p = Application::platform();
    return p == "iOS" || p == "IPhonePlayer";
}

// What a completed rewarded advert (or the scene's ModesUnlock) grants for "LevelUnlockRequest".
void GrantUnlockRequest() {
    // Codes 1 to 4 each raise one levels counter by one, so code 2 with a stored count of 3 leaves
    // 4. Code 5 adds 500 coins and leaves levelsKey empty, which skips the counter block below.
    // Any other value grants nothing.
    const int request = PlayerPrefs::GetInt(k::LevelUnlockRequest);
    std::string_view levelsKey;
    switch (request) {
        case 1:
            levelsKey = k::Constructoinlevelsplayed;
            break;
        case 2:
            levelsKey = k::RoadConstructoinlevelsplayed;
            break;
        case 3:
            levelsKey = k::Stuntlevelsplayed;
            break;
        case 4:
            levelsKey = k::DrivingLevelPlayed;
            break;
        case 5:
            PlayerPrefs::SetInt(k::totalcoins, PlayerPrefs::GetInt(k::totalcoins) + 500);
            break;
        default:
            break;
    }
    if (!levelsKey.empty()) {
        PlayerPrefs::SetInt(levelsKey, PlayerPrefs::GetInt(levelsKey) + 1);
        // The menu may not exist when the grant happens; the counter is already saved by then, and
        // only the refresh of its buttons is skipped.
        if (MenuScript* menu = MenuScript::instance.get()) menu->CheckUnlockBtn();
    }
    // Clearing the code makes a grant one-time: without this, the next rewarded advert would pay
    // out the same request again.
    PlayerPrefs::SetInt(k::LevelUnlockRequest, 0);
}

// An answer to a request that a newer one replaced: the advert is not kept.
void DropStale(AdId id) {
    // A failed load can answer with id 0, which leaves nothing to destroy.
    if (id == 0) return;
    if (AdvertService* ads = MobileAds::service()) ads->Destroy(id);
}

std::string ErrorText(const std::optional<AdError>& e) {
    return e ? e->message : std::string("unknown error");
}

}  // namespace

// All conditions must hold: the quality setting is not 1, the notice key exists (its value is not
// looked at), a service is present, and its consent state is NotRequired or Obtained. Any other
// consent state counts as a refusal.
bool AdsCallerManager::AdvertsAllowed() {
    if (PlayerPrefs::GetInt(k::QuailitySetting) == 1) return false;
    // The privacy notice of the start-up scene is the player's consent to adverts.
    if (!PlayerPrefs::HasKey(k::npa)) return false;
    AdvertService* ads = MobileAds::service();
    if (!ads) return false;
    const ConsentState c = ads->consent();
    return c == ConsentState::NotRequired || c == ConsentState::Obtained;
}

bool AdsCallerManager::InternetReachable() {
    return Application::internetReachability() != NetworkReachability::NotReachable;
}

// ---- creation and start -------------------------------------------------------------------------

void AdsCallerManager::Awake() {
    // Anything that is not iOS gets the Android ids, including a desktop or editor run. This
    // happens before the duplicate check below, so the ids are ready before any request can be
    // made.
    if (IsIos()) {
        AppId = IosAppId, BannerId = IosBannerId, SecondBannerId = Ios2ndBannerId;
        InterstitialId = IosInterstitialId, RewardedId = IosRewardedId, AppOpenId = IosAppOpenId;
    } else {
        AppId = AndroidAppId, BannerId = AndroidBannerId, SecondBannerId = Android2ndBannerId;
        InterstitialId = AndroidInterstitialId, RewardedId = AndroidRewardedId, AppOpenId = AndroidAppOpenId;
    }
    if (!_instance) {
        _instance = this;
        DontDestroyOnLoad(gameObject());
    } else if (_instance.get() != this) {
        // The copy in a re-loaded menu: its object (and the banner and review managers under it)
        // goes before any of them starts.
        gameObject()->SetActive(false);
        Destroy(gameObject());
    }
}

void AdsCallerManager::Start() {
    Invoke(&AdsCallerManager::DelaySett, 0.2f);
}

// Does nothing when consent is not there yet, and sets up no retry of its own; a later call can
// still start the adverts because initialized_ stays false.
void AdsCallerManager::DelaySett() {
    if (initialized_ || !AdvertsAllowed()) return;
    Ref<AdsCallerManager> self = this;
    MobileAds::Initialize([self] {
        AdsCallerManager* m = self.get();
        if (!m) return;
        // Must come before the requests below, since each of them returns early while this is
        // false.
        m->initialized_ = true;
        m->RequestRewardedAd();
        if (m->UseBanner) {
            m->RequestBanner();
            if (m->Use2ndBannerBool) m->RequestSecondBanner();
        }
        m->RequestInterstitial();
        m->RequestAppOpenAd();
    });
}

// Polls a saved flag, so other code can ask for a rewarded advert without a reference to this
// object. The flag is cleared after one attempt, whether or not an advert could be shown.
void AdsCallerManager::Update() {
    if (PlayerPrefs::GetInt(k::RewardAdCallDB) == 1) {
        RewardedAdShowMultiple();
        PlayerPrefs::SetInt(k::RewardAdCallDB, 0);
    }
}

// ---- banners ------------------------------------------------------------------------------------

void AdsCallerManager::RequestBanner() {
    AdvertService* ads = MobileAds::service();
    if (!initialized_ || !ads || !InternetReachable()) return;
    // The old banner goes before its handle is overwritten, as nothing else here would be able to
    // destroy it afterwards. When offline the method has already returned, so an existing banner
    // is kept.
    if (bannerView != 0) ads->DestroyBanner(bannerView);
    bannerView = ads->CreateBanner(BannerId, AdSize::Banner, AdPosition::Top);
    ads->LoadBanner(bannerView);
}

void AdsCallerManager::RequestSecondBanner() {
    AdvertService* ads = MobileAds::service();
    if (!initialized_ || !ads || !InternetReachable()) return;
    if (RectangleBanner != 0) ads->DestroyBanner(RectangleBanner);
    // Same size and screen position as the first banner, whatever the field's name suggests.
    RectangleBanner = ads->CreateBanner(SecondBannerId, AdSize::Banner, AdPosition::Top);
    ads->LoadBanner(RectangleBanner);
}

// Shows a banner that already exists and does not request a missing one, unlike ShowBanner_2.
void AdsCallerManager::ShowBanner() {
    AdvertService* ads = MobileAds::service();
    if (ads && bannerView != 0 && InternetReachable()) ads->ShowBanner(bannerView);
}

// Leaves out the connection check that ShowBanner has, so a banner can still be taken down after
// the network drops.
void AdsCallerManager::HideBanner() {
    AdvertService* ads = MobileAds::service();
    if (ads && bannerView != 0) ads->HideBanner(bannerView);
}

void AdsCallerManager::ShowBanner_2() {
    if (PlayerPrefs::GetInt(k::QuailitySetting) == 1 || !InternetReachable()) return;
    AdvertService* ads = MobileAds::service();
    if (!ads) return;
    if (RectangleBanner != 0)
        ads->ShowBanner(RectangleBanner);
    else if (Use2ndBannerBool)
        RequestSecondBanner();
}

void AdsCallerManager::HideBanner_2() {
    AdvertService* ads = MobileAds::service();
    if (ads && Use2ndBannerBool && RectangleBanner != 0) ads->HideBanner(RectangleBanner);
}

// ---- interstitial -------------------------------------------------------------------------------

void AdsCallerManager::RequestInterstitial() {
    AdvertService* ads = MobileAds::service();
    if (!initialized_ || !ads || !InternetReachable()) return;
    if (interstitial != 0) {
        ads->Destroy(interstitial);
        interstitial = 0;
    }
    // The callback keeps its own copy of this number. If request 4 is still loading when request 5
    // starts, the answer to 4 no longer matches the counter and its advert is destroyed instead of
    // replacing the newer one.
    const int request = ++interstitialRequest_;
    Ref<AdsCallerManager> self = this;
    ads->Load(AdFormat::Interstitial, InterstitialId, [self, request](AdId id, std::optional<AdError> error) {
        AdsCallerManager* m = self.get();
        if (!m || request != m->interstitialRequest_) {
            DropStale(id);
            return;
        }
        // After a failure the handle stays 0 and no retry is scheduled; the next
        // LevelCompleteAdCall finds nothing to show and requests again.
        if (error || id == 0) {
            Log().error("interstitial ad failed to load an ad with error : {}", ErrorText(error));
            return;
        }
        m->interstitial = id;
    });
}

// Shows the interstitial if one is loaded and showable. Otherwise it requests one for a later
// break and returns, so the game does not wait for a load.
void AdsCallerManager::LevelCompleteAdCall() {
    otherAdsShowingBool = true;
    AdvertService* ads = MobileAds::service();
    if (!ads || interstitial == 0) {
        otherAdsShowingBool = false;
        RequestInterstitial();
        return;
    }
    if (!ads->CanShow(interstitial)) {
        RequestInterstitial();
        return;
    }
    Ref<AdsCallerManager> self = this;
    AdShowCallbacks cb;
    // Used once: the next break gets a fresh one.
    cb.onClosed = [self] {
        if (AdsCallerManager* m = self.get()) m->RequestInterstitial();
    };
    cb.onFailedToShow = [self](const AdError& e) {
        Log().error("interstitial ad failed to show with error : {}", e.message);
        if (AdsCallerManager* m = self.get()) m->RequestInterstitial();
    };
    ads->Show(interstitial, std::move(cb));
}

// Failed levels and pauses draw on the same single interstitial as completed levels.
void AdsCallerManager::LevelFailedAdCall() {
    LevelCompleteAdCall();
}

void AdsCallerManager::PauseAdCall() {
    LevelCompleteAdCall();
}

// ---- rewarded -----------------------------------------------------------------------------------

void AdsCallerManager::RequestRewardedAd() {
    AdvertService* ads = MobileAds::service();
    if (!initialized_ || !ads || !InternetReachable()) return;
    // The one on screen is the service's until it closes; an unused one is replaced.
    if (rewardedInterstitialAd != 0 && rewardedInterstitialAd != rewardedShowing_)
        ads->Destroy(rewardedInterstitialAd);
    // Zero until the new load succeeds, so a failed or pending load reads as no advert.
    rewardedInterstitialAd = 0;
    const int request = ++rewardedRequest_;
    Ref<AdsCallerManager> self = this;
    ads->Load(AdFormat::Rewarded, RewardedId, [self, request](AdId id, std::optional<AdError> error) {
        AdsCallerManager* m = self.get();
        if (!m || request != m->rewardedRequest_) {
            DropStale(id);
            return;
        }
        if (error || id == 0) {
            Log().error("Rewarded interstitial ad failed to load with error: {}", ErrorText(error));
            return;
        }
        m->rewardedInterstitialAd = id;
    });
}

// Shows the loaded rewarded advert, or reports that there is none, tells the shop the reward was
// missed and requests another for next time.
void AdsCallerManager::RewardedAdShowMultiple() {
    AdvertService* ads = MobileAds::service();
    const bool online = InternetReachable();
    if (ads && online && rewardedInterstitialAd != 0 && ads->CanShow(rewardedInterstitialAd)) {
        otherAdsShowingBool = true;
        // Moving the handle out of rewardedInterstitialAd frees that field for the next advert,
        // which OnRewardEarned already requests while this one is on screen.
        rewardedShowing_ = rewardedInterstitialAd;
        rewardedInterstitialAd = 0;
        rewardGranted_ = false;
        Ref<AdsCallerManager> self = this;
        // Each callback compares this copy with rewardedShowing_. Closing or failing resets that
        // field to 0, so the reward has to be reported before the close to count, and a repeated
        // close is ignored.
        const AdId shown = rewardedShowing_;
        AdShowCallbacks cb;
        cb.onEarned = [self, shown](const AdReward&) {
            AdsCallerManager* m = self.get();
            if (m && m->rewardedShowing_ == shown) m->OnRewardEarned();
        };
        cb.onClosed = [self, shown] {
            AdsCallerManager* m = self.get();
            if (!m || m->rewardedShowing_ != shown) return;
            m->rewardedShowing_ = 0;
            m->OnRewardedClosed();
        };
        cb.onFailedToShow = [self, shown](const AdError& e) {
            Log().error("Rewarded interstitial ad failed to show with error: {}", e.message);
            AdsCallerManager* m = self.get();
            if (!m || m->rewardedShowing_ != shown) return;
            m->rewardedShowing_ = 0;
            // Nothing covered the game, so the flag drops at once, without the three-second wait
            // that follows a normal close.
            m->otherAdsShowingBool = false;
            m->RewardMissed();
            m->RequestRewardedAd();
        };
        ads->Show(shown, std::move(cb));
        return;
    }
    ShowVideoNotAvailable(!online);
    RewardMissed();
    // When offline this returns before touching the held advert, which stays available for a later
    // try; when online an advert that could not be shown is destroyed and replaced.
    RequestRewardedAd();
    otherAdsShowingBool = false;
}

void AdsCallerManager::ShowVideoNotAvailable(bool offline) {
    if (SceneManager::GetActiveScene().buildIndex == scenes::kMainMenu) {
        Show(VideoNotAvailbleMSG);
        return;
    }
    // Elsewhere the level's own messages say it; scenes without them just log.
    Log().info("rewarded advert not available ({})", offline ? "no internet connection" : "none loaded");
}

// Pays out a pending LevelUnlockRequest and also tells the vehicle shop, if the scene has one.
// With no request pending, only the shop part has an effect.
void AdsCallerManager::OnRewardEarned() {
    // A platform that reports the reward twice for one advert still grants once.
    if (rewardGranted_) return;
    rewardGranted_ = true;
    GrantUnlockRequest();
    if (auto* shop = FindObjectOfType<vehiclecustomization>()) shop->ColourRewardEarned();
    RequestRewardedAd();
}

void AdsCallerManager::RewardMissed() {
    if (auto* shop = FindObjectOfType<vehiclecustomization>()) shop->ColourRewardMissed();
}

void AdsCallerManager::OnRewardedClosed() {
    // Closed before it paid out: a colour it was shown for is not granted later by another advert.
    if (!rewardGranted_) RewardMissed();
    otherAdsShowingBool = true;
    // Restarts the countdown, so an earlier one cannot clear the flag too soon. With closes at 0 s
    // and 2 s, the first timer would clear it at 3 s; restarted, it clears at 5 s.
    StopCoroutine(&AdsCallerManager::ClearOtherAdsShowing);
    StartCoroutine(&AdsCallerManager::ClearOtherAdsShowing);
    // After a paid-out advert this is the second request, the first being made in OnRewardEarned.
    // An advert that has already loaded is destroyed, and one still loading is dropped by its
    // request number.
    RequestRewardedAd();
}

Coroutine AdsCallerManager::ClearOtherAdsShowing() {
    co_await WaitForSeconds(3);
    otherAdsShowingBool = false;
}

// Grants the pending request directly, with no advert involved, and clears it like an earned
// reward.
void AdsCallerManager::ModesUnlock() {
    GrantUnlockRequest();
}

// ---- app open -----------------------------------------------------------------------------------

void AdsCallerManager::RequestAppOpenAd() {
    AdvertService* ads = MobileAds::service();
    if (!initialized_ || !ads) return;
    if (appOpenAd != 0) {
        ads->Destroy(appOpenAd);
        appOpenAd = 0;
    }
    const int request = ++appOpenRequest_;
    Ref<AdsCallerManager> self = this;
    ads->Load(AdFormat::AppOpen, AppOpenId, [self, request](AdId id, std::optional<AdError> error) {
        AdsCallerManager* m = self.get();
        if (!m || request != m->appOpenRequest_) {
            DropStale(id);
            return;
        }
        if (error || id == 0) {
            Log().error("App open ad failed to load with error: {}", ErrorText(error));
            return;
        }
        m->appOpenAd = id;
        // Counted from the moment the load succeeds: an advert loaded at 10:00 is usable until
        // just before 14:00, after which IsAppOpenAdAvailable reports false and ShowAppOpenAd
        // replaces it.
        m->appOpenExpireTime = Clock::Now() + APPOPEN_TIMEOUT;
    });
}

bool AdsCallerManager::IsAppOpenAdAvailable() const {
    AdvertService* ads = MobileAds::service();
    return ads && appOpenAd != 0 && ads->CanShow(appOpenAd) && Clock::Now() < appOpenExpireTime;
}

// With no usable advert it only requests one, which then waits for the next call; it does not pop
// up once loaded, when the player may be in the middle of the game.
void AdsCallerManager::ShowAppOpenAd() {
    if (!initialized_ || isShowingAppOpenAd) return;
    if (!IsAppOpenAdAvailable()) {
        RequestAppOpenAd();
        return;
    }
    AdvertService* ads = MobileAds::service();
    Ref<AdsCallerManager> self = this;
    AdShowCallbacks cb;
    cb.onOpened = [self] {
        if (AdsCallerManager* m = self.get()) m->isShowingAppOpenAd = true;
    };
    cb.onClosed = [self] {
        AdsCallerManager* m = self.get();
        if (!m) return;
        m->isShowingAppOpenAd = false;
        m->RequestAppOpenAd();
    };
    cb.onFailedToShow = [self](const AdError& e) {
        Log().error("App open ad failed to show with error: {}", e.message);
        AdsCallerManager* m = self.get();
        if (!m) return;
        m->isShowingAppOpenAd = false;
        m->RequestAppOpenAd();
    };
    const AdId ad = appOpenAd;
    // Cleared before Show, so the request made on close or failure finds no handle to destroy, and
    // each advert is shown at most once.
    appOpenAd = 0;
    ads->Show(ad, std::move(cb));
}

// Runs on both leaving and returning; only the return (paused is false) can show the advert.
// Closing a full-screen advert can also look like a return, and otherAdsShowingBool keeps a second
// advert from following it.
void AdsCallerManager::OnApplicationPause(bool paused) {
    if (paused || otherAdsShowingBool) return;
    ShowAppOpenAd();
}

}  // namespace game
