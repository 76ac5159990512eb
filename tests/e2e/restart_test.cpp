// Restart from the pause panel brings back the same level, playable: every level of every mode
// that plays in the gameplay scene, since one level once had a restart button of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "engine/Script.h"
#include "game/core/Modes.h"
#include "support/HeadlessGame.h"

namespace {

namespace fs = std::filesystem;

// Pauses and restarts every level found on disk and checks that the same level comes back.
// AllLevels builds one Case per level file, and RestartLevel writes the preferences that select
// mode and level before game.Start(), so the scene finds them as it starts. The driver then clicks
// through the pause panel, and LoadedScenes is compared before and after.
struct Case {
    game::Mode mode;
    int sceneNumber;  ///< the "mode<N>lvl<L>" level scenes of the mode
    int level;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << game::ModeOf(c.mode).name << " level " << c.level;
}

// Counts up from 1 until a file is missing, so a gap ends that mode's list: with levels 1, 2 and 4
// on disk only 1 and 2 are tested.
std::vector<Case> AllLevels() {
    // The numbers are those in the level file names and have gaps: 8 is followed by 11.
    const std::pair<game::Mode, int> modes[] = {
        {game::Mode::AutoExcavator, 1}, {game::Mode::ManualExcavator, 2},
        {game::Mode::Forklift, 3},      {game::Mode::Loader, 4},
        {game::Mode::Crane, 5},         {game::Mode::SteerLoader, 6},
        {game::Mode::SteerExcavator, 7}, {game::Mode::HouseConstruction, 8},
        {game::Mode::RoadConstruction, 11}, {game::Mode::Stunt, 12}};
    const fs::path levels = fs::path(CSIM_TEST_DIR) / ".." / "content" / "scenes" / "levels";
    std::vector<Case> cases;
    for (auto [mode, n] : modes)
        for (int level = 1;
             fs::exists(levels / ("mode" + std::to_string(n) + "lvl" + std::to_string(level) + ".json"));
             ++level)
            cases.push_back({mode, n, level});
    return cases;
}

std::vector<std::string> LoadedScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        names.push_back(engine::SceneManager::GetSceneAt(i).name);
    // A restart may load the scenes in another order. Duplicates are kept, so a scene loaded twice
    // still shows up as a difference.
    std::sort(names.begin(), names.end());
    return names;
}

class RestartLevel : public ::testing::TestWithParam<Case> {};

TEST_P(RestartLevel, PauseRestartBringsTheSameLevelBackPlayable) {
    const Case c = GetParam();
    engine::testing::HeadlessGame game("Gameplay");
    ASSERT_TRUE(game.world) << game.error;
    app::Automation driver(*game.world);
    // Clears the flags of the other modes as well as setting this one; modes without a flag have
    // no preference to write.
    for (game::Mode m : game::SharedSceneModes())
        if (!game::ModeOf(m).selectionFlag.empty())
            driver.SetPrefInt(game::ModeOf(m).selectionFlag, m == c.mode ? 1 : 0);
    driver.SetPrefInt("FreeRoamMode", 0);
    driver.SetPrefInt("QuailitySetting", 5);
    const std::string startKey(game::ModeOf(c.mode).levelStartKey);
    driver.SetPrefInt(startKey, c.level);
    ASSERT_TRUE(game.Start()) << game.error;
    ASSERT_TRUE(driver.Wait(3).ok);
    const std::vector<std::string> before = LoadedScenes();
    const std::string levelScene = "mode" + std::to_string(c.sceneNumber) + "lvl" + std::to_string(c.level);
    // If the wrong level had started, it could come back unchanged and the comparison after the
    // restart would still pass.
    ASSERT_NE(std::find(before.begin(), before.end(), levelScene), before.end());

    ASSERT_TRUE(driver.Click("/Canvas/HUD/PauseBtn", false).ok);
    // A failed expectation is used here as an answer, not an error: it selects the Restart button
    // when RestartNew is not active.
    const bool own = driver.ExpectActive("/Canvas/Pausepanel/RestartNew", true).ok;
    const auto restart = driver.Click(own ? "/Canvas/Pausepanel/RestartNew" : "/Canvas/Pausepanel/Restart", false);
    ASSERT_TRUE(restart.ok) << restart.message;
    ASSERT_TRUE(driver.Wait(3).ok);

    EXPECT_EQ(LoadedScenes(), before);
    EXPECT_TRUE(driver.ExpectActive("/Canvas/LoadingScrn", false).ok);
    EXPECT_TRUE(driver.ExpectActive("/Canvas/Pausepanel", false).ok);
    // A time scale left at 0 by the pause would freeze the restarted level.
    EXPECT_TRUE(driver.ExpectTimeScale(1).ok);
    EXPECT_TRUE(driver.ExpectPrefInt(startKey, c.level).ok);
    // The level answers the player again: the pause button opens the panel.
    const auto pause = driver.Click("/Canvas/HUD/PauseBtn", false);
    EXPECT_TRUE(pause.ok) << pause.message;
    EXPECT_TRUE(driver.ExpectActive("/Canvas/Pausepanel", true).ok);
}

INSTANTIATE_TEST_SUITE_P(Levels, RestartLevel, ::testing::ValuesIn(AllLevels()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // gtest names may not contain spaces, so a mode called "A B" at level
                             // 3 becomes A_B_3.
                             std::string name(game::ModeOf(info.param.mode).name);
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name + "_" + std::to_string(info.param.level);
                         });

}  // namespace
