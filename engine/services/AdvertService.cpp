/*
 * Simulates an advert platform in process: each load or show settles its outcome when it is
 * called, and the answer arrives later. Deliver carries these answers: it reserves a dispatcher
 * slot on the calling thread, and a worker then fills that slot with the callback. A full-screen
 * advert goes through Load, Show and Close, with showing_ as the single on-screen slot. Delayed
 * tasks look their advert up again when they run, because it may have been destroyed or closed in
 * the meantime.
 */
#include "engine/services/AdvertService.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/NetworkService.h"
#include "engine/services/PlatformWorker.h"
#include "engine/services/Services.h"

namespace engine {

AdvertService::~AdvertService() = default;

std::string_view AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::AppOpen:
            return "AppOpen";
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    return "?";
}

// The match is exact and case-sensitive; any other text gives nullopt.
std::optional<AdFill> ParseAdFill(std::string_view text) {
    if (text == "fill") return AdFill::Fill;
    if (text == "nofill") return AdFill::NoFill;
    if (text == "error") return AdFill::Error;
    return std::nullopt;
}

// Only the lifetime of alive_ matters, not its value: delayed tasks hold weak pointers to it.
LocalAdvertService::LocalAdvertService(MainThreadDispatcher& dispatcher, const NetworkService* network,
                                       LocalAdvertOptions options)
    : dispatcher_(dispatcher), network_(network), options_(options), alive_(std::make_shared<bool>(true)) {}

// Slots already fulfilled may still wait in the dispatcher; they do nothing once alive_ is
// destroyed along with the members.
LocalAdvertService::~LocalAdvertService() {
    // Joins the worker: no job is left to fulfil a slot after this.
    worker_.reset();
}

std::thread::id LocalAdvertService::workerThread() const {
    return worker_ ? worker_->threadId() : std::thread::id{};
}

void LocalAdvertService::Deliver(double delay, std::function<void()> task) {
    // The worker is started on first use, so worlds that never ask for an advert own no thread.
    if (!worker_) worker_ = std::make_unique<PlatformWorker>();
    // Reserving before the worker starts on the job fixes the due time by the caller's clock: a
    // 0.25 delay at time 10 is due at 10.25, however late the worker runs.
    const MainThreadDispatcher::Ticket ticket = dispatcher_.Reserve(dispatcher_.now() + delay);
    std::weak_ptr<bool> alive = alive_;
    MainThreadDispatcher* dispatcher = &dispatcher_;
    worker_->Run([dispatcher, ticket, alive, task = std::move(task)]() mutable {
        dispatcher->Fulfil(ticket, [alive, task = std::move(task)] {
            // Tasks capture a raw this, so they must not run once the service is gone.
            if (alive.lock()) task();
        });
    });
}

// A queued outcome wins over the network state, so a queued Fill succeeds even when offline. A
// null network_ skips the reachability check.
AdFill LocalAdvertService::TakeLoadOutcome() {
    if (!nextLoads_.empty()) {
        const AdFill f = nextLoads_.front();
        nextLoads_.pop_front();
        return f;
    }
    if (network_ != nullptr && network_->reachability() == NetworkReachability::NotReachable)
        return AdFill::NoFill;
    return options_.fill;
}

// Success is nullopt. Code 0 is a real error here, so test the optional and not the code.
std::optional<AdError> LocalAdvertService::LoadError(AdFill fill) const {
    switch (fill) {
        case AdFill::Fill:
            return std::nullopt;
        case AdFill::NoFill:
            return AdError{3, "No fill."};
        case AdFill::Error:
            return AdError{0, "Internal error."};
    }
    return std::nullopt;
}

void LocalAdvertService::Initialize(std::function<void()> onComplete) {
    calls_.push_back("initialize");
    Deliver(options_.callbackDelay, [this, onComplete = std::move(onComplete)] {
        // Set before the callback, so onComplete already sees initialized() as true.
        initialized_ = true;
        if (onComplete) onComplete();
    });
}

