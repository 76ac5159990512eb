// The picture puzzle played as a player would, through the automation driver on the real content:
// every tests/e2e/scripts/puzzle_*.script runs in the real game on a fresh settings file of its own.
#include <gtest/gtest.h>

#include "e2e/GameRun.h"
#include "support/TestDir.h"

namespace {

class PuzzleScriptE2E : public ::testing::TestWithParam<std::string> {};

TEST_P(PuzzleScriptE2E, PassesInTheRealGame) {
    engine::testing::TestDir dir;
    const e2e::RunResult r = e2e::RunScriptOnFreshStore(GetParam(), dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Puzzle, PuzzleScriptE2E, ::testing::ValuesIn(e2e::ScriptsStartingWith("puzzle_")),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
