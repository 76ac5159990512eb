#include "engine/services/Services.h"

#include <atomic>

namespace engine {

NetworkService::~NetworkService() = default;
ScreenService::~ScreenService() = default;
BusyIndicator::~BusyIndicator() = default;
ApplicationService::~ApplicationService() = default;

namespace {
std::atomic<Services*> g_current{nullptr};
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
    return s;
}

void Services::SetCurrent(Services* services) {
    g_current.store(services, std::memory_order_release);
}

Services* Services::Current() {
    return g_current.load(std::memory_order_acquire);
}

}  // namespace engine
