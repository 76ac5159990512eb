/*
 * Checks that log levels are set by name and filter messages, and that LogCapture collects
 * messages only during its own lifetime. Captures can be nested, and each one receives the
 * message.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(LogTest, LevelNamesAreCheckedAndFilterMessages) {
    LogCapture log;
    ASSERT_TRUE(SetLogLevel("warn"));
    Log().info("hidden");
    Log().warn("shown {}", 1);
    // A refused name must leave the level at warn, which is why the next info message stays
    // hidden.
    EXPECT_FALSE(SetLogLevel("loud"));
    Log().info("still hidden");
    ASSERT_TRUE(SetLogLevel("info"));
    Log().info("visible again");

    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "shown 1");
    EXPECT_EQ(entries[0].level, spdlog::level::warn);
    EXPECT_EQ(entries[1].text, "visible again");
    EXPECT_EQ(Log().name(), "csim");
}

TEST(LogTest, CaptureStopsWhenDestroyed) {
    auto outer = std::make_unique<LogCapture>();
    {
        LogCapture inner;
        Log().error("both");
        EXPECT_TRUE(inner.contains("both", spdlog::level::err));
    }
    Log().error("outer only");
    // The outer capture holds "both" and "outer only"; the end of the inner one must not detach
    // it.
    EXPECT_EQ(outer->count(spdlog::level::err), 2u);
}

}  // namespace
}  // namespace engine
