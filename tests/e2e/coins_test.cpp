// The daily reward and the colour shop played as a player would, through the automation driver on
// the real content with the clock set: every tests/e2e/scripts/coins_*.script on a fresh store.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(CSIM_TEST_DIR) / "e2e" / "scripts";

std::vector<std::string> CoinsScripts() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kScripts)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".script" && name.rfind("coins_", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class CoinsScriptE2E : public ::testing::TestWithParam<std::string> {};

TEST_P(CoinsScriptE2E, PassesInTheRealGame) {
    engine::testing::TestDir dir;
    const std::string cmd = std::string(CSIM_BINARY) +
                            " --headless --log-level off --device-memory 4096 --prefs " +
                            (dir.path() / "prefs.sqlite").string() + " --script " +
                            (kScripts / (GetParam() + ".script")).string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
}

INSTANTIATE_TEST_SUITE_P(Coins, CoinsScriptE2E, ::testing::ValuesIn(CoinsScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
