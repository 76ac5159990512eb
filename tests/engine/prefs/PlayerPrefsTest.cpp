/*
 * Checks that the static PlayerPrefs calls act on whichever store SetCurrent last named, and fall
 * back to defaults with logged errors when there is none. The stores are locals of the test, and
 * PlayerPrefs is handed only their addresses.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    // Clears the global pointer, which would otherwise still name a destroyed local store when the
    // next test starts.
    void TearDown() override { PlayerPrefs::SetCurrent(nullptr); }
};

TEST_F(PlayerPrefsTest, WithoutAStoreReadsDefaultsAndDropsWritesLoggingEach) {
    PlayerPrefs::SetCurrent(nullptr);
    LogCapture log;
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetString("name", "x");
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetString("name", "def"), "def");
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    PlayerPrefs::Save();
    // Six calls run without a store but five errors are expected, so the count is not simply one
    // per call.
    EXPECT_EQ(log.count(spdlog::level::err), 5u);
    EXPECT_TRUE(log.contains("SetInt('coins')", spdlog::level::err));
}

TEST_F(PlayerPrefsTest, ActsOnTheCurrentStore) {
    MemoryPrefsStore first;
    MemoryPrefsStore second;
    PlayerPrefs::SetCurrent(&first);
    EXPECT_EQ(PlayerPrefs::Current(), &first);
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetString("name", "Digger");
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("coins", "def"), "def");
    EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Digger");
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");

    PlayerPrefs::SetCurrent(&second);
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_EQ(first.getInt("coins"), 5);
}

}  // namespace
}  // namespace engine
