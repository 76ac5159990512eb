/*
 * Simulates the store's review flow locally. Both requests and launches settle their error code at
 * once, then answer later through Deliver, which reserves a dispatcher ticket and has the worker
 * fulfil it. The caller's callback therefore runs inside a later Drain. Queued test errors are
 * used up one per call, oldest first.
 */
#include "engine/services/ReviewService.h"

#include "engine/core/Log.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/PlatformWorker.h"
#include "engine/services/Services.h"

namespace engine {

ReviewService::~ReviewService() = default;

std::string_view ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

LocalReviewService::LocalReviewService(MainThreadDispatcher& dispatcher, LocalReviewOptions options)
    : dispatcher_(dispatcher), options_(options), alive_(std::make_shared<bool>(true)) {}

// Destroying the worker joins its thread after its remaining jobs have fulfilled their tickets, so
// the dispatcher must still exist here. Tasks not yet drained find alive_ gone and do nothing.
LocalReviewService::~LocalReviewService() {
    worker_.reset();
}

void LocalReviewService::Deliver(std::function<void()> task) {
    if (!worker_) worker_ = std::make_unique<PlatformWorker>();
    // The ticket is reserved on the calling thread, so due time and order don't depend on the
    // worker. At now = 10.0 with a delay of 0.25 it is due at 10.25.
    const auto ticket = dispatcher_.Reserve(dispatcher_.now() + options_.callbackDelay);
    // The weak pointer guards tasks that capture this: it is the object's existence that is
    // tested, not the bool's value.
    std::weak_ptr<bool> alive = alive_;
    MainThreadDispatcher* dispatcher = &dispatcher_;
    worker_->Run([dispatcher, ticket, alive, task = std::move(task)]() mutable {
        dispatcher->Fulfil(ticket, [alive, task = std::move(task)] {
            if (alive.lock()) task();
        });
    });
}

void LocalReviewService::RequestReviewFlow(InfoCallback done) {
    ++requests_;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    if (!requestErrors_.empty()) {
        error = requestErrors_.front();
        requestErrors_.pop_front();
    }
    // Real ids start at 1 and a failed request uses none up; LaunchReviewFlow relies on this when
    // it rejects ids of 0 or less.
    const int id = error == ReviewErrorCode::NoError ? nextInfo_++ : 0;
    Deliver([error, id, done = std::move(done)] {
        if (!done) return;
        if (error == ReviewErrorCode::NoError)
            done(ReviewInfo{id}, error);
        else
            done(std::nullopt, error);
    });
}

void LocalReviewService::LaunchReviewFlow(const ReviewInfo& info, LaunchCallback done) {
    ++launches_;
    ReviewErrorCode error = info.id > 0 ? ReviewErrorCode::NoError : ReviewErrorCode::InvalidRequest;
    // A queued code replaces the result of the id check, even when the info was invalid.
    if (!launchErrors_.empty()) {
        error = launchErrors_.front();
        launchErrors_.pop_front();
    }
    Log().info("store review requested (launch {})", launches_);
    Deliver([this, error, done = std::move(done)] {
        if (error == ReviewErrorCode::NoError && options_.showDialog) dialogShown_ = true;
        if (done) done(error);
    });
}

// An answer with no dialog open is ignored, so one dialog yields at most one rating. Any number
// outside 1..5 closes it without recording anything.
void LocalReviewService::AnswerDialog(int stars) {
    if (!dialogShown_) return;
    dialogShown_ = false;
    if (stars >= 1 && stars <= 5) ratings_.push_back(stars);
}

ReviewService* StoreReview::service() {
    Services* s = Services::Current();
    ReviewService* review = s != nullptr ? s->review.get() : nullptr;
    if (review == nullptr) Log().error("StoreReview called with no review service");
    return review;
}

}  // namespace engine
