// The countdowns follow the written rule: each mode's table (tools/countdowns/mode<M>.json, written
// by its level tool) recomputes to the same seconds, every level scene's timer is its table's, and
// the allowance per second of work does not loosen from a mode's first level to its last.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "autopilot/Countdowns.h"

namespace autopilot {
namespace {

// The modes whose levels carry countdowns; each level tool writes its table.
const std::vector<int> kTimedModes = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12};

TEST(CountdownRule, IsTheToolsFormula) {
    // Seconds tools/countdown.py gives for the same rule and work.
    const CountdownRule rule{20, 1.5, 12, 2.0, 1.4};
    struct Case {
        CountdownRow row;
        int count, seconds;
    };
    for (const Case& c : {Case{{1, "", 40, 3, 0}, 10, 235}, Case{{10, "", 40, 3, 0}, 10, 165},
                          Case{{4, "", 33.3, 2, 0}, 10, 170}, Case{{1, "", 0, 0, 0}, 1, 40}})
        EXPECT_EQ(RuleCountdown(rule, c.row, c.count), c.seconds) << "level " << c.row.level;
}

TEST(CountdownTables, EveryTimedModeHasOne) {
    std::vector<int> missing;
    for (int mode : kTimedModes) {
        std::string error;
        if (!ReadCountdownTable(mode, error) && error.empty()) missing.push_back(mode);
    }
    std::string list;
    for (int m : missing) list += " mode" + std::to_string(m) + ".json";
    EXPECT_TRUE(missing.empty()) << "no countdown table in tools/countdowns for:" << list;
}

class ModeCountdowns : public ::testing::TestWithParam<int> {};

TEST_P(ModeCountdowns, FollowTheRule) {
    const int mode = GetParam();
    std::string error;
    const std::optional<CountdownTable> table = ReadCountdownTable(mode, error);
    ASSERT_TRUE(error.empty()) << error;
    if (!table) GTEST_SKIP() << "tools/countdowns/mode" << mode << ".json is not written yet";
    EXPECT_EQ(table->mode, mode);
    // A mode tightens: its last level allows no more time per second of work than its first.
    EXPECT_LE(table->rule.last, table->rule.first) << "mode " << mode << ": the allowance loosens from "
                                                   << table->rule.first << " to " << table->rule.last;
    const std::vector<int> levels = LevelScenes(mode);
    const std::set<int> scenes(levels.begin(), levels.end());
    std::set<int> rows;
    const int count = static_cast<int>(table->levels.size());
    std::printf("mode, level, work, countdown\n");
    for (const CountdownRow& row : table->levels) {
        rows.insert(row.level);
        std::printf("%d, %d, %s, %s\n", mode, row.level, row.work.c_str(),
                    row.countdown > 0 ? (std::to_string(row.countdown) + " s").c_str() : "untimed");
        const std::string name = "mode" + std::to_string(mode) + "lvl" + std::to_string(row.level);
        if (row.countdown > 0) {
            EXPECT_EQ(row.countdown, RuleCountdown(table->rule, row, count))
                << name << ": the table's countdown is not the rule's for " << row.metres << " m and "
                << row.loads << " loads";
        }
        std::string sceneError;
        const float timer = SceneCountdown(mode, row.level, sceneError);
        EXPECT_TRUE(sceneError.empty()) << sceneError;
        EXPECT_EQ(timer, static_cast<float>(row.countdown))
            << name << ": the scene's timer (CarBustedtimer, 0 without useTimer) is not the table's";
    }
    EXPECT_EQ(rows, scenes) << "mode " << mode << ": the table's levels are not the mode's level scenes";
}

INSTANTIATE_TEST_SUITE_P(Countdowns, ModeCountdowns, ::testing::ValuesIn(kTimedModes),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "mode" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace autopilot
