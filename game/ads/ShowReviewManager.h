#pragma once
#include <optional>

#include "engine/Script.h"

namespace game {

/// Asks the store for a rating prompt; whether it shows is the store's decision.
class ShowReviewManager : public engine::Behaviour {
    CSIM_CLASS(ShowReviewManager, engine::Behaviour)
public:
    static engine::Ref<ShowReviewManager> _instance;

    /// The review information of the request in flight; cleared once the flow is launched.
    std::optional<engine::ReviewInfo> reviewInfo;

    void Start() override;

    void showReviewCard();

private:
    void LaunchReview();
    // Each request counts up, so an answer to an older one is dropped.
    int request_ = 0;
};

}  // namespace game
