// Levels of every mode played through the automation driver on the real content: the scripts
// under scripts/level_*.script (placement, pause, restart, menu), and completion through Next
// to the following level. Completion stands in for the task scripts by calling complete_call.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Automation.h"
#include "app/GameHost.h"
#include "engine/core/World.h"
#include "game/core/Modes.h"
#include "game/level/GamanagerScript.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::TestDir;

// Levels are played here in two ways. One test hands each level script to the game binary as a
// separate process and judges it by exit status. The other builds a world inside the test, chooses
// a mode through preferences, loads the gameplay scene, completes level 1 by a direct call and
// then lets the driver click through to level 2. Every run gets its own TestDir and preferences
// file, so progress from one mode cannot reach the next.
const fs::path kScripts = fs::path(CSIM_TEST_DIR) / "e2e" / "scripts";

// Appends to out without clearing it. The 2>&1 folds the error stream into the pipe, so out holds
// both streams in the order they arrive.
int RunScriptInTheGame(const fs::path& script, const fs::path& prefs, std::string& out) {
    std::string cmd = std::string(CSIM_BINARY) +
                      " --headless --log-level off --device-memory 4096 --scene Gameplay" + " --prefs " +
                      prefs.string() + " --script " + script.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    // The pipe is drained until fread returns 0 before pclose waits, otherwise a child with much
    // output could block on a full pipe.
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int st = pclose(p);
    // A process ended by a signal has no exit status, so it maps to -1 and can't pass for 0.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(LevelE2E, EveryModeScriptPasses) {
    int scripts = 0;
    for (const auto& e : fs::directory_iterator(kScripts)) {
        const std::string name = e.path().filename().string();
        if (!name.starts_with("level_")) continue;
        TestDir dir;
        std::string out;
        EXPECT_EQ(RunScriptInTheGame(e.path(), dir.path() / "prefs.sqlite", out), 0) << name << "\n" << out;
        ++scripts;
    }
    // Without this floor the test would pass when the folder holds no matching script.
    EXPECT_GE(scripts, 10);  // one a mode, and more for what a mode needs beyond that
}

// Builds driver lines that select one mode: its flag gets 1 and the other flags in the shared list
// get 0. A mode that isn't in that list leaves them all at 0.
std::string MenuKeys(game::Mode mode, int level) {
    std::ostringstream s;
    for (game::Mode m : game::SharedSceneModes())
        if (m != game::Mode::FreeRoam)
            s << "set pref int " << game::ModeOf(m).selectionFlag << " " << (m == mode ? 1 : 0) << "\n";
    // The loop above skips free roam, so its flag is cleared separately.
    s << "set pref int FreeRoamMode 0\nset pref int QuailitySetting 4\n";
    s << "set pref int ConstrcutionLevels " << (mode == game::Mode::HouseConstruction ? 1 : 0) << "\n";
    s << "set pref int " << game::ModeOf(mode).levelStartKey << " " << level << "\n";
    return s.str();
}

TEST(LevelE2E, CompletionLeadsThroughNextToLevelTwo) {
    struct Case {
        game::Mode mode;
        const char* vehicle;
    } cases[] = {
        {game::Mode::AutoExcavator, "Excavator(Clone)"},
        {game::Mode::ManualExcavator, "Excavator(Clone)"},
        {game::Mode::Forklift, "forklift(Clone)"},
        {game::Mode::Loader, "loader(Clone)"},
        {game::Mode::Crane, "Crane(Clone)"},
        {game::Mode::SteerLoader, "loader(Clone)"},
        {game::Mode::SteerExcavator, "Excavator(Clone)"},
        {game::Mode::HouseConstruction, "Truck(Clone)"},
        {game::Mode::RoadConstruction, "Truck(Clone)"},
        {game::Mode::Stunt, "StuntTruck(Clone)"},
    };
    for (const Case& c : cases) {
        const auto& info = game::ModeOf(c.mode);
        SCOPED_TRACE(info.name);
        TestDir dir;
        app::CommandLine cl;
        cl.headless = true;
        cl.prefs = dir.path() / "prefs.sqlite";
        cl.deviceMemoryMB = 4096;
        cl.startScene = "Gameplay";
        auto world = app::MakeWorld(cl);
        std::ostringstream err;
        ASSERT_TRUE(app::LoadStartScene(*world, cl, err)) << err.str();
        app::Automation driver(*world);
        std::ostringstream out;
        // The keys are written after the scene load but ahead of the three frames, and the vehicle
        // is only expected once those frames have run.
        ASSERT_EQ(
            driver.RunScriptText(MenuKeys(c.mode, 1) + "frames 3\nexpect active /" + c.vehicle + " true\n",
                                 "placed", out),
            0)
            << out.str();
        game::GamanagerScript* gm = game::GamanagerScript::instance.get();
        ASSERT_NE(gm, nullptr);
        gm->complete_call();
        const std::string key(info.levelStartKey);
        // The first wait gives the panel time to appear, the second gives Next time to load the
        // scene. MenuKeys stored 1 under this key, so reading 2 shows that progress moved on by
        // one level.
        ASSERT_EQ(driver.RunScriptText("wait 1.2\n"
                                       "expect active /Canvas/Completepanel true\n"
                                       "click /Canvas/Completepanel/Next\n"
                                       "wait 1.2\n"
                                       "expect scene Gameplay\n"
                                       "expect pref int " +
                                           key +
                                           " 2\n"
                                           "expect active /Canvas/Completepanel false\n",
                                       "next", out),
                  0)
            << out.str();
        // Level 2 scenes come with their modes' work: the marker of level 2 is active and asks for it.
        gm = game::GamanagerScript::instance.get();
        // The instance was read again above, because the pointer taken before the click may belong
        // to the scene that Next replaced.
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(gm->levelselected, 2);
        const auto* markers = gm->ActiveMarkers();
        ASSERT_NE(markers, nullptr);
        // Markers are indexed by level number, so entry 2 is level 2, and entry 1 must be off
        // again.
        EXPECT_TRUE((*markers)[2]->gameObject()->activeSelf());
        EXPECT_FALSE((*markers)[1]->gameObject()->activeSelf());
    }
}

}  // namespace
