#pragma once
// The advertising platform: initialisation, consent, banners, interstitials, rewarded and app-open
// adverts. Every answer (load results, reward earned, closed) comes back through the world's
// MainThreadDispatcher, so it runs in the frame loop and never on the platform's thread. The service
// holds no game rules: when to show what is the game's business.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class MainThreadDispatcher;
class NetworkService;
class PlatformWorker;

enum class AdSize { Banner, MediumRectangle };  ///< 320x50 and 300x250 points
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class AdFormat { Interstitial, Rewarded, AppOpen };
/// What the next load gets: an advert, no advert to show, or a failure.
enum class AdFill { Fill, NoFill, Error };
/// How the next full-screen show ends: the reward is earned (rewarded adverts) and it closes, or the
/// player closes it first.
enum class AdShowOutcome { Earned, Closed };
enum class ConsentState { Unknown, NotRequired, Required, Obtained };

/// 0 is no advert.
using AdId = int;

struct AdError {
    int code = 0;
    std::string message;
};
struct AdReward {
    std::string type = "reward";
    double amount = 1;
};

using AdLoadCallback = std::function<void(AdId id, std::optional<AdError> error)>;
struct AdShowCallbacks {
    std::function<void()> onOpened;
    std::function<void(const AdReward&)> onEarned;  ///< rewarded adverts only
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToShow;
};

/// What the window draws: the shown banners and the full-screen advert, if any.
struct AdsView {
    struct Banner {
        AdId id = 0;
        AdSize size = AdSize::Banner;
        AdPosition position = AdPosition::Top;
        std::string unit;
    };
    struct FullScreen {
        AdId id = 0;
        AdFormat format = AdFormat::Interstitial;
        /// Rewarded: seconds until the reward is earned (0 once earned).
        double secondsLeft = 0;
        bool rewardEarned = false;
    };
    std::vector<Banner> banners;
    std::optional<FullScreen> fullScreen;
};

std::string_view AdFormatName(AdFormat f);
std::optional<AdFill> ParseAdFill(std::string_view text);

class AdvertService {
public:
    virtual ~AdvertService();

    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual bool initialized() const = 0;
    virtual ConsentState consent() const = 0;
    virtual void SetConsent(ConsentState state) = 0;

    // Banners. A loaded banner is shown unless it was hidden.
    virtual AdId CreateBanner(std::string unit, AdSize size, AdPosition position) = 0;
    virtual void LoadBanner(AdId banner, std::function<void(std::optional<AdError>)> done = {}) = 0;
    virtual void ShowBanner(AdId banner) = 0;
    virtual void HideBanner(AdId banner) = 0;
    virtual void SetBannerPosition(AdId banner, AdPosition position) = 0;
    virtual void DestroyBanner(AdId banner) = 0;

    // Full-screen adverts; each loaded advert shows once.
    /// The advert's id at once (Destroy works while it loads); `done` gets it again when loaded.
    virtual AdId Load(AdFormat format, std::string unit, AdLoadCallback done) = 0;
    virtual bool CanShow(AdId ad) const = 0;
    virtual void Show(AdId ad, AdShowCallbacks callbacks) = 0;
    virtual void Destroy(AdId ad) = 0;

    // The driver and tests script outcomes; each queued value is used once, in order.
    virtual void SetNextLoad(AdFill fill) = 0;
    virtual void SetNextShow(AdShowOutcome outcome) = 0;

    // The window.
    virtual AdsView view() const = 0;
    /// The full-screen advert's close button.
    virtual void CloseFullScreen() = 0;
};

struct LocalAdvertOptions {
    /// Game-time seconds before an answer arrives.
    double callbackDelay = 0.25;
    /// A rewarded advert counts down this long before the reward is earned.
    double rewardSeconds = 5;
    /// An interstitial or app-open advert that closes by itself does so after this long.
    double autoCloseSeconds = 2;
    /// Loads get this unless the driver queued another outcome; no network means no fill.
    AdFill fill = AdFill::Fill;
    /// Full-screen adverts end by themselves (headless and scripted runs); otherwise they wait for the
    /// close button, except when the driver queued an outcome.
    bool autoClose = true;
};

/// The desktop's advert provider: the game's own house adverts, answered on a worker thread after a
/// short delay. It fills, fails and takes time as configured. Also the test double: with a zero delay
/// and queued outcomes it answers on the next frame, and calls() lists what was asked of it.
class LocalAdvertService final : public AdvertService {
public:
    LocalAdvertService(MainThreadDispatcher& dispatcher, const NetworkService* network,
                       LocalAdvertOptions options = {});
    ~LocalAdvertService() override;

    void Initialize(std::function<void()> onComplete) override;
    bool initialized() const override { return initialized_; }
    ConsentState consent() const override { return consent_; }
    void SetConsent(ConsentState state) override { consent_ = state; }

    AdId CreateBanner(std::string unit, AdSize size, AdPosition position) override;
    void LoadBanner(AdId banner, std::function<void(std::optional<AdError>)> done) override;
    void ShowBanner(AdId banner) override;
    void HideBanner(AdId banner) override;
    void SetBannerPosition(AdId banner, AdPosition position) override;
    void DestroyBanner(AdId banner) override;

    AdId Load(AdFormat format, std::string unit, AdLoadCallback done) override;
    bool CanShow(AdId ad) const override;
    void Show(AdId ad, AdShowCallbacks callbacks) override;
    void Destroy(AdId ad) override;

    void SetNextLoad(AdFill fill) override { nextLoads_.push_back(fill); }
    void SetNextShow(AdShowOutcome outcome) override { nextShows_.push_back(outcome); }

    AdsView view() const override;
    void CloseFullScreen() override;

    const LocalAdvertOptions& options() const { return options_; }
    void SetOptions(const LocalAdvertOptions& options) { options_ = options; }
    /// Every operation asked of the service, in order ("load Rewarded unit-id", "show 3", ...).
    const std::vector<std::string>& calls() const { return calls_; }
    /// The thread the answers are produced on (the worker's, once it started).
    std::thread::id workerThread() const;

private:
    struct Banner {
        std::string unit;
        AdSize size = AdSize::Banner;
        AdPosition position = AdPosition::Top;
        bool loaded = false;
        bool visible = true;
    };
    struct FullScreenAd {
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        bool loaded = false;
        bool used = false;
    };
    struct Showing {
        AdId id = 0;
        AdFormat format = AdFormat::Interstitial;
        double started = 0;
        bool rewardEarned = false;
        AdShowCallbacks callbacks;
    };

    /// Runs `task` on the main thread `delay` seconds from now, produced on the worker.
    void Deliver(double delay, std::function<void()> task);
    AdFill TakeLoadOutcome();
    std::optional<AdError> LoadError(AdFill fill) const;
    void EarnReward();
    void Close();

    MainThreadDispatcher& dispatcher_;
    const NetworkService* network_;
    LocalAdvertOptions options_;
    std::unique_ptr<PlatformWorker> worker_;
    std::shared_ptr<bool> alive_;

    bool initialized_ = false;
    ConsentState consent_ = ConsentState::NotRequired;
    AdId nextId_ = 1;
    std::map<AdId, Banner> banners_;
    std::map<AdId, FullScreenAd> ads_;
    std::optional<Showing> showing_;
    std::deque<AdFill> nextLoads_;
    std::deque<AdShowOutcome> nextShows_;
    std::vector<std::string> calls_;
};

/// Static access to the current world's advert service; null (logged) without one.
struct MobileAds {
    static AdvertService* service();
    static void Initialize(std::function<void()> onComplete);
};

}  // namespace engine
