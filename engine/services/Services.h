#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/services/AdvertService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/ApplicationEvents.h"
#include "engine/services/ApplicationService.h"
#include "engine/services/BrowserService.h"
#include "engine/services/BusyIndicator.h"
#include "engine/services/ClockService.h"
#include "engine/services/DeviceService.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/NetworkService.h"
#include "engine/services/RandomService.h"
#include "engine/services/ReviewService.h"
#include "engine/services/ScreenService.h"

namespace engine {

struct LocalServicesOptions {
    /// Replaces the machine's memory size (--device-memory).
    std::optional<int> deviceMemoryMB;
    /// Reports no network (--offline).
    bool offline = false;
    /// Where analytics lines go; empty keeps events in memory only.
    std::filesystem::path analyticsFile;
    /// What advert loads get (--ads); no network gives no fill whatever this says.
    AdFill adFill = AdFill::Fill;
    /// Windowed: draw advert panels and the rating dialog, and let full-screen adverts wait for their
    /// close button unless `adsAutoClose`.
    bool panels = false;
    bool adsAutoClose = true;
    /// Seeds the random source (--seed); the machine's entropy otherwise.
    std::optional<uint64_t> seed;
};

/// The platform services of one world.
struct Services {
    std::unique_ptr<DeviceService> device;
    std::unique_ptr<NetworkService> network;
    std::unique_ptr<ScreenService> screen;
    std::unique_ptr<BusyIndicator> busy;
    std::unique_ptr<BrowserService> browser;
    std::unique_ptr<ApplicationService> app;
    std::unique_ptr<AnalyticsService> analytics;
    // Declared before the services that post to it, so it outlives them.
    std::unique_ptr<MainThreadDispatcher> dispatcher;
    std::unique_ptr<ClockService> clock;
    std::unique_ptr<RandomService> random;
    std::unique_ptr<AppLifecycle> lifecycle;
    std::unique_ptr<AdvertService> ads;
    std::unique_ptr<ReviewService> review;

    /// In-memory services: 4096 MB of memory, a local network, a browser and analytics that only record
    /// (RecordingBrowserService, RecordingAnalyticsService); adverts that fill and close by themselves,
    /// a review that only records, the machine's clock in en-US, random seed 0.
    static Services Headless();
    /// The desktop's services: real memory size, xdg-open, analytics appended to a file, house adverts,
    /// the store review (a rating dialog with `panels`), the clock in the environment's locale.
    static Services Local(const LocalServicesOptions& options = {});

    /// The services the static facades act on; null when none is set.
    static void SetCurrent(Services* services);
    static Services* Current();
};

}  // namespace engine
