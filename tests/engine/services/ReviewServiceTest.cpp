/*
 * Runs the two-step store review flow against the local service: a request yields a ReviewInfo,
 * and a launch takes it. Answers come through callbacks that are delivered while the World
 * advances or the dispatcher drains, never inside the call, so each test moves time on before it
 * checks. Failures use the same callbacks with an error code.
 */
#include "engine/services/ReviewService.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/World.h"
#include "engine/services/Services.h"

using namespace engine;

TEST(ReviewServiceTest, RequestThenLaunchAnswersOnTheMainThread) {
    World world;
    ASSERT_EQ(StoreReview::service(), world.services().review.get());
    // The cast is unchecked and relies on a default World installing the local service.
    auto& review = static_cast<LocalReviewService&>(*world.services().review);
    const auto mainThread = std::this_thread::get_id();
    std::optional<ReviewInfo> info;
    // Starts at a value the test does not expect, so a callback that never arrives is noticed.
    ReviewErrorCode launchResult = ReviewErrorCode::Unknown;
    review.RequestReviewFlow([&](std::optional<ReviewInfo> i, ReviewErrorCode e) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        EXPECT_EQ(e, ReviewErrorCode::NoError);
        info = i;
    });
    world.Advance(0.5f);
    // Must stop the test on failure, because the next line dereferences info.
    ASSERT_TRUE(info);
    review.LaunchReviewFlow(*info, [&](ReviewErrorCode e) { launchResult = e; });
    world.Advance(0.5f);
    EXPECT_EQ(launchResult, ReviewErrorCode::NoError);
    EXPECT_EQ(review.requests(), 1);
    EXPECT_EQ(review.launches(), 1);
    EXPECT_FALSE(review.dialogShown()) << "headless only records";
}

TEST(ReviewServiceTest, ErrorsReachTheCaller) {
    World world;
    auto& review = static_cast<LocalReviewService&>(*world.services().review);
    review.FailNextRequest(ReviewErrorCode::PlayStoreNotFound);
    std::optional<ReviewErrorCode> requestError, launchError;
    bool gotInfo = true;
    review.RequestReviewFlow([&](std::optional<ReviewInfo> i, ReviewErrorCode e) {
        gotInfo = i.has_value();
        requestError = e;
    });
    // A default ReviewInfo did not come from a request, so the launch is answered with
    // InvalidRequest. It is queued beside the failing request, and each callback gets its own
    // error.
    review.LaunchReviewFlow(ReviewInfo{}, [&](ReviewErrorCode e) { launchError = e; });
    world.Advance(0.5f);
    EXPECT_FALSE(gotInfo);
    EXPECT_EQ(requestError, ReviewErrorCode::PlayStoreNotFound);
    EXPECT_EQ(launchError, ReviewErrorCode::InvalidRequest) << "a launch without information";
    EXPECT_EQ(ReviewErrorName(ReviewErrorCode::PlayStoreNotFound), "PlayStoreNotFound");
}

TEST(ReviewServiceTest, DesktopDialogTakesARating) {
    MainThreadDispatcher dispatcher;
    // With no delay the answer is due at time 0, so Drain(0) delivers it and no World is needed.
    LocalReviewService review(dispatcher, {.callbackDelay = 0, .showDialog = true});
    // The empty callback is allowed; the launch still goes on to show the dialog.
    review.LaunchReviewFlow(ReviewInfo{1}, {});
    dispatcher.Drain(0);
    ASSERT_TRUE(review.dialogShown());
    review.AnswerDialog(4);
    EXPECT_FALSE(review.dialogShown());
    EXPECT_EQ(review.ratings(), std::vector<int>{4});
}
