// The advert manager on the scriptable local advert service: start-up requests, who gets no
// adverts, rewarded grants, failed and empty loads, the interstitial break, app-open adverts on
// return, and one manager of each kind across menu reloads.
#include "game/ads/AdsCallerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Script.h"
#include "engine/services/ApplicationEvents.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/ads/ShowReviewManager.h"
#include "game/core/Keys.h"
#include "game/menu/MenuScript.h"

namespace game {
namespace {

using namespace engine;
using namespace std::chrono_literals;
namespace k = keys;

// A scene with nothing but the manager, for tests that need no menu. Its opening brace is how Load
// tells scene text from a scene name.
constexpr std::string_view kManagerOnly = R"({"objects": [{"template": "AdsManager"}]})";
// Has to match the object names in the scene letter for letter, or the lookup finds nothing.
constexpr std::string_view kNotAvailable = "/AdsManager/AdsCanvas/VideoNotAvailbleMSG";

// Gives each test its own world, stored settings and advert service, and wraps the steps they
// share. Settings that must hold from the manager's first frame, such as consent, memory size or
// scripted load results, have to be made before Start.
struct AdsWorld {
    World world;
    // Must stay below world, because members are initialised in order and this reference is taken
    // from the world's services. The cast is unchecked and relies on the world using the local
    // service.
    LocalAdvertService& ads = static_cast<LocalAdvertService&>(*world.services().ads);

