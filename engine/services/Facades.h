#pragma once

#include <string>
#include <vector>

#include "engine/services/Services.h"

// Static access to the current Services. Each call is safe without current services (or
// without the service it needs): it logs an error and reads a default or does nothing.

namespace engine {

struct SystemInfo {
    /// MB; 0 without a device service.
    static int systemMemorySize();
};

struct QualitySettings {
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    /// 0 without a device service.
    static int GetQualityLevel();
    static std::vector<std::string> names();
};

struct Application {
    /// -1 (platform default) without a device service.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool OpenURL(const std::string& url);
    static void Quit();
    static bool quitRequested();
    /// NotReachable without a network service.
    static NetworkReachability internetReachability();
    static bool isMobilePlatform();
    static std::string platform();
};

struct Screen {
    static void SetSleepTimeout(int timeout);
    /// SleepTimeout::SystemSetting without a screen service.
    static int sleepTimeout();
    static void SetOrientation(ScreenOrientation orientation);
    /// LandscapeLeft without a screen service.
    static ScreenOrientation orientation();
};

struct Handheld {
    static void StartActivityIndicator();
    static void StopActivityIndicator();
    static void SetActivityIndicatorStyle(int style);
    static int GetActivityIndicatorStyle();
};

struct Analytics {
    static void LogEvent(std::string name, AnalyticsParams params = {});
};

}  // namespace engine
