#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/services/AnalyticsService.h"
#include "engine/services/ApplicationService.h"
#include "engine/services/BrowserService.h"
#include "engine/services/BusyIndicator.h"
#include "engine/services/DeviceService.h"
#include "engine/services/NetworkService.h"
#include "engine/services/ScreenService.h"

namespace engine {

struct LocalServicesOptions {
    /// Replaces the machine's memory size (--device-memory).
    std::optional<int> deviceMemoryMB;
    /// Reports no network (--offline).
    bool offline = false;
    /// Where analytics lines go; empty keeps events in memory only.
    std::filesystem::path analyticsFile;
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

    /// In-memory services: 4096 MB of memory, a local network, a browser and analytics that only record
    /// (RecordingBrowserService, RecordingAnalyticsService).
    static Services Headless();
    /// The desktop's services: real memory size, xdg-open, analytics appended to a file.
    static Services Local(const LocalServicesOptions& options = {});

    /// The services the static facades act on; null when none is set.
    static void SetCurrent(Services* services);
    static Services* Current();
};

}  // namespace engine