    explicit AdsWorld(bool noticeAccepted = true) {
        world.MakeCurrent();
        // A fixed clock makes the age of an advert depend only on how far a test moves the time.
        world.services().clock->Set(*MakeDateTime(2026, 12, 24, 9, 0, 0));
        // The key is left unset when the notice is not accepted; its presence with 0 stands for
        // acceptance.
        if (noticeAccepted) PlayerPrefs::SetInt(k::npa, 0);
        // Any value other than class 1 will do for the banner tests, as class 1 keeps the second
        // banners hidden.
        PlayerPrefs::SetInt(k::QuailitySetting, 3);
    }
    void Load(std::string_view scene) {
        SceneSystem& scenes = world.GetSystem<SceneSystem>();
        SceneLoadResult r =
            scene.front() == '{' ? scenes.LoadFromString(scene, "Ads.json") : scenes.LoadNow(scene);
        // ASSERT_TRUE needs a function that returns void. On failure it leaves only Load, and the
        // calling test carries on.
        ASSERT_TRUE(r.ok) << r.ErrorText();
    }
    /// Loads and lets the manager initialise the service and receive its first loads.
    void Start(std::string_view scene = kManagerOnly) {
        Load(scene);
        // Covers the 0.2 s wait before the set-up as well as the first answers from the service.
        world.Advance(1.0f);
    }
    // Usable only after a scene with the manager has been loaded, since the instance is
    // dereferenced without a check.
    AdsCallerManager& M() { return *AdsCallerManager::_instance; }
    // Counts the logged calls that begin with the prefix, so "load Rewarded" also matches "load
    // Rewarded house-rewarded".
    int Calls(std::string_view prefix) const {
        const auto& c = ads.calls();
        return static_cast<int>(
            std::count_if(c.begin(), c.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    // Compares the whole entry, so "show 1" is not mistaken for "show 12".
    bool Called(const std::string& call) const {
        const auto& c = ads.calls();
        return std::find(c.begin(), c.end(), call) != c.end();
    }
    void Online(bool on) {
        world.services().network->setReachability(on ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                     : NetworkReachability::NotReachable);
    }
    int Get(std::string_view key) { return PlayerPrefs::GetInt(key); }
    bool NotAvailableShown() { return world.FindByPath(kNotAvailable)->activeSelf(); }
    // Sends pause and resume with a step after each, so the manager handles them as two separate
    // events.
    void ReturnToApp() {
        PostApplicationPause(world, true);
        world.Step();
        PostApplicationPause(world, false);
        world.Step();
    }
    /// Shows the loaded rewarded advert and plays it to its end (reward countdown, then close).
    void WatchRewarded() {
        M().RewardedAdShowMultiple();
        // The extra half second takes the advert past its reward and through the close that
        // follows.
        world.Advance(static_cast<float>(ads.options().rewardSeconds) + 0.5f);
    }
};

TEST(AdsCallerManagerTest, StartInitialisesThenRequestsEveryKindOnce) {
    AdsWorld w;
    // Load is used instead of Start so that the state after a single step can be seen.
    w.Load(kManagerOnly);
    w.world.Step();
    EXPECT_EQ(w.Calls("initialize"), 0) << "the set-up waits 0.2 s";
    w.world.Advance(1.0f);
    EXPECT_EQ(w.Calls("initialize"), 1);
    EXPECT_EQ(w.Calls("load Rewarded house-rewarded"), 1);
    EXPECT_EQ(w.Calls("load Interstitial house-interstitial"), 1);
    EXPECT_EQ(w.Calls("load AppOpen house-app-open"), 1);
    EXPECT_EQ(w.Calls("create banner"), 3) << "top banner, second banner, rectangle banner";
    // An id of 0 means that no advert is held; any other value is a loaded one.
    EXPECT_NE(w.M().rewardedInterstitialAd, 0);
    EXPECT_NE(w.M().interstitial, 0);
    EXPECT_NE(w.M().appOpenAd, 0);
    EXPECT_EQ(w.M().AppId, "house-app") << "the Android set on a desktop";
    EXPECT_EQ(RectangleBannerAd_aa::_instance->BannerId, "") << "no rectangle unit off the phones";
}

TEST(AdsCallerManagerTest, NoAdvertIsRequestedWithoutConsentOrOnClassOneDevices) {
    struct Case {
        const char* name;
        int memoryMB;
        bool noticeAccepted;
        ConsentState consent;
    };
    // Each row breaks one condition and leaves the others in order, so every condition must block
    // the requests by itself.
    const Case cases[] = {{"class 1 device", 1000, true, ConsentState::NotRequired},
                          {"privacy notice not accepted", 4096, false, ConsentState::NotRequired},
                          {"consent required, not given", 4096, true, ConsentState::Required},
                          {"consent unknown", 4096, true, ConsentState::Unknown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w(c.noticeAccepted);
        // Memory and consent are set before the scene loads, because the manager acts on them
        // while it starts.
        w.world.services().device->setSystemMemorySizeMB(c.memoryMB);
        w.ads.SetConsent(c.consent);
        w.Start("MainMenu");
        PlayerPrefs::SetInt(k::LevelUnlockRequest, 5);
        const int coins = w.Get(k::totalcoins);
        ASSERT_TRUE(MenuScript::instance);
        MenuScript::instance->LevelUnlockReward(5);
        w.world.Advance(8.0f);
        // The text after << is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(w.ads.calls().empty()) << w.ads.calls().front();
        EXPECT_TRUE(w.NotAvailableShown());
        EXPECT_EQ(w.Get(k::totalcoins), coins);
        EXPECT_EQ(w.Get(k::LevelUnlockRequest), 5) << "kept for a later advert";
    }
}

TEST(AdsCallerManagerTest, ACompletedRewardedAdvertGrantsTheRequestOnce) {
    struct Case {
        int request;
        std::string_view key;  ///< the key that grows, empty for none
        int grows;
    };
    // Requests 1 to 4 add one to a mode's level count and 5 pays 500 coins. The last two rows are
    // numbers with no reward, which must change no balance but are still cleared.
    const Case cases[] = {{1, k::Constructoinlevelsplayed, 1},
                          {2, k::RoadConstructoinlevelsplayed, 1},
                          {3, k::Stuntlevelsplayed, 1},
                          {4, k::DrivingLevelPlayed, 1},
                          {5, k::totalcoins, 500},
                          {0, "", 0},
                          {9, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        AdsWorld w;
        w.Start("MainMenu");
        PlayerPrefs::SetInt(k::LevelUnlockRequest, c.request);
        // Rows without a reward have an empty key, which must not be looked up.
        const int before = c.key.empty() ? 0 : w.Get(c.key);
        const int coins = w.Get(k::totalcoins);
        // The menu's colour and mode buttons ask through the store; the manager serves it next frame.
        PlayerPrefs::SetInt(k::RewardAdCallDB, 1);
        // One step is enough for the manager to pick up the stored flag, clear it and put the
        // advert on screen.
        w.world.Step();
        EXPECT_EQ(w.Get(k::RewardAdCallDB), 0);
        EXPECT_TRUE(w.M().otherAdsShowingBool);
        w.world.Advance(static_cast<float>(w.ads.options().rewardSeconds) + 0.5f);
        if (!c.key.empty()) {
            EXPECT_EQ(w.Get(c.key), before + c.grows);
        }
        // Makes sure that a level reward does not pay coins as well.
        if (c.key != k::totalcoins) {
            EXPECT_EQ(w.Get(k::totalcoins), coins);
        }
        EXPECT_EQ(w.Get(k::LevelUnlockRequest), 0);
        EXPECT_EQ(w.Calls("earned"), 1);
        // Closing afterwards and more frames grant nothing more.
        w.world.Advance(5.0f);
        if (!c.key.empty()) {
            EXPECT_EQ(w.Get(c.key), before + c.grows);
        }
        EXPECT_NE(w.M().rewardedInterstitialAd, 0) << "a fresh one is loaded after use";
        EXPECT_FALSE(w.NotAvailableShown());
    }
}

TEST(AdsCallerManagerTest, TheUnlockButtonRefreshesTheMenuLocksAfterTheGrant) {
    AdsWorld w;
    w.Start("MainMenu");
    ASSERT_TRUE(MenuScript::instance);
    MenuScript::instance->LevelUnlockReward(1);
    // Must be long enough for the advert's countdown, the grant and the menu's refresh after it.
    w.world.Advance(6.0f);
    EXPECT_EQ(w.Get(k::Constructoinlevelsplayed), 1);
    const auto& locks = MenuScript::instance->ConstructionMOdeLocks;
    // The two assertions guard the index and the pointer used next. With a count of 1, the lock at
    // index 1 has to be open.
    ASSERT_GT(locks.size(), 1u);
    ASSERT_TRUE(locks[1]);
    EXPECT_FALSE(locks[1]->activeSelf()) << "CheckUnlockBtn ran after the grant";
}

TEST(AdsCallerManagerTest, ARewardedAdvertClosedEarlyGrantsNothing) {
    AdsWorld w;
    w.Start();
    PlayerPrefs::SetInt(k::LevelUnlockRequest, 5);
    // Scripts only the next show: the advert closes before its reward is earned.
    w.ads.SetNextShow(AdShowOutcome::Closed);
    const int coins = w.Get(k::totalcoins);
    w.WatchRewarded();
    EXPECT_EQ(w.Get(k::totalcoins), coins);
    // The request survives, so a later completed advert can still grant it.
    EXPECT_EQ(w.Get(k::LevelUnlockRequest), 5);
    EXPECT_EQ(w.Calls("earned"), 0);
}

TEST(AdsCallerManagerTest, AnOfflineRequestIsGrantedByTheNextCompletedAdvertFromAnotherButton) {
    AdsWorld w;
    w.Start("MainMenu");
    w.Online(false);
    // Offline the request is stored but no advert starts, so the showing flag stays clear.
    MenuScript::instance->LevelUnlockReward(2);
    w.world.Step();
    EXPECT_TRUE(w.NotAvailableShown());
    EXPECT_FALSE(w.M().otherAdsShowingBool);
    EXPECT_EQ(w.Get(k::LevelUnlockRequest), 2);
    EXPECT_EQ(w.Get(k::RoadConstructoinlevelsplayed), 0);

    w.Online(true);
    // The message stays up until it is hidden, so it is cleared here to let the last check see
    // only a new one.
    w.world.FindByPath(kNotAvailable)->SetActive(false);
    // Another button starts this advert, yet the pending request 2 is what gets granted, because
    // the grant goes by the stored number.
    MenuScript::instance->ModeUnlockOn_reward(0);
    w.world.Advance(6.0f);
    EXPECT_EQ(w.Get(k::RoadConstructoinlevelsplayed), 1);
    EXPECT_EQ(w.Get(k::LevelUnlockRequest), 0);
    EXPECT_FALSE(w.NotAvailableShown());
}

TEST(AdsCallerManagerTest, FailedAndEmptyLoadsAreLoggedAndTheNextRequestRetries) {
    AdsWorld w;
    // Created before Start, so that the errors logged during start-up are caught.
    LogCapture log;
    // Scripted results are used up one per load, in the order queued. The list must therefore
    // follow the order in which the adverts are requested; an added or moved load shifts every
    // result after it.
    w.ads.SetNextLoad(AdFill::Fill);    // rectangle banner, when it starts
    w.ads.SetNextLoad(AdFill::Error);   // rewarded
    w.ads.SetNextLoad(AdFill::NoFill);  // first banner
    w.ads.SetNextLoad(AdFill::Fill);    // second banner
    w.ads.SetNextLoad(AdFill::NoFill);  // interstitial
    w.ads.SetNextLoad(AdFill::Error);   // app open
    w.Start("MainMenu");
    EXPECT_TRUE(log.contains("Rewarded interstitial ad failed to load with error: Internal error.",
                             spdlog::level::err));
    EXPECT_TRUE(
        log.contains("interstitial ad failed to load an ad with error : No fill.", spdlog::level::err));
    EXPECT_TRUE(log.contains("App open ad failed to load with error: Internal error.", spdlog::level::err));
    EXPECT_EQ(w.M().rewardedInterstitialAd, 0);
    EXPECT_EQ(w.M().interstitial, 0);
    EXPECT_EQ(w.M().appOpenAd, 0);
    EXPECT_EQ(w.Calls("load Rewarded"), 1) << "nothing is retried at once";

    // A rewarded request now says so, grants nothing and asks again; the retry fills.
    PlayerPrefs::SetInt(k::LevelUnlockRequest, 5);
    const int coins = w.Get(k::totalcoins);
    // Without a loaded advert this one call shows the message and requests a new advert, which
    // brings the count to 2.
    w.M().RewardedAdShowMultiple();
    EXPECT_TRUE(w.NotAvailableShown());
    EXPECT_EQ(w.Calls("load Rewarded"), 2);
    // All six scripted results are used up by now, so this load fills as usual.
    w.world.Advance(0.5f);
    EXPECT_NE(w.M().rewardedInterstitialAd, 0);
    // An advert that arrives after the failed request pays nothing by itself; it must be watched
    // first.
    EXPECT_EQ(w.Get(k::totalcoins), coins);
    w.WatchRewarded();
    EXPECT_EQ(w.Get(k::totalcoins), coins + 500);
}

TEST(AdsCallerManagerTest, AnswersChangeNothingBetweenFrames) {
    AdsWorld w;
    w.Start();
    PlayerPrefs::SetInt(k::LevelUnlockRequest, 5);
    const int coins = w.Get(k::totalcoins);
    w.M().RewardedAdShowMultiple();
    // Up to just before the reward is due, then give the worker real time to answer.
    w.world.Advance(static_cast<float>(w.ads.options().rewardSeconds) - 0.1f);
    // World time stands still during this real pause, so an answer from the worker thread could
    // only show up here if it were applied outside the frame loop.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(w.Get(k::totalcoins), coins) << "the worker's answer waits for the frame loop";
    // Moves from 0.1 s before the reward is due to 0.1 s after it, where the frame loop applies
    // the grant.
    w.world.Advance(0.2f);
    EXPECT_EQ(w.Get(k::totalcoins), coins + 500);
}

TEST(AdsCallerManagerTest, TheLevelBreakShowsTheInterstitialOrAsksForOne) {
    AdsWorld w;
    w.Start();
    // The id is kept to tell this advert from the one loaded in its place.
    const AdId first = w.M().interstitial;
    ASSERT_NE(first, 0);
    w.M().LevelCompleteAdCall();
    EXPECT_TRUE(w.Called("show " + std::to_string(first)));
    EXPECT_TRUE(w.M().otherAdsShowingBool);
    w.world.Advance(3.0f);
    EXPECT_TRUE(w.M().otherAdsShowingBool) << "stays set after an interstitial";
    EXPECT_EQ(w.Calls("load Interstitial"), 2) << "used once, reloaded on close";
    EXPECT_NE(w.M().interstitial, 0);
    EXPECT_NE(w.M().interstitial, first);

    // None loaded: the flag is cleared and one is asked for.
    w.ads.SetNextLoad(AdFill::NoFill);
    // Asking again drops the loaded interstitial, and the scripted empty answer leaves none.
    w.M().RequestInterstitial();
    w.world.Advance(0.5f);
    ASSERT_EQ(w.M().interstitial, 0);
    w.M().LevelFailedAdCall();
    EXPECT_FALSE(w.M().otherAdsShowingBool);
    // The four loads are the one at start, the reload on close, the explicit request and the one
    // made by this break.
    EXPECT_EQ(w.Calls("load Interstitial"), 4);
    // Lets that fourth load fill, so the next part starts with an interstitial that is loaded but
    // cannot be shown.
    w.world.Advance(0.5f);

    // Loaded but not showable (another advert is on screen): a new one is asked for, flag kept.
    w.M().RewardedAdShowMultiple();
    w.world.Step();
    // The count is taken after the rewarded advert opened, so the increase of one is due to
    // PauseAdCall alone.
    const int loads = w.Calls("load Interstitial");
    w.M().PauseAdCall();
    EXPECT_TRUE(w.M().otherAdsShowingBool);
    EXPECT_EQ(w.Calls("load Interstitial"), loads + 1);
}

TEST(AdsCallerManagerTest, ReturningToTheAppShowsTheAppOpenAdvertUnlessAnotherJustClosedOrItExpired) {
    AdsWorld w;
    w.Start();
    // Within 3 s of a rewarded advert closing: nothing is shown.
    w.WatchRewarded();
    const AdId appOpen = w.M().appOpenAd;
    ASSERT_NE(appOpen, 0);
    // The rewarded advert closed less than half a second ago, well inside the 3 s limit.
    w.ReturnToApp();
    EXPECT_FALSE(w.Called("show " + std::to_string(appOpen)));
    // Waits out the limit, after which the flag that held back the app-open advert is clear again.
    w.world.Advance(3.0f);
    EXPECT_FALSE(w.M().otherAdsShowingBool);

    // Later, it is.
    w.ReturnToApp();
    EXPECT_TRUE(w.Called("show " + std::to_string(appOpen)));
    w.world.Advance(0.1f);
    EXPECT_TRUE(w.M().isShowingAppOpenAd);
    w.world.Advance(3.0f);
    EXPECT_FALSE(w.M().isShowingAppOpenAd) << "clear once it closed";
    const AdId next = w.M().appOpenAd;
    ASSERT_NE(next, 0) << "a new one after use";

    // Loaded more than 4 hours ago: not shown, a new one is asked for.
    const int loads = w.Calls("load AppOpen");
    // Only the service clock moves and no frames run, so the expiry has to be judged by that
    // clock. One second past 4 hours is already too old.
    w.world.services().clock->Advance(std::chrono::duration_cast<TimeSpan>(4h + 1s));
    w.ReturnToApp();
    EXPECT_FALSE(w.Called("show " + std::to_string(next)));
    EXPECT_EQ(w.Calls("load AppOpen"), loads + 1);
}

TEST(AdsCallerManagerTest, AppOpenAdvertsNeedNoConnectionCheck) {
    AdsWorld w;
    w.Start();
    // The connection is cut after Start, when the advert is already loaded, so showing it needs
    // nothing from the network.
    w.Online(false);
    const AdId appOpen = w.M().appOpenAd;
    w.ReturnToApp();
    EXPECT_TRUE(w.Called("show " + std::to_string(appOpen)));
}

TEST(AdsCallerManagerTest, BannersShowAndHideAsAsked) {
    AdsWorld w;
    w.Start();
    AdsCallerManager& m = w.M();
    RectangleBannerAd_aa& rect = *RectangleBannerAd_aa::_instance;
    // The service's view lists the banners on screen, so a banner whose id is missing from it
    // counts as hidden.
    auto shown = [&](AdId id) {
        for (const auto& b : w.ads.view().banners)
            if (b.id == id) return true;
        return false;
    };
    ASSERT_NE(m.bannerView, 0);
    ASSERT_NE(m.RectangleBanner, 0);
    ASSERT_NE(rect.bannerView, 0);
    EXPECT_FALSE(shown(rect.bannerView)) << "hidden once loaded";

    // Both banners are visible after loading, so they are hidden first; the show calls then have a
    // change to make.
    m.HideBanner();
    m.HideBanner_2();
    EXPECT_FALSE(shown(m.bannerView));
    EXPECT_FALSE(shown(m.RectangleBanner));
    m.ShowBanner();
    m.ShowBanner_2();
    rect.ShowBanner();
    EXPECT_TRUE(shown(m.bannerView));
    EXPECT_TRUE(shown(m.RectangleBanner));
    EXPECT_TRUE(shown(rect.bannerView));
    for (const auto& b : w.ads.view().banners)
        if (b.id == rect.bannerView) {
            EXPECT_EQ(b.position, AdPosition::BottomLeft);
        }

    // Offline nothing is shown, but what is shown can still be hidden.
    w.Online(false);
    // Hiding has to work without a connection, or a banner could stay on screen over the game.
    rect.HideBanner();
    m.HideBanner();
    EXPECT_FALSE(shown(rect.bannerView));
    EXPECT_FALSE(shown(m.bannerView));
    rect.ShowBanner();
    m.ShowBanner();
    EXPECT_FALSE(shown(rect.bannerView));
    EXPECT_FALSE(shown(m.bannerView));

    // Class 1: the second banners stay hidden.
    w.Online(true);
    // The class is read on each call, so a change made while running applies to the next show
    // without a reload.
    PlayerPrefs::SetInt(k::QuailitySetting, 1);
    // This banner was still visible from before and has to be hidden first, or the check could not
    // tell a refused show from an earlier one.
    m.HideBanner_2();
    m.ShowBanner_2();
    rect.ShowBanner2();
    EXPECT_FALSE(shown(m.RectangleBanner));
    EXPECT_FALSE(shown(rect.bannerView));
}

TEST(AdsCallerManagerTest, ASecondBannerIsCreatedOnDemandWhenTheFirstLoadHadNone) {
    AdsWorld w;
    w.Online(false);
    w.Start();  // offline: the service initialises, but no banner is created
    EXPECT_EQ(w.M().RectangleBanner, 0);
    w.Online(true);
    w.M().ShowBanner_2();
    // Showing a banner that does not exist creates it. The total of one create call confirms that
    // the offline start made none.
    EXPECT_NE(w.M().RectangleBanner, 0);
    EXPECT_EQ(w.Calls("create banner"), 1);
}

TEST(AdsCallerManagerTest, ModesUnlockGrantsThePendingRequestAtOnce) {
    AdsWorld w;
    w.Start();
    PlayerPrefs::SetInt(k::LevelUnlockRequest, 3);
    // Grants directly, with no advert and no step in between, and clears the request so that it
    // cannot be granted twice.
    w.M().ModesUnlock();
    EXPECT_EQ(w.Get(k::Stuntlevelsplayed), 1);
    EXPECT_EQ(w.Get(k::LevelUnlockRequest), 0);
}

TEST(AdsCallerManagerTest, ReturningToTheMenuKeepsOneOfEachManager) {
    AdsWorld w;
    w.Start("MainMenu");
    // The raw pointer is kept to check that the very same object survives, not merely that some
    // manager exists.
    AdsCallerManager* first = AdsCallerManager::_instance.get();
    const int banners = w.Calls("create banner");
    // Leaves the menu and comes back twice; each return loads a scene that brings its own copies
    // of the managers.
    for (int i = 0; i < 2; ++i) {
        SceneManager::LoadScene(2);
        w.world.Advance(0.5f);
        SceneManager::LoadScene(1);
        // Longer than the 0.2 s set-up wait, so a surplus manager would have had time to
        // initialise and create banners.
        w.world.Advance(1.5f);
    }
    EXPECT_EQ(AdsCallerManager::_instance.get(), first);
    int managers = 0, rects = 0, reviews = 0;
    w.world.VisitComponents(false, [&](Component* c) {
        // A failed cast gives null, so the comparison adds 0 or 1 and each counter ends as the
        // number of components of that type.
        managers += dynamic_cast<AdsCallerManager*>(c) != nullptr;
        rects += dynamic_cast<RectangleBannerAd_aa*>(c) != nullptr;
        reviews += dynamic_cast<ShowReviewManager*>(c) != nullptr;
        return true;
    });
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(rects, 1);
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(w.Calls("create banner"), banners) << "no copy created banners of its own";
    EXPECT_EQ(w.Calls("initialize"), 1);
}

}  // namespace
}  // namespace game
