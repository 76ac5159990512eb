/*
 * Checks the starting values of the Headless and Local service sets and the two calculations
 * behind them, clamping the quality level and reading the memory size. Headless gives fixed values
 * that can be compared exactly. Local takes overrides from its options and otherwise finds a
 * memory size for itself.
 */
#include <gtest/gtest.h>

#include "engine/services/Services.h"

namespace engine {
namespace {

TEST(DeviceServiceTest, HeadlessDefaults) {
    Services s = Services::Headless();
    EXPECT_EQ(s.device->systemMemorySizeMB(), 4096);
    EXPECT_EQ(s.device->targetFrameRate(), -1);
    EXPECT_EQ(s.device->qualityLevelNames(),
              (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    // Levels are indexes into the names, so 5 is the last of the six, "Ultra".
    EXPECT_EQ(s.device->qualityLevel(), 5);
    EXPECT_EQ(s.network->reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(s.screen->sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_FALSE(s.busy->isShowing());
    EXPECT_FALSE(s.app->quitRequested());
    EXPECT_FALSE(s.app->isMobilePlatform());
}

TEST(DeviceServiceTest, QualityLevelIsClampedToTheNames) {
    BasicDeviceService device(2048, {"Low", "High"});
    // With two names the valid indexes are 0 and 1, so 2 is pulled down to 1 and -3 up to 0. An
    // out-of-range request still changes the level, to the nearest end.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {-3, 0}};
    for (auto [set, expected] : cases) {
        device.setQualityLevel(set, true);
        EXPECT_EQ(device.qualityLevel(), expected) << "set " << set;
    }
}

TEST(DeviceServiceTest, LocalOptionsOverrideMemoryAndNetwork) {
    LocalServicesOptions options;
    options.deviceMemoryMB = 512;
    options.offline = true;
    Services s = Services::Local(options);
    EXPECT_EQ(s.device->systemMemorySizeMB(), 512);
    EXPECT_EQ(s.network->reachability(), NetworkReachability::NotReachable);

    Services online = Services::Local();
    EXPECT_EQ(online.network->reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // Without an override the size is not known in advance, so the test asks only for a positive
    // number.
    EXPECT_GT(online.device->systemMemorySizeMB(), 0);
}

TEST(DeviceServiceTest, ParsesMemTotal) {
    // The kB figure is divided by 1024 and rounded down: 16318464 / 1024 = 15936, and 1023 gives
    // 0. That 0 is a real result, distinct from the empty one returned when the line is missing or
    // holds no number. MemTotal need not come first, nor end with a newline.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"MemTotal:       16318464 kB\nMemFree:  1 kB\n", 15936},
        {"MemFree:  1 kB\nMemTotal: 2097152 kB\n", 2048},
        {"MemTotal: 1023 kB", 0},
        {"MemFree: 1 kB\n", std::nullopt},
        {"MemTotal: lots\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseMemTotalMB(text), expected) << text;
}

}  // namespace
}  // namespace engine
