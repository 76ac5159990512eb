// The autopilot over the levels, headless: each level is finished within its game-time budget, or
// the test names the level and the step where the autopilot got stuck. On a level with a countdown
// the autopilot leaves a player at least a quarter of it to spare.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "autopilot/Countdowns.h"

namespace autopilot {
namespace {

struct ModeBudget {
    int modeNumber;
    float budgetSeconds;
};

// Every level of every mode, as many as the mode has level scenes.
const std::vector<ModeBudget>& Table() {
    static const std::vector<ModeBudget> t = {
        {1, 240},   // automatic excavator
        {2, 240},   // manual excavator
        {7, 240},   // steering excavator
        {3, 600},   // forklift
        {4, 600},   // loader
        {6, 600},   // steering loader
        {11, 240},  // road construction
        {12, 300},  // stunt
        {5, 400},   // crane
        {8, 400},   // house construction
    };
    return t;
}

struct Case {
    Level level;
    float budgetSeconds;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.level.Name();
}

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const ModeBudget& m : Table())
        for (int l : LevelScenes(m.modeNumber)) out.push_back({{m.modeNumber, l}, m.budgetSeconds});
    return out;
}

class Autopilot : public ::testing::TestWithParam<Case> {};

// The autopilot plays with a machine's precision; a player needs the time it leaves over.
constexpr float kAutopilotShare = 0.75f;

TEST_P(Autopilot, FinishesTheLevel) {
    const Level level = GetParam().level;
    const Outcome o = PlayLevel(level, GetParam().budgetSeconds);
    EXPECT_TRUE(o.finished) << o.message;
    RecordProperty("game_seconds", std::to_string(o.gameSeconds));
    std::string error;
    const float countdown = SceneCountdown(level.modeNumber, level.level, error);
    ASSERT_TRUE(error.empty()) << error;
    const std::string work = LevelWork(level.modeNumber, level.level);
    // level, work, countdown, autopilot time
    std::printf("%s, %s, %s, %.1f s\n", level.Name().c_str(), work.empty() ? "-" : work.c_str(),
                countdown > 0 ? (std::to_string(static_cast<int>(countdown)) + " s").c_str() : "untimed",
                static_cast<double>(o.gameSeconds));
    if (o.finished && countdown > 0) {
        EXPECT_LE(o.gameSeconds, kAutopilotShare * countdown)
            << level.Name() << ": the autopilot took " << o.gameSeconds << " s of its " << countdown
            << " s countdown, more than " << kAutopilotShare * 100 << "%";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Autopilot, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.level.Name(); });

// AUTOPILOT_MODE=M AUTOPILOT_LEVEL=L plays one level, proven or not, while working on a strategy.
TEST(AutopilotOneLevel, Named) {
    const char* mode = std::getenv("AUTOPILOT_MODE");
    const char* level = std::getenv("AUTOPILOT_LEVEL");
    if (!mode || !level) GTEST_SKIP() << "AUTOPILOT_MODE=M AUTOPILOT_LEVEL=L plays mode<M>lvl<L>";
    const Outcome o = PlayLevel({std::atoi(mode), std::atoi(level)}, 900);
    EXPECT_TRUE(o.finished) << o.message;
    std::printf("%.1f s of game time\n", static_cast<double>(o.gameSeconds));
}

}  // namespace
}  // namespace autopilot
