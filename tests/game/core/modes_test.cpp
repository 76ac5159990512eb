/*
 * Checks the rules that turn stored progress into coins, open modes and a chosen mode, and the
 * fixed tables of modes and missions behind them. The rule tests write PlayerPrefs keys, call a
 * rule and read the outcome back from the keys or through queries such as IsModeOpen. Several of
 * them start by expecting absent keys, so values left over from another test would break them.
 * Within a test the steps build on each other, because keys set earlier stay set. The table tests
 * compare rows with each other and with the level scenes on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Modes.h"

namespace game {
namespace {

using engine::PlayerPrefs;

struct ModesTest : ::testing::Test {
    engine::World world;
};

TEST_F(ModesTest, ProgressRulePaysTheBonusOnlyWhenRaisedToAMultipleOfFive) {
    struct Case {
        int stored, completed;
        bool raised;
        int coins;
    };
    // The bonus needs both a rise and a multiple of five: 4 to 5 pays 300, 5 to 5 is no rise, and
    // 3 to 4 ends on no multiple. From 0 to 10 pays 300 once, not again for the 5 passed on the
    // way.
    const Case cases[] = {{0, 1, true, 0},    {4, 5, true, 300}, {5, 5, false, 0},  {7, 5, false, 0},
                          {9, 10, true, 300}, {3, 4, true, 0},   {0, 10, true, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", completed " << c.completed);
        // The rule writes both keys, so each case has to set them afresh.
        PlayerPrefs::SetInt(keys::loaderlevelsplayed, c.stored);
        PlayerPrefs::SetInt(keys::totalcoins, 0);
        EXPECT_EQ(ApplyProgressRule(keys::loaderlevelsplayed, c.completed), c.raised);
        // Replaying an earlier level must not lower progress: stored 7, completed 5 stays 7.
        EXPECT_EQ(PlayerPrefs::GetInt(keys::loaderlevelsplayed), std::max(c.stored, c.completed));
        EXPECT_EQ(PlayerPrefs::GetInt(keys::totalcoins), c.coins);
    }
}

TEST_F(ModesTest, MenuUnlockRulesFollowProgressAndNeverLock) {
    // With no progress stored, the rules still leave Forklift, AutoExcavator and Stunt open.
    ApplyMenuUnlockRules();
    EXPECT_TRUE(IsModeOpen(Mode::Forklift));
    EXPECT_FALSE(IsModeOpen(Mode::FreeRoam));
    EXPECT_FALSE(IsModeOpen(Mode::ManualExcavator));
    EXPECT_TRUE(IsModeOpen(Mode::AutoExcavator));
    EXPECT_TRUE(IsModeOpen(Mode::Stunt));

    // Four levels open FreeRoam but not yet RoadConstruction, which is open at 7 below.
    PlayerPrefs::SetInt(keys::Constructoinlevelsplayed, 4);
    ApplyMenuUnlockRules();
    EXPECT_TRUE(IsModeOpen(Mode::FreeRoam));
    EXPECT_FALSE(IsModeOpen(Mode::RoadConstruction));
    PlayerPrefs::SetInt(keys::Constructoinlevelsplayed, 7);
    PlayerPrefs::SetInt(keys::excavatorlevelsplayed, 6);
    ApplyMenuUnlockRules();
    EXPECT_TRUE(IsModeOpen(Mode::RoadConstruction));
    EXPECT_TRUE(IsModeOpen(Mode::ManualExcavator));

    PlayerPrefs::SetInt(keys::excavatorlevelsplayed, 0);
    ApplyMenuUnlockRules();
    EXPECT_TRUE(IsModeOpen(Mode::ManualExcavator)) << "a flag once written as 1 stays 1";
}

TEST_F(ModesTest, StartingFreeRoamOpensFourModesRegardlessOfProgress) {
    ApplyFreeRoamUnlocks();
    for (Mode m : {Mode::ManualExcavator, Mode::Loader, Mode::Crane, Mode::RoadConstruction})
        EXPECT_TRUE(IsModeOpen(m)) << ModeOf(m).name;
    // The call opens other modes only; FreeRoam's own flag is left alone.
    EXPECT_FALSE(IsModeOpen(Mode::FreeRoam));
}

TEST_F(ModesTest, MissionTargetsUseTheirAbsentDefaults) {
    const MissionInfo* fork = FindMission("ForkliftMode");
    ASSERT_NE(fork, nullptr);
    EXPECT_EQ(fork->levelLaunched, 2);
    EXPECT_FALSE(IsMissionTargetReached(*fork));  // absent reads as 2, the target is 6
    // Reaching the target exactly is enough: 6 against 6.
    PlayerPrefs::SetInt(keys::forkliftlevelstart, 6);
    EXPECT_TRUE(IsMissionTargetReached(*fork));
    EXPECT_EQ(FindMission("FreeRoam"), nullptr);
    EXPECT_EQ(Missions().size(), 15u);
    EXPECT_EQ(FindMission("CraneL2")->doneIndex, 14);
}

TEST_F(ModesTest, EntryKeysAreServedInTheirFixedOrder) {
    EXPECT_FALSE(FirstEntryKeyHolding(1));
    PlayerPrefs::SetInt(keys::StuntModeSt, 1);
    PlayerPrefs::SetInt(keys::LoaderModeSt, 1);
    // Both keys hold 1 and Stunt was written first, yet Loader is returned, so the order of
    // writing plays no part.
    EXPECT_EQ(FirstEntryKeyHolding(1), Mode::Loader);
    PlayerPrefs::SetInt(keys::ExcavatorModeSt, 2);
    // Only the key holding the value asked for counts; the two that hold 1 are passed over.
    EXPECT_EQ(FirstEntryKeyHolding(2), Mode::ManualExcavator);
}

TEST_F(ModesTest, TheModesTableHasElevenSharedSceneModesWithDistinctFlags) {
    std::set<std::string_view> flags;
    for (Mode m : SharedSceneModes()) {
        EXPECT_EQ(ModeOf(m).sceneBuildIndex, 2);
        flags.insert(ModeOf(m).selectionFlag);
    }
    // Two modes sharing a selection flag would merge in the set and bring the count below 11.
    EXPECT_EQ(flags.size(), 11u);
    EXPECT_EQ(ModeOf(Mode::Puzzle).sceneName, "PuzzleMode");
}

TEST_F(ModesTest, EachRowIsItsModesAndNumbersNameOneMode) {
    std::set<int> numbers;
    for (size_t i = 0; i < Modes().size(); ++i) {
        const ModeInfo& info = Modes()[i];
        // The rows must stand in the order of the Mode enum, so a mode added to one has to go at
        // the same place in the other.
        EXPECT_EQ(static_cast<size_t>(info.mode), i) << info.name;
        EXPECT_EQ(&ModeOf(info.mode), &info);
        // Zero means the mode has no number, so it may repeat; other numbers must be unique, and
        // insert reports a repeat as false.
        if (info.number == 0) continue;
        EXPECT_TRUE(numbers.insert(info.number).second) << info.name;
        EXPECT_EQ(ModeNumbered(info.number), info.mode);
    }
    EXPECT_FALSE(ModeNumbered(0));
    EXPECT_FALSE(ModeNumbered(13));
}

TEST_F(ModesTest, LevelCountsMatchTheLevelScenesInTheContent) {
    namespace fs = std::filesystem;
    for (Mode m : SharedSceneModes()) {
        const ModeInfo& info = ModeOf(m);
        if (info.levelCount == 0) continue;
        int scenes = 0;
        for (const auto& e : fs::directory_iterator(fs::path(CSIM_CONTENT_DIR) / "scenes" / "levels")) {
            const std::string name = e.path().stem().string();
            const std::string prefix = "mode" + std::to_string(info.number) + "lvl";
            // Only digits may follow the prefix. For mode 1, "mode1lvl12" counts, while
            // "mode11lvl2" does not, as it lacks "mode1lvl" at its start.
            if (name.rfind(prefix, 0) == 0 &&
                name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
                ++scenes;
        }
        EXPECT_EQ(scenes, info.levelCount)
            << info.name << ": the table's level count and the level scenes differ";
    }
}

TEST_F(ModesTest, SelectionKeysChooseTheFirstFlaggedModeThenFreeRoam) {
    EXPECT_FALSE(ModeFromSelectionKeys());
    // Flags are added from the lowest rank up and none is cleared, so each answer shows the new
    // flag beating those before it: Crane over Stunt over FreeRoam.
    PlayerPrefs::SetInt(keys::FreeRoamMode, 1);
    EXPECT_EQ(ModeFromSelectionKeys(), Mode::FreeRoam);
    PlayerPrefs::SetInt(keys::Stunt, 1);
    EXPECT_EQ(ModeFromSelectionKeys(), Mode::Stunt);
    PlayerPrefs::SetInt(keys::selectCrane, 1);
    EXPECT_EQ(ModeFromSelectionKeys(), Mode::Crane);
}

TEST_F(ModesTest, HoleLayoutsOnlyWhereTheModeHasThem) {
    EXPECT_EQ(HoleLayoutOf(ModeOf(Mode::AutoExcavator), 12), "Dlevel12holes_Set_call");
    // Level 2 has no holes and gets the mode's fallback layout; a mode with no hole layouts gives
    // an empty name.
    EXPECT_EQ(HoleLayoutOf(ModeOf(Mode::AutoExcavator), 2), "Dwithoutholes_Set_call");
    EXPECT_EQ(HoleLayoutOf(ModeOf(Mode::Forklift), 6), "");
}

}  // namespace
}  // namespace game
