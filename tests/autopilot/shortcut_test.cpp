// The obvious shortcuts on every level, headless: standing still, driving straight to the finish
// without the tool, and all the stones or pallets but one. None may finish a level; a failure names
// the level and the shortcut that finished it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "autopilot/Shortcuts.h"

namespace autopilot {
namespace {

struct ModeLevels {
    int modeNumber;
    int levels;
};

// Every level of every mode the autopilot plays.
const std::vector<ModeLevels> kModes = {{1, 15}, {2, 13},  {7, 18},  {3, 17}, {4, 16},
                                        {6, 17}, {11, 16}, {12, 10}, {5, 9},  {8, 17}};

// Levels of these modes carry stones or pallets to deliver.
bool Delivers(int mode) {
    return mode != 5 && mode != 11 && mode != 12;
}

struct Case {
    Level level;
    Shortcut shortcut;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.level.Name() << " " << ShortcutName(c.shortcut);
}

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const ModeLevels& m : kModes)
        for (int l = 1; l <= m.levels; ++l) {
            out.push_back({{m.modeNumber, l}, Shortcut::StandStill});
            out.push_back({{m.modeNumber, l}, Shortcut::DriveToTheGoal});
            if (Delivers(m.modeNumber)) out.push_back({{m.modeNumber, l}, Shortcut::AllButOne});
        }
    return out;
}

class ShortcutTable : public ::testing::TestWithParam<Case> {};

TEST_P(ShortcutTable, DoesNotFinishTheLevel) {
    const ShortcutResult r = TryShortcut(GetParam().level, GetParam().shortcut);
    if (!r.applies) GTEST_SKIP() << r.message;
    EXPECT_FALSE(r.completed) << r.message;
    if (!r.completed) std::printf("%s\n", r.message.c_str());
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, ShortcutTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.level.Name() + "_" + ShortcutName(info.param.shortcut);
                         });

// The table's "did not finish" means something only if a finished level shows: the same check
// sees nothing at the start of a level and sees it once the level's own strategy has done the job.
TEST(ShortcutCheck, SeesALevelFinishedByItsJob) {
    const Level level{4, 3};
    Session session("Gameplay", level, [&](app::Automation& d) { WriteLevelLaunch(d, level); });
    ASSERT_TRUE(session.started()) << session.error();
    const Progress before = ReadProgress(level);
    EXPECT_EQ(CompletionSign(session.pilot(), before), "");
    std::unique_ptr<Strategy> strategy = StrategyFor(level.modeNumber);
    ASSERT_NE(strategy, nullptr);
    ASSERT_TRUE(strategy->Play(session.pilot())) << session.pilot().failure();
    EXPECT_NE(CompletionSign(session.pilot(), before), "");
}

}  // namespace
}  // namespace autopilot
