/*
 * Forwards static calls, such as those of Application and Screen, to whichever platform service
 * the current Services object holds. Each call goes through Find, which looks the service up
 * afresh, so nothing is cached here and a change of current Services takes effect on the next
 * call. When the lookup fails, Find has already logged the error; getters then return a fixed
 * default and commands do nothing.
 */
#include "engine/services/Facades.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// The member pointer selects which unique_ptr of Services to read, so one template serves every
// service type. No Services at all and an empty slot both end as null with the same log line. The
// pointer returned is borrowed: Services keeps ownership, so use it for the current call and don't
// store it.
template <class T>
T* Find(std::unique_ptr<T> Services::*member, std::string_view call) {
    Services* services = Services::Current();
    T* service = services != nullptr ? (services->*member).get() : nullptr;
    if (service == nullptr) Log().error("{} called with no such platform service", call);
    return service;
}

}  // namespace

int SystemInfo::systemMemorySize() {
    auto* device = Find(&Services::device, "SystemInfo.systemMemorySize");
    return device != nullptr ? device->systemMemorySizeMB() : 0;
}

// The level is passed on unchecked; bringing it into range is left to the service.
// BasicDeviceService with six names turns 9 into 5.
void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    if (auto* device = Find(&Services::device, "QualitySettings.SetQualityLevel")) {
        device->setQualityLevel(level, applyExpensiveChanges);
    }
}

// The default 0 is also a valid index, the first level, so the result alone doesn't tell a caller
// that the service is missing.
int QualitySettings::GetQualityLevel() {
    auto* device = Find(&Services::device, "QualitySettings.GetQualityLevel");
    return device != nullptr ? device->qualityLevel() : 0;
}

// Returns a copy, although the service hands out a reference, so the caller's list stays valid
// after the service is gone. Without a service the list is empty; check its size before indexing
// it with GetQualityLevel().
std::vector<std::string> QualitySettings::names() {
    auto* device = Find(&Services::device, "QualitySettings.names");
    return device != nullptr ? device->qualityLevelNames() : std::vector<std::string>{};
}

int Application::targetFrameRate() {
    auto* device = Find(&Services::device, "Application.targetFrameRate");
    return device != nullptr ? device->targetFrameRate() : -1;
}

void Application::SetTargetFrameRate(int fps) {
    if (auto* device = Find(&Services::device, "Application.SetTargetFrameRate"))
        device->setTargetFrameRate(fps);
}

// False covers both a missing browser service and a browser that returned false; only the first is
// logged here.
bool Application::OpenURL(const std::string& url) {
    auto* browser = Find(&Services::browser, "Application.OpenURL");
    return browser != nullptr && browser->OpenURL(url);
}

void Application::Quit() {
    if (auto* app = Find(&Services::app, "Application.Quit")) app->Quit();
}

// A frame loop polling this without an app service would log an error on each poll and keep
// reading false.
bool Application::quitRequested() {
    auto* app = Find(&Services::app, "Application.quitRequested");
    return app != nullptr && app->quitRequested();
}

NetworkReachability Application::internetReachability() {
    auto* network = Find(&Services::network, "Application.internetReachability");
    return network != nullptr ? network->reachability() : NetworkReachability::NotReachable;
}

bool Application::isMobilePlatform() {
    auto* app = Find(&Services::app, "Application.isMobilePlatform");
    return app != nullptr && app->isMobilePlatform();
}

std::string Application::platform() {
    auto* app = Find(&Services::app, "Application.platform");
    return app != nullptr ? app->platformName() : std::string("Linux");
}

void Screen::SetSleepTimeout(int timeout) {
    if (auto* screen = Find(&Services::screen, "Screen.SetSleepTimeout")) screen->setSleepTimeout(timeout);
}

int Screen::sleepTimeout() {
    auto* screen = Find(&Services::screen, "Screen.sleepTimeout");
    return screen != nullptr ? screen->sleepTimeout() : SleepTimeout::SystemSetting;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    if (auto* screen = Find(&Services::screen, "Screen.SetOrientation")) screen->setOrientation(orientation);
}

ScreenOrientation Screen::orientation() {
    auto* screen = Find(&Services::screen, "Screen.orientation");
    return screen != nullptr ? screen->orientation() : ScreenOrientation::LandscapeLeft;
}

void Handheld::StartActivityIndicator() {
    if (auto* busy = Find(&Services::busy, "Handheld.StartActivityIndicator")) busy->Show();
}

void Handheld::StopActivityIndicator() {
    if (auto* busy = Find(&Services::busy, "Handheld.StopActivityIndicator")) busy->Stop();
}

void Handheld::SetActivityIndicatorStyle(int style) {
    if (auto* busy = Find(&Services::busy, "Handheld.SetActivityIndicatorStyle")) busy->SetStyle(style);
}

int Handheld::GetActivityIndicatorStyle() {
    auto* busy = Find(&Services::busy, "Handheld.GetActivityIndicatorStyle");
    return busy != nullptr ? busy->style() : 0;
}

// Name and parameters are taken by value and moved on, so a caller passing temporaries avoids
// copies at this step. Without a service the event is dropped, not queued.
void Analytics::LogEvent(std::string name, AnalyticsParams params) {
    if (auto* analytics = Find(&Services::analytics, "Analytics.LogEvent")) {
        analytics->LogEvent(std::move(name), std::move(params));
    }
}

}  // namespace engine
