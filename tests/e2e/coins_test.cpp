// The daily reward and the colour shop played as a player would, through the automation driver on
// the real content with the clock set: every tests/e2e/scripts/coins_*.script on a fresh store.
#include <gtest/gtest.h>

#include "e2e/GameRun.h"
#include "support/TestDir.h"

namespace {

class CoinsScriptE2E : public ::testing::TestWithParam<std::string> {};

TEST_P(CoinsScriptE2E, PassesInTheRealGame) {
    engine::testing::TestDir dir;
    const e2e::RunResult r = e2e::RunScriptOnFreshStore(GetParam(), dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Coins, CoinsScriptE2E, ::testing::ValuesIn(e2e::ScriptsStartingWith("coins_")),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
