/*
 * Builds the set of platform services a world runs on, in memory or for the desktop, and publishes
 * one set through a process-wide pointer. Both builders create the independent services first,
 * then the shared ones in AddCommon, and last the advert and review services, which are handed the
 * dispatcher made there.
 */
#include "engine/services/Services.h"

#include <atomic>

namespace engine {

NetworkService::~NetworkService() = default;
ScreenService::~ScreenService() = default;
BusyIndicator::~BusyIndicator() = default;
ApplicationService::~ApplicationService() = default;

namespace {
// Not owned: whoever calls SetCurrent must keep the object alive until the pointer is replaced or
// cleared with null.
std::atomic<Services*> g_current{nullptr};

void AddCommon(Services& s, DateLocale locale, uint64_t seed) {
    s.dispatcher = std::make_unique<MainThreadDispatcher>();
    s.clock = std::make_unique<ClockService>(std::move(locale));
    s.random = std::make_unique<RandomService>(seed);
    s.lifecycle = std::make_unique<AppLifecycle>();
}
}  // namespace

Services Services::Headless() {
    Services s;
    s.device = std::make_unique<BasicDeviceService>(4096);
    s.network = std::make_unique<BasicNetworkService>();
    s.screen = std::make_unique<BasicScreenService>();
    s.busy = std::make_unique<BasicBusyIndicator>();
    s.browser = std::make_unique<RecordingBrowserService>();
    s.app = std::make_unique<BasicApplicationService>();
    s.analytics = std::make_unique<RecordingAnalyticsService>();
    AddCommon(s, *DateLocale::Named("en-US"), 0);
    // Has to come after AddCommon, which creates the dispatcher. Moving the finished Services
    // keeps the reference good, since the dispatcher lives on the heap and only its unique_ptr
    // moves.
    s.ads = std::make_unique<LocalAdvertService>(*s.dispatcher, s.network.get());
    s.review = std::make_unique<LocalReviewService>(*s.dispatcher);
    return s;
}

Services Services::Local(const LocalServicesOptions& options) {
    Services s;
    s.device = std::make_unique<BasicDeviceService>(options.deviceMemoryMB.value_or(ReadSystemMemoryMB()));
    s.network = std::make_unique<BasicNetworkService>(
        options.offline ? NetworkReachability::NotReachable
                        : NetworkReachability::ReachableViaLocalAreaNetwork);
    s.screen = std::make_unique<BasicScreenService>();
    s.busy = std::make_unique<BasicBusyIndicator>();
    s.browser = std::make_unique<DesktopBrowserService>();
    s.app = std::make_unique<BasicApplicationService>();
    if (options.analyticsFile.empty()) {
        s.analytics = std::make_unique<RecordingAnalyticsService>();
    } else {
        s.analytics = std::make_unique<FileAnalyticsService>(options.analyticsFile);
    }
    // Tests whether a seed is present, not its value, so a seed of 0 is honoured.
    AddCommon(s, DateLocale::FromEnvironment(), options.seed ? *options.seed : EntropySeed());
    LocalAdvertOptions ads;
    ads.fill = options.adFill;
    ads.autoClose = options.adsAutoClose;
    s.ads = std::make_unique<LocalAdvertService>(*s.dispatcher, s.network.get(), ads);
    LocalReviewOptions review;
    review.showDialog = options.panels;
    s.review = std::make_unique<LocalReviewService>(*s.dispatcher, review);
    return s;
}

void Services::SetCurrent(Services* services) {
    // Release here pairs with acquire in Current, so a thread that sees the pointer also sees the
    // services built before it was stored.
    g_current.store(services, std::memory_order_release);
}

Services* Services::Current() {
    return g_current.load(std::memory_order_acquire);
}

}  // namespace engine