AdId LocalAdvertService::CreateBanner(std::string unit, AdSize size, AdPosition position) {
    // Banners and full-screen adverts draw from one counter, so an id is never in both maps.
    const AdId id = nextId_++;
    calls_.push_back(fmt::format("create banner {} {}", id, unit));
    banners_[id] = Banner{std::move(unit), size, position, false, true};
    return id;
}

void LocalAdvertService::LoadBanner(AdId banner, std::function<void(std::optional<AdError>)> done) {
    calls_.push_back(fmt::format("load banner {}", banner));
    // An unknown banner fails without using up a queued outcome.
    std::optional<AdError> error =
        banners_.count(banner) != 0 ? LoadError(TakeLoadOutcome()) : AdError{1, "Invalid request."};
    Deliver(options_.callbackDelay, [this, banner, error, done = std::move(done)] {
        auto it = banners_.find(banner);
        // A failed reload leaves an earlier loaded flag as it was, so the banner stays in view().
        if (it != banners_.end() && !error) it->second.loaded = true;
        if (done) done(error);
    });
}

void LocalAdvertService::ShowBanner(AdId banner) {
    calls_.push_back(fmt::format("show banner {}", banner));
    // Showing a banner before it has loaded just sets the flag; view() needs both flags.
    if (auto it = banners_.find(banner); it != banners_.end()) it->second.visible = true;
}

void LocalAdvertService::HideBanner(AdId banner) {
    calls_.push_back(fmt::format("hide banner {}", banner));
    if (auto it = banners_.find(banner); it != banners_.end()) it->second.visible = false;
}

void LocalAdvertService::SetBannerPosition(AdId banner, AdPosition position) {
    calls_.push_back(fmt::format("position banner {} {}", banner, static_cast<int>(position)));
    if (auto it = banners_.find(banner); it != banners_.end()) it->second.position = position;
}

void LocalAdvertService::DestroyBanner(AdId banner) {
    calls_.push_back(fmt::format("destroy banner {}", banner));
    banners_.erase(banner);
}

AdId LocalAdvertService::Load(AdFormat format, std::string unit, AdLoadCallback done) {
    const AdId id = nextId_++;
    calls_.push_back(fmt::format("load {} {}", AdFormatName(format), unit));
    ads_[id] = FullScreenAd{format, std::move(unit), false, false};
    // Taken now rather than on delivery, so queued outcomes match loads in call order.
    const std::optional<AdError> error = LoadError(TakeLoadOutcome());
    Deliver(options_.callbackDelay, [this, id, error, done = std::move(done)] {
        auto it = ads_.find(id);
        if (it == ads_.end()) {  // destroyed while loading: the platform still answers
            // A load error takes precedence over the destroyed error; either way the callback gets
            // id 0.
            if (done) done(0, error ? error : AdError{1, "The ad was destroyed."});
            return;
        }
        if (error) {
            // The id Load returned is now stale, and showing it fails with code 4.
            ads_.erase(it);
            if (done) done(0, error);
            return;
        }
        it->second.loaded = true;
        if (done) done(id, std::nullopt);
    });
    return id;
}

bool LocalAdvertService::CanShow(AdId ad) const {
    auto it = ads_.find(ad);
    return it != ads_.end() && it->second.loaded && !it->second.used && !showing_;
}

