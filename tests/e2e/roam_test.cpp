// Free roam played as a player would, through the automation driver on the real content: every
// tests/e2e/scripts/roam_*.script runs in the gameplay scene on a fresh settings file of its own.
#include <gtest/gtest.h>

#include "e2e/GameRun.h"
#include "support/TestDir.h"

namespace {

class RoamScriptE2E : public ::testing::TestWithParam<std::string> {};

TEST_P(RoamScriptE2E, PassesInTheRealGame) {
    engine::testing::TestDir dir;
    const e2e::RunResult r =
        e2e::RunGame("--scene Gameplay --prefs " + (dir.path() / "prefs.sqlite").string() + " --script " +
                     (e2e::ScriptsDir() / (GetParam() + ".script")).string());
    EXPECT_EQ(r.status, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Roam, RoamScriptE2E, ::testing::ValuesIn(e2e::ScriptsStartingWith("roam_")),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
