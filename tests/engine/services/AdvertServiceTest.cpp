/*
 * Runs the local advert service inside a World whose time moves only when a test advances it. A
 * test asks for a load or a show and then advances the world; the answers are prepared on a worker
 * thread and reach the callbacks on the main thread during that advance. A successful load hands
 * back a non-zero id, which is then used for showing. What is on screen is read from view(), and
 * outcomes can be queued ahead with SetNextLoad and SetNextShow.
 */
#include "engine/services/AdvertService.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/World.h"
#include "engine/services/Services.h"

using namespace engine;

namespace {

struct AdsFixture : ::testing::Test {
    World world;
    // Bound to the service that the World owns, so world has to be declared above it. The cast
    // relies on a default World being set up with the local service.
    LocalAdvertService& ads = static_cast<LocalAdvertService&>(*world.services().ads);
    const std::thread::id mainThread = std::this_thread::get_id();
    // Raised by Check, which the callbacks call; tests expect it to be 0 at the end.
    int offMain = 0;

    /// Wraps a callback so it counts calls made off the main thread.
    void Check() {
        if (std::this_thread::get_id() != mainThread) ++offMain;
    }
    // Asks for an advert and waits half a second of world time for the answer. The callback writes
    // to this function's local, so the answer has to arrive within that advance. A result of 0
    // means there is no advert to show, and the reason goes to error when the caller passes one.
    AdId LoadNow(AdFormat format, std::optional<AdError>* error = nullptr) {
        AdId got = 0;
        ads.Load(format, "unit", [&, error](AdId id, std::optional<AdError> e) {
            Check();
            got = id;
            if (error) *error = e;
        });
        world.Advance(0.5f);
        return got;
    }
};

}  // namespace

// The callbacks append to one list, so the final comparison proves the order as well as the count:
// opened, then earned, then closed. A failed show would add its own entry and break the match.
TEST_F(AdsFixture, RewardedAdvertEarnsThenClosesOnTheMainThread) {
    bool initDone = false;
    MobileAds::Initialize([&] {
        Check();
        initDone = true;
    });
    EXPECT_FALSE(initDone) << "answers arrive later, never inside the call";
    world.Advance(0.5f);
    ASSERT_TRUE(initDone);

    const AdId ad = LoadNow(AdFormat::Rewarded);
    ASSERT_NE(ad, 0);
    EXPECT_TRUE(ads.CanShow(ad));
    EXPECT_NE(ads.workerThread(), mainThread) << "answers are produced on the worker";

    std::vector<std::string> events;
    ads.Show(ad, {.onOpened = [&] { events.push_back("opened"); },
                  .onEarned =
                      [&](const AdReward&) {
                          Check();
                          events.push_back("earned");
                      },
                  .onClosed =
                      [&] {
                          Check();
                          events.push_back("closed");
                      },
                  .onFailedToShow = [&](const AdError&) { events.push_back("failed"); }});
    EXPECT_FALSE(ads.CanShow(ad)) << "each advert shows once";
    world.Advance(1.0f);
    ASSERT_TRUE(ads.view().fullScreen);
    EXPECT_GT(ads.view().fullScreen->secondsLeft, 0.0);
    // One second has already passed, so a further rewardSeconds takes the show beyond its
    // countdown, and it closes by itself.
    world.Advance(static_cast<float>(ads.options().rewardSeconds));
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "earned", "closed"}));
    EXPECT_FALSE(ads.view().fullScreen);
    EXPECT_EQ(offMain, 0);
}

TEST_F(AdsFixture, LoadOutcomesFollowTheQueueThenReachability) {
    struct Case {
        std::optional<AdFill> queued;
        bool offline;
        std::optional<std::string> error;
    };
    // A queued outcome wins over the network: the first row is offline and still gets an advert.
    // It also serves one load only, because the fourth row follows a queued error and must get the
    // offline answer, "No fill.", instead of "Internal error." again.
    const Case cases[] = {{AdFill::Fill, true, std::nullopt},
                          {AdFill::NoFill, false, "No fill."},
                          {AdFill::Error, false, "Internal error."},
                          {std::nullopt, true, "No fill."},
                          {std::nullopt, false, std::nullopt}};
    for (const Case& c : cases) {
        world.services().network->setReachability(c.offline
                                                      ? NetworkReachability::NotReachable
                                                      : NetworkReachability::ReachableViaLocalAreaNetwork);
        if (c.queued) ads.SetNextLoad(*c.queued);
        std::optional<AdError> error;
        const AdId id = LoadNow(AdFormat::Interstitial, &error);
        EXPECT_EQ(id != 0, !c.error.has_value());
        EXPECT_EQ(error ? std::optional<std::string>(error->message) : std::nullopt, c.error);
    }
    EXPECT_EQ(offMain, 0);
}

