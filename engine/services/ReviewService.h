#pragma once
// The store's in-app review: request the review information, then launch the flow with it. Both
// answer through the MainThreadDispatcher. Whether a prompt is actually shown is the platform's
// choice; the flow reports only errors.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class MainThreadDispatcher;
class PlatformWorker;

enum class ReviewErrorCode { NoError, PlayStoreNotFound, InvalidRequest, ErrorRequestingFlow, Unknown };
std::string_view ReviewErrorName(ReviewErrorCode code);

struct ReviewInfo {
    int id = 0;
};

class ReviewService {
public:
    using InfoCallback = std::function<void(std::optional<ReviewInfo> info, ReviewErrorCode error)>;
    using LaunchCallback = std::function<void(ReviewErrorCode error)>;
    virtual ~ReviewService();
    virtual void RequestReviewFlow(InfoCallback done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback done) = 0;

    /// The desktop's rating dialog, for the window to draw; 0 stars while the player has not chosen.
    virtual bool dialogShown() const = 0;
    /// The player's answer in the dialog: 1..5 stars, or 0 for "not now". Closes it.
    virtual void AnswerDialog(int stars) = 0;
};

struct LocalReviewOptions {
    double callbackDelay = 0.25;
    /// Show the rating dialog (windowed); headless runs only record the launches.
    bool showDialog = false;
};

/// Records every request and launch; a launch shows the rating dialog when enabled. Tests queue
/// errors for the next requests or launches.
class LocalReviewService final : public ReviewService {
public:
    explicit LocalReviewService(MainThreadDispatcher& dispatcher, LocalReviewOptions options = {});
    ~LocalReviewService() override;

    void RequestReviewFlow(InfoCallback done) override;
    void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback done) override;
    bool dialogShown() const override { return dialogShown_; }
    void AnswerDialog(int stars) override;

    void FailNextRequest(ReviewErrorCode code) { requestErrors_.push_back(code); }
    void FailNextLaunch(ReviewErrorCode code) { launchErrors_.push_back(code); }
    int requests() const { return requests_; }
    int launches() const { return launches_; }
    /// Stars given in the dialog, in order.
    const std::vector<int>& ratings() const { return ratings_; }

private:
    void Deliver(std::function<void()> task);

    MainThreadDispatcher& dispatcher_;
    LocalReviewOptions options_;
    std::unique_ptr<PlatformWorker> worker_;
    std::shared_ptr<bool> alive_;
    std::deque<ReviewErrorCode> requestErrors_, launchErrors_;
    int requests_ = 0, launches_ = 0, nextInfo_ = 1;
    bool dialogShown_ = false;
    std::vector<int> ratings_;
};

/// Static access to the current world's review service; null (logged) without one.
struct StoreReview {
    static ReviewService* service();
};

}  // namespace engine
