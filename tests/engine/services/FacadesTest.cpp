/*
 * Checks the static facades, which game code calls without holding a service object. Each call
 * looks up the Services registered through SetCurrent and forwards to one member. With nothing
 * registered, or with that member absent, the call logs an error and returns a default instead of
 * failing. The tests therefore register a set, act through the facade and look at the service
 * behind it, or the reverse.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Facades.h"

namespace engine {
namespace {

class FacadesTest : public ::testing::Test {
protected:
    // The current set is a process-wide pointer and the tests point it at a local variable.
    // Clearing it keeps the next test from reaching an object that is gone.
    void TearDown() override { Services::SetCurrent(nullptr); }
};

TEST_F(FacadesTest, WithoutServicesEachCallLogsAndReadsADefault) {
    Services::SetCurrent(nullptr);
    // Created before the first facade call, since the count at the end includes every one of them.
    LogCapture log;
    EXPECT_EQ(SystemInfo::systemMemorySize(), 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(30);
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    Application::Quit();
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    // Still the default although NeverSleep was set just above: without services a setter stores
    // nothing.
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    Handheld::StartActivityIndicator();
    Analytics::LogEvent("e");
    // One error per call, getters and setters alike: two for quality, two for the frame rate, two
    // for sleep and six others make 12. Adding a facade call to this test changes the number.
    EXPECT_EQ(log.count(spdlog::level::err), 12u);
}

TEST_F(FacadesTest, ActOnTheCurrentServices) {
    Services s = Services::Headless();
    // Only the address is handed over, so s must outlive the facade calls below.
    Services::SetCurrent(&s);

    EXPECT_EQ(SystemInfo::systemMemorySize(), 4096);
    // Changed behind the facade to show that it reads the service on every call and caches
    // nothing.
    s.device->setSystemMemorySizeMB(1024);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 1024);

    QualitySettings::SetQualityLevel(1, false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::names().size(), 6u);

    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_TRUE(Application::OpenURL("https://example.com/privacy"));
    // A cast to a reference throws std::bad_cast if the headless set ever stops using the
    // recording browser, so the test cannot read the wrong type.
    EXPECT_EQ(dynamic_cast<RecordingBrowserService&>(*s.browser).opened(),
              std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_FALSE(Application::quitRequested());
    // Quit only raises a flag on the app service, so the test process carries on.
    Application::Quit();
    EXPECT_TRUE(s.app->quitRequested());
    EXPECT_EQ(Application::platform(), "Linux");
    EXPECT_FALSE(Application::isMobilePlatform());

    s.network->setReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);

    Handheld::SetActivityIndicatorStyle(3);
    Handheld::StartActivityIndicator();
    EXPECT_TRUE(s.busy->isShowing());
    EXPECT_EQ(Handheld::GetActivityIndicatorStyle(), 3);
    Handheld::StopActivityIndicator();
    EXPECT_FALSE(s.busy->isShowing());

    Analytics::LogEvent("menu_opened", {{"count", 1}});
    auto events = dynamic_cast<RecordingAnalyticsService&>(*s.analytics).events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "menu_opened");
}

TEST_F(FacadesTest, MissingSingleServiceIsSafe) {
    Services s = Services::Headless();
    // Removes one member from an otherwise complete set, which is a different path from having no
    // set at all.
    s.browser.reset();
    Services::SetCurrent(&s);
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    // The message has to name the facade call, so that the log tells which use lacked its service.
    EXPECT_TRUE(log.contains("Application.OpenURL", spdlog::level::err));
}

}  // namespace
}  // namespace engine
