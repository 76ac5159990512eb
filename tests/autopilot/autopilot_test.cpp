// The autopilot over every excavator level, headless: each level is finished within its game-time
// budget, or the test names the level and the step where the autopilot got stuck.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "autopilot/Autopilot.h"

namespace autopilot {
namespace {

struct ModeLevels {
    int modeNumber;
    int levels;
};

constexpr ModeLevels kExcavatorModes[] = {{1, 15}, {2, 13}, {7, 18}};

std::vector<Level> ExcavatorLevels() {
    std::vector<Level> out;
    for (ModeLevels m : kExcavatorModes)
        for (int l = 1; l <= m.levels; ++l) out.push_back({m.modeNumber, l});
    return out;
}

class ExcavatorAutopilot : public ::testing::TestWithParam<Level> {};

TEST_P(ExcavatorAutopilot, FinishesTheLevel) {
    const Outcome o = PlayLevel(GetParam(), 240);
    EXPECT_TRUE(o.finished) << o.message;
    RecordProperty("game_seconds", std::to_string(o.gameSeconds));
    std::printf("%s: %.1f s of game time\n", GetParam().Name().c_str(), static_cast<double>(o.gameSeconds));
}

INSTANTIATE_TEST_SUITE_P(Levels, ExcavatorAutopilot, ::testing::ValuesIn(ExcavatorLevels()),
                         [](const ::testing::TestParamInfo<Level>& info) { return info.param.Name(); });

}  // namespace
}  // namespace autopilot
