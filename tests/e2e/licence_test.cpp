// The crane licence played through the automation driver on the real content: every
// tests/e2e/scripts/licence_*.script starts in the licence's own scene on a fresh store.
#include <gtest/gtest.h>

#include "e2e/GameRun.h"
#include "support/TestDir.h"

namespace {

class LicenceScriptE2E : public ::testing::TestWithParam<std::string> {};

TEST_P(LicenceScriptE2E, PassesInTheRealGame) {
    engine::testing::TestDir dir;
    const e2e::RunResult r =
        e2e::RunGame("--scene CraneLicenseMode --prefs " + (dir.path() / "prefs.sqlite").string() +
                     " --script " + (e2e::ScriptsDir() / (GetParam() + ".script")).string());
    EXPECT_EQ(r.status, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Licence, LicenceScriptE2E, ::testing::ValuesIn(e2e::ScriptsStartingWith("licence_")),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
