// The obvious shortcuts on every level, headless: standing still, driving straight to the finish
// without the tool, and all the stones or pallets but one. None may finish a level; a failure names
// the level and the shortcut that finished it.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "autopilot/Countdowns.h"
#include "autopilot/Shortcuts.h"
#include "autopilot/Session.h"

namespace autopilot {
namespace {

// Every mode the autopilot plays; every level of each, as many as it has level scenes.
const std::vector<int> kModes = {1, 2, 7, 3, 4, 6, 11, 12, 5, 8};

// Road levels whose whole job is the drive: the asphalt hauled through every gate in order, or
// rolling and test-driving through every gate past the bollards. Driving to the finish is their
// work, so it is no shortcut there. The levels that haul a machine end with its unloading in the
// bay, so driving there is held to the table like any other.
bool DriveIsTheJob(const Level& l) {
    static const std::set<std::pair<int, int>> levels = {{11, 7}, {11, 8}, {11, 14}, {11, 15}, {11, 16}};
    return levels.count({l.modeNumber, l.level}) > 0;
}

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
    for (int mode : kModes)
        for (int l : LevelScenes(mode)) {
            out.push_back({{mode, l}, Shortcut::StandStill});
            out.push_back({{mode, l}, Shortcut::DriveToTheGoal});
            if (Delivers(mode)) out.push_back({{mode, l}, Shortcut::AllButOne});
        }
    return out;
}

class ShortcutTable : public ::testing::TestWithParam<Case> {};

TEST_P(ShortcutTable, DoesNotFinishTheLevel) {
    if (GetParam().shortcut == Shortcut::DriveToTheGoal && DriveIsTheJob(GetParam().level))
        GTEST_SKIP() << GetParam().level.Name() << ": the drive is the level's job";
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
    Session session("Gameplay");
    ASSERT_TRUE(session.Start(level, [&](app::Automation& d) { WriteLevelLaunch(d, level); })) << session.error;
    Pilot& pilot = *session.pilot;
    const Progress before = ReadProgress(level);
    EXPECT_EQ(CompletionSign(pilot, before), "");
    std::unique_ptr<Strategy> strategy = StrategyFor(level.modeNumber);
    ASSERT_NE(strategy, nullptr);
    ASSERT_TRUE(strategy->Play(pilot)) << pilot.failure();
    EXPECT_NE(CompletionSign(pilot, before), "");
}

}  // namespace
}  // namespace autopilot