// Nothing was ever loaded under this id. The refusal comes through the callback after time has
// advanced, not as a result of Show.
TEST_F(AdsFixture, ShowingWhatIsNotLoadedFails) {
    std::optional<AdError> failed;
    AdShowCallbacks cb;
    cb.onFailedToShow = [&](const AdError& e) {
        Check();
        failed = e;
    };
    ads.Show(12345, cb);
    world.Advance(0.5f);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, 4);
    EXPECT_EQ(offMain, 0);
}

// The same callbacks serve three shows, so the counters add up: only the first show earns, while
// closed goes from 1 to 2 to 3.
TEST_F(AdsFixture, WithoutAutoCloseThePanelWaitsForItsCloseButton) {
    LocalAdvertOptions o = ads.options();
    o.autoClose = false;
    ads.SetOptions(o);
    const AdId first = LoadNow(AdFormat::Rewarded);
    int earned = 0, closed = 0;
    AdShowCallbacks cb;
    cb.onEarned = [&](const AdReward&) { ++earned; };
    cb.onClosed = [&] { ++closed; };
    ads.Show(first, cb);
    world.Advance(static_cast<float>(o.rewardSeconds) + 1.0f);
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(ads.view().fullScreen);
    EXPECT_TRUE(ads.view().fullScreen->rewardEarned);
    ads.CloseFullScreen();
    // The close is reported in a later frame, so one Step is needed before the counter changes.
    world.Step();
    EXPECT_EQ(closed, 1);

    // Closed before the countdown ends: no reward.
    const AdId second = LoadNow(AdFormat::Rewarded);
    ads.Show(second, cb);
    world.Advance(1.0f);
    ads.CloseFullScreen();
    // Waiting out the full countdown after the early close shows that no reward arrives late.
    world.Advance(static_cast<float>(o.rewardSeconds));
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 2);

    // The driver's queued outcome ends the show by itself.
    const AdId third = LoadNow(AdFormat::Rewarded);
    // Queued before Show so that this show picks it up. It ends without CloseFullScreen even
    // though autoClose is still off.
    ads.SetNextShow(AdShowOutcome::Closed);
    ads.Show(third, cb);
    world.Advance(1.0f);
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 3);
}

// A banner appears in the view only when it is loaded and not hidden. Hiding keeps it loaded, so
// ShowBanner brings the rectangle back without a second load, while the destroyed one is gone from
// the list.
TEST_F(AdsFixture, BannersShowAtTheirPositionOnceLoaded) {
    const AdId top = ads.CreateBanner("b1", AdSize::Banner, AdPosition::Top);
    const AdId rect = ads.CreateBanner("b2", AdSize::MediumRectangle, AdPosition::BottomLeft);
    EXPECT_TRUE(ads.view().banners.empty()) << "not loaded yet";
    ads.LoadBanner(top, {});
    ads.LoadBanner(rect, {});
    world.Advance(0.5f);
    ASSERT_EQ(ads.view().banners.size(), 2u);
    ads.HideBanner(rect);
    ASSERT_EQ(ads.view().banners.size(), 1u);
    EXPECT_EQ(ads.view().banners[0].id, top);
    ads.SetBannerPosition(top, AdPosition::Bottom);
    EXPECT_EQ(ads.view().banners[0].position, AdPosition::Bottom);
    ads.DestroyBanner(top);
    ads.ShowBanner(rect);
    ASSERT_EQ(ads.view().banners.size(), 1u);
    EXPECT_EQ(ads.view().banners[0].size, AdSize::MediumRectangle);
}

TEST(AdvertServiceTest, AdFillNames) {
    EXPECT_EQ(ParseAdFill("fill"), AdFill::Fill);
    EXPECT_EQ(ParseAdFill("nofill"), AdFill::NoFill);
    EXPECT_EQ(ParseAdFill("error"), AdFill::Error);
    // An unknown word gives an empty result rather than a default outcome.
    EXPECT_FALSE(ParseAdFill("maybe"));
}

TEST_F(AdsFixture, DestroyedWhileLoadingAnswersWithNothingToShow) {
    std::optional<AdError> error;
    // Starts at -1, so that reading 0 later proves the callback ran. Load itself returns an id
    // straight away; the callback's 0 is what says that nothing can be shown.
    AdId got = -1;
    const AdId loading = ads.Load(AdFormat::AppOpen, "unit", [&](AdId id, std::optional<AdError> e) {
        got = id;
        error = e;
    });
    ads.Destroy(loading);
    world.Advance(0.5f);
    EXPECT_EQ(got, 0);
    ASSERT_TRUE(error);
    EXPECT_FALSE(ads.CanShow(loading));
}