void LocalAdvertService::Show(AdId ad, AdShowCallbacks callbacks) {
    calls_.push_back(fmt::format("show {}", ad));
    // The order of the checks decides the code: showing the advert already on screen again gives
    // 5, not 6. A refused show leaves nextShows_ untouched.
    auto it = ads_.find(ad);
    std::optional<AdError> error;
    if (it == ads_.end() || !it->second.loaded)
        error = AdError{4, "The ad is not ready to be shown."};
    else if (it->second.used)
        error = AdError{5, "The ad has already been shown."};
    else if (showing_)
        error = AdError{6, "Another ad is being shown."};
    if (error) {
        Deliver(options_.callbackDelay, [error = *error, cb = callbacks.onFailedToShow] {
            if (cb) cb(error);
        });
        return;
    }
    it->second.used = true;
    const AdFormat format = it->second.format;
    // The slot is taken before onOpened runs, so another Show in between is refused.
    showing_ = Showing{ad, format, dispatcher_.now(), false, std::move(callbacks)};

    std::optional<AdShowOutcome> forced;
    if (!nextShows_.empty()) {
        forced = nextShows_.front();
        nextShows_.pop_front();
    }
    Deliver(0, [this, ad] {
        if (showing_ && showing_->id == ad && showing_->callbacks.onOpened) showing_->callbacks.onOpened();
    });
    const bool rewarded = format == AdFormat::Rewarded;
    const bool autoEnd = forced.has_value() || options_.autoClose;
    // An empty forced also passes this test. With the default options a rewarded advert earns and
    // closes at 5 seconds; with autoClose off and nothing queued it earns at 5 and stays open. A
    // queued Closed takes the other branch and closes after 0.25 with no reward.
    if (rewarded && forced != AdShowOutcome::Closed) {
        // The countdown runs whether or not the advert closes by itself.
        Deliver(options_.rewardSeconds, [this, ad, autoEnd] {
            // Closing early forfeits the reward, and the id check keeps this countdown from
            // rewarding a later advert.
            if (!showing_ || showing_->id != ad) return;
            EarnReward();
            if (autoEnd) Close();
        });
    } else if (autoEnd) {
        const double after =
            forced == AdShowOutcome::Closed ? options_.callbackDelay : options_.autoCloseSeconds;
        Deliver(after, [this, ad] {
            if (showing_ && showing_->id == ad) Close();
        });
    }
}

void LocalAdvertService::EarnReward() {
    if (!showing_ || showing_->rewardEarned) return;
    // Marked before the callback, so one show pays out at most once.
    showing_->rewardEarned = true;
    calls_.push_back(fmt::format("earned {}", showing_->id));
    if (showing_->callbacks.onEarned) showing_->callbacks.onEarned(AdReward{});
}

void LocalAdvertService::Close() {
    if (!showing_) return;
    calls_.push_back(fmt::format("closed {}", showing_->id));
    // The callback is moved out and the slot cleared first, so onClosed can show another advert
    // straight away.
    auto onClosed = std::move(showing_->callbacks.onClosed);
    showing_.reset();
    if (onClosed) onClosed();
}

void LocalAdvertService::CloseFullScreen() {
    if (!showing_) return;
    const AdId ad = showing_->id;
    // The close button is pressed on the main thread; its answer still comes through the dispatcher.
    Deliver(0, [this, ad] {
        // If the advert ended by itself before this runs, a newer one on screen is left alone.
        if (showing_ && showing_->id == ad) Close();
    });
}

void LocalAdvertService::Destroy(AdId ad) {
    calls_.push_back(fmt::format("destroy {}", ad));
    // An advert on screen stays there, since showing_ holds its own id, format and callbacks.
    ads_.erase(ad);
}

AdsView LocalAdvertService::view() const {
    AdsView v;
    for (const auto& [id, b] : banners_)
        if (b.loaded && b.visible) v.banners.push_back({id, b.size, b.position, b.unit});
    if (showing_) {
        AdsView::FullScreen f;
        f.id = showing_->id;
        f.format = showing_->format;
        f.rewardEarned = showing_->rewardEarned;
        // Started at 10 with a 5 second countdown, time 12 gives 3 left; the clamp covers a reward
        // that is due but not yet delivered.
        if (f.format == AdFormat::Rewarded && !f.rewardEarned)
            f.secondsLeft = std::max(0.0, showing_->started + options_.rewardSeconds - dispatcher_.now());
        v.fullScreen = f;
    }
    return v;
}

AdvertService* MobileAds::service() {
    Services* s = Services::Current();
    AdvertService* ads = s != nullptr ? s->ads.get() : nullptr;
    if (ads == nullptr) Log().error("MobileAds called with no advert service");
    return ads;
}

void MobileAds::Initialize(std::function<void()> onComplete) {
    // Without a service onComplete is never called; service() logs the error.
    if (AdvertService* ads = service()) ads->Initialize(std::move(onComplete));
}

}  // namespace engine
