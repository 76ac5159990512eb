// The rating prompt: one request and one launch per ask, errors logged by name, the first manager
// kept, and the completed levels that ask for it.
#include "game/ads/ShowReviewManager.h"

#include <gtest/gtest.h>

#include "engine/Script.h"
#include "game/ads/AdsCallerManager.h"
#include "game/level/LevelFixture.h"

namespace game {
namespace {

using namespace engine;

// One scene holds two managers, "Review" listed first and "Later" second, so each test also runs
// with a duplicate present.
struct ReviewWorld {
    World world;
    LocalReviewService& review = static_cast<LocalReviewService&>(*world.services().review);

    ReviewWorld() {
        world.MakeCurrent();
        SceneLoadResult r = world.GetSystem<SceneSystem>().LoadFromString(
            R"({"objects": [{"name": "Review", "components": {"ShowReviewManager": {}}},
                            {"name": "Later", "components": {"ShowReviewManager": {}}}]})",
            "Review.json");
        // The fatal ASSERT macros can't be used in a constructor, because they return from it with
        // a value, so a failed load is recorded and construction goes on.
        EXPECT_TRUE(r.ok) << r.ErrorText();
        world.Step();
    }
    ShowReviewManager& M() { return *ShowReviewManager::_instance; }
};

TEST(ShowReviewManagerTest, EachAskRequestsOnceAndLaunchesWithTheInformation) {
    ReviewWorld w;
    ASSERT_TRUE(ShowReviewManager::_instance);
    EXPECT_EQ(ShowReviewManager::_instance->gameObject()->name(), "Review")
        << "a later one does not replace it";
    w.M().showReviewCard();
    EXPECT_EQ(w.review.requests(), 1);
    // The request is counted inside the call itself, while the launch needs the world to advance.
    // Checking between the two proves they are separate steps.
    EXPECT_EQ(w.review.launches(), 0) << "the launch waits for the information";
    w.world.Advance(1.0f);
    EXPECT_EQ(w.review.requests(), 1);
    EXPECT_EQ(w.review.launches(), 1);
    EXPECT_FALSE(w.M().reviewInfo) << "cleared once launched";

    // A second ask must make a new request. Had the information of the first one been kept, the
    // request count could have stayed at 1.
    w.M().showReviewCard();
    w.world.Advance(1.0f);
    EXPECT_EQ(w.review.requests(), 2);
    EXPECT_EQ(w.review.launches(), 2);
}

TEST(ShowReviewManagerTest, ErrorsAreLoggedByName) {
    ReviewWorld w;
    LogCapture log;
    // The failure is armed for one request only. It stops the first ask before any launch, and the
    // second ask below gets its information and reaches the launch step.
    w.review.FailNextRequest(ReviewErrorCode::PlayStoreNotFound);
    w.M().showReviewCard();
    w.world.Advance(1.0f);
    EXPECT_EQ(w.review.launches(), 0);
    EXPECT_TRUE(log.contains(
        std::string("review info error: ") + std::string(ReviewErrorName(ReviewErrorCode::PlayStoreNotFound)),
        spdlog::level::err));

    w.review.FailNextLaunch(ReviewErrorCode::ErrorRequestingFlow);
    w.M().showReviewCard();
    w.world.Advance(1.0f);
    // A launch that fails is still counted, so the total goes from 0 to 1 here.
    EXPECT_EQ(w.review.launches(), 1);
    EXPECT_TRUE(log.contains(std::string("review launch error: ") +
                                 std::string(ReviewErrorName(ReviewErrorCode::ErrorRequestingFlow)),
                             spdlog::level::err));
}

struct ReviewAfterLevel : leveltest::LevelWorld {};

// Levels 4, 8 and 12 are multiples of four and ask once, while 5 and 1 do not ask. The cases cover
// three modes to show that the rule is not tied to one of them.
TEST_F(ReviewAfterLevel, EveryFourthLevelCompletedAsksForARating) {
    struct Case {
        Mode mode;
        int level;
        int asks;
    };
    const Case cases[] = {{Mode::AutoExcavator, 4, 1},
                          {Mode::AutoExcavator, 8, 1},
                          {Mode::AutoExcavator, 5, 0},
                          {Mode::Forklift, 12, 1},
                          {Mode::Stunt, 1, 0}};
    auto& review = static_cast<LocalReviewService&>(*world.services().review);
    // The managers come from the menu and live on into the level.
    ASSERT_TRUE(scenes().LoadFromString(R"({"objects": [{"template": "AdsManager"}]})", "Ads.json").ok);
    world.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ModeOf(c.mode).selectionFlag) + " " + std::to_string(c.level));
        // All cases share one world and one service, whose count keeps growing, so each case is
        // judged by the difference from this value.
        const int before = review.requests();
        Play(c.mode, c.level);
        gm().complete_call();
        world.Advance(2.0f);
        EXPECT_EQ(review.requests() - before, c.asks);
    }
}

}  // namespace
}  // namespace game
