/*
 * Runs the store's review flow in two steps: showReviewCard asks for the review information, and
 * its callback hands that to LaunchReview. Both steps fetch the service again and stop quietly
 * without one.
 */
#include "game/ads/ShowReviewManager.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ShowReviewManager) {
    CSIM_METHOD(showReviewCard);
}

Ref<ShowReviewManager> ShowReviewManager::_instance;

void ShowReviewManager::Start() {
    // The first instance to start stays registered; a later one returns without replacing it.
    if (_instance) return;
    _instance = this;
    // Under the advert manager it lives as long as that; on its own it keeps its root alive.
    if (!transform()->parent()) DontDestroyOnLoad(gameObject());
}

void ShowReviewManager::showReviewCard() {
    ReviewService* review = StoreReview::service();
    if (!review) return;
    const int request = ++request_;
    // The answer may come after this object is gone, so the callback holds a Ref and tests it
    // before use.
    Ref<ShowReviewManager> self = this;
    review->RequestReviewFlow([self, request](std::optional<ReviewInfo> info, ReviewErrorCode error) {
        ShowReviewManager* m = self.get();
        // With two quick calls numbered 1 and 2, the answer to 1 finds request_ at 2 and is
        // dropped.
        if (!m || request != m->request_) return;
        if (error != ReviewErrorCode::NoError || !info) {
            Log().error("review info error: {}", ReviewErrorName(error));
            return;
        }
        m->reviewInfo = info;
        m->LaunchReview();
    });
}

void ShowReviewManager::LaunchReview() {
    ReviewService* review = StoreReview::service();
    if (!review || !reviewInfo) return;
    // Copied before the reset, so the information serves one launch and the copy outlives the
    // cleared field.
    const ReviewInfo info = *reviewInfo;
    reviewInfo.reset();
    review->LaunchReviewFlow(info, [](ReviewErrorCode error) {
        if (error != ReviewErrorCode::NoError) Log().error("review launch error: {}", ReviewErrorName(error));
    });
}

}  // namespace game
