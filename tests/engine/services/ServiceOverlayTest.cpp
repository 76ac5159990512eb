#include "engine/services/ServiceOverlay.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

int Count(const UiDrawList& list) {
    return static_cast<int>(list.cmds.size());
}

// Matches part of a text command, so callers need not know the full wording around it.
bool Shows(const UiDrawList& list, const std::string& text) {
    for (const UiCmd& c : list.cmds)
        if (const auto* t = std::get_if<UiTextCmd>(&c.cmd); t && t->text.find(text) != std::string::npos)
            return true;
    return false;
}

struct OverlayTest : ::testing::Test {
    // Panels are turned on so that there is something to draw, and adverts do not close by
    // themselves, which leaves the moment of closing to the test. The services must be in place
    // before the World is built, since it takes them over.
    OverlayTest() {
        LocalServicesOptions o;
        o.panels = true;
        o.adsAutoClose = false;
        WorldOptions wo;
        wo.services = std::make_unique<Services>(Services::Local(o));
        world = std::make_unique<World>(std::move(wo));
    }
    Services& services() { return world->services(); }
    UiDrawList Draw() {
        UiDrawList list;
        // Uses unscaled time, so the overlay keeps moving while the game is paused.
        AppendServiceOverlay(services(), world->time().unscaledTime, list);
        return list;
    }
    std::unique_ptr<World> world;
};

}  // namespace

TEST_F(OverlayTest, NothingShownDrawsNothing) {
    EXPECT_EQ(Count(Draw()), 0);
    EXPECT_FALSE(ServiceOverlayPointerDown(services(), {640, 360}));
}

TEST_F(OverlayTest, BannersSitAtTheirPositions) {
    AdvertService& ads = *services().ads;
    const AdId b = ads.CreateBanner("b", AdSize::MediumRectangle, AdPosition::BottomLeft);
    ads.LoadBanner(b, {});
    // Loading answers after a delay, so the banner can be drawn only once time has passed.
    world->Advance(0.5f);
    const Rect r = BannerRect(AdSize::MediumRectangle, AdPosition::BottomLeft);
    EXPECT_EQ(r.x, 0);
    // The overlay works in a space 720 high, so a bottom banner ends exactly there, and a left one
    // starts at x = 0.
    EXPECT_EQ(r.y + r.height, 720);
    const UiDrawList list = Draw();
    ASSERT_GT(Count(list), 0);
    EXPECT_EQ(std::get<UiImageCmd>(list.cmds[0].cmd).rect.x, r.x);
    EXPECT_TRUE(ServiceOverlayPointerDown(services(), {r.x + 10, r.y + 10})) << "a banner takes its presses";
    // Near the top right, far from the banner: a banner blocks only its own area, unlike a
    // full-screen advert.
    EXPECT_FALSE(ServiceOverlayPointerDown(services(), {1200, 10}));
}

TEST_F(OverlayTest, RewardedPanelCountsDownAndItsCloseButtonCloses) {
    AdvertService& ads = *services().ads;
    AdId ad = 0;
    // The id is known only through the callback, so ad stays 0 until the Advance below.
    ads.Load(AdFormat::Rewarded, "r", [&](AdId id, std::optional<AdError>) { ad = id; });
    world->Advance(0.5f);
    bool closed = false;
    AdShowCallbacks cb;
    cb.onClosed = [&] { closed = true; };
    ads.Show(ad, cb);
    world->Step();
    EXPECT_TRUE(Shows(Draw(), "Reward in 5"));
    EXPECT_TRUE(ServiceOverlayPointerDown(services(), {640, 360})) << "the panel takes every press";
    // Gives a close that was wrongly triggered by the centre press the chance to arrive before
    // closed is checked.
    world->Step();
    EXPECT_FALSE(closed);
    const Rect close = AdCloseButtonRect();
    // Five units inside the corner, so the press lands on the button and not on its edge.
    EXPECT_TRUE(ServiceOverlayPointerDown(services(), {close.x + 5, close.y + 5}));
    world->Step();
    EXPECT_TRUE(closed);
    EXPECT_EQ(Count(Draw()), 0);
}

TEST_F(OverlayTest, RatingDialogTakesAStarOrNotNow) {
    auto& review = static_cast<LocalReviewService&>(*services().review);
    // 4 stands for the fourth star and 0 for the "not now" button. The second pass also shows that
    // the dialog can open again after an answer.
    for (int answer : {4, 0}) {
        review.LaunchReviewFlow(ReviewInfo{1}, {});
        world->Advance(0.5f);
        ASSERT_TRUE(Shows(Draw(), "Enjoying the game?"));
        const Rect r = answer > 0 ? ReviewStarRect(answer) : ReviewNotNowRect();
        EXPECT_TRUE(ServiceOverlayPointerDown(services(), {r.x + 5, r.y + 5}));
        EXPECT_FALSE(review.dialogShown());
    }
    // Two dialogs but one rating: declining closes the dialog and records nothing.
    EXPECT_EQ(review.ratings(), std::vector<int>{4});
}

TEST_F(OverlayTest, BusyIndicatorHasTwoLooks) {
    BusyIndicator& busy = *services().busy;
    busy.Show();
    // Both looks use 12 images; style 0 makes them 12 wide and style 2 makes them 6.
    for (int style : {0, 2}) {
        busy.SetStyle(style);
        const UiDrawList list = Draw();
        ASSERT_EQ(Count(list), 12);
        const float size = std::get<UiImageCmd>(list.cmds[0].cmd).rect.width;
        EXPECT_EQ(size, style == 0 ? 12.0f : 6.0f);
    }
    busy.Stop();
    EXPECT_EQ(Count(Draw()), 0);
}

TEST_F(OverlayTest, EscapeClosesTheAdvertAndDismissesTheDialog) {
    EXPECT_FALSE(ServiceOverlayKeyDown(services(), "Escape")) << "nothing shown: the game gets its keys";
    AdvertService& ads = *services().ads;
    AdId ad = 0;
    ads.Load(AdFormat::Interstitial, "i", [&](AdId id, std::optional<AdError>) { ad = id; });
    world->Advance(0.5f);
    ads.Show(ad, {});
    world->Step();
    // The key is taken but does nothing, so the advert is still there for Escape to close.
    EXPECT_TRUE(ServiceOverlayKeyDown(services(), "Space")) << "a full-screen advert takes every key";
    EXPECT_TRUE(ServiceOverlayKeyDown(services(), "Escape"));
    world->Step();
    EXPECT_FALSE(ads.view().fullScreen);

    auto& review = static_cast<LocalReviewService&>(*services().review);
    review.LaunchReviewFlow(ReviewInfo{1}, {});
    world->Advance(0.5f);
    EXPECT_TRUE(ServiceOverlayKeyDown(services(), "Escape"));
    EXPECT_FALSE(review.dialogShown());
    // Escape counts as declining, the same as the "not now" button, so no rating is stored.
    EXPECT_TRUE(review.ratings().empty());
}
