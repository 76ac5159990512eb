// Start-up and menu settings played as a player would, through the automation driver, on the
// real content and a real settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Automation.h"
#include "app/GameHost.h"
#include "e2e/GameRun.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GmeObjNotDesScriptt.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

using engine::testing::TestDir;

// Start-up, the privacy panel and the settings are exercised on two levels. Whole scripts run in
// the game binary and are judged by exit status and output, including scripts that must fail.
// Finer checks use Launch to build a world inside the test and drive it step by step, which allows
// scene loads and live objects to be counted. Tests that need a second launch reuse the same
// preferences path; the others start from a new directory.
const fs::path kScripts = fs::path(CSIM_TEST_DIR) / "e2e" / "scripts";

using e2e::RunGame;
using e2e::RunResult;

// Builds a world on the given preferences file and loads the default start scene. A failed load is
// recorded with EXPECT, because ASSERT cannot be used in a function that returns a value, and the
// world is returned anyway.
std::unique_ptr<engine::World> Launch(const fs::path& prefs) {
    app::CommandLine cl;
    cl.headless = true;
    cl.prefs = prefs;
    cl.deviceMemoryMB = 4096;
    auto world = app::MakeWorld(cl);
    std::ostringstream err;
    EXPECT_TRUE(app::LoadStartScene(*world, cl, err)) << err.str();
    return world;
}

TEST(StartupE2E, ScriptsPassInTheRealGame) {
    for (const char* script : {"first_launch", "second_launch", "settings"}) {
        // A new directory for each script means second_launch does not inherit what first_launch
        // stored.
        TestDir dir;
        RunResult r = RunGame("--prefs " + (dir.path() / "prefs.sqlite").string() + " --script " +
                              (kScripts / (std::string(script) + ".script")).string());
        EXPECT_EQ(r.status, 0) << script << "\n" << r.output;
    }
}

TEST(StartupE2E, FixtureScenesOfAnotherContentFolderAreDrivenFromOutside) {
    TestDir dir;
    const fs::path fixtures = fs::path(CSIM_TEST_DIR) / "e2e" / "fixtures";
    RunResult r =
        RunGame("--content " + fixtures.string() + " --prefs " + (dir.path() / "p.sqlite").string() +
                " --script " + (fixtures / "controls.script").string());
    EXPECT_EQ(r.status, 0) << r.output;
    // Falling stones and a truck driven from the keys, through real physics.
    r = RunGame("--content " + fixtures.string() + " --scene Yard --prefs " +
                (dir.path() / "p.sqlite").string() + " --script " + (fixtures / "yard.script").string());
    EXPECT_EQ(r.status, 0) << r.output;
    // Here failure is the expected result: clicking a control that is not interactable must end
    // the run with status 1 and say why.
    std::ofstream(dir.path() / "locked.script") << "click \"Locked\"\n";
    r = RunGame("--content " + fixtures.string() + " --prefs " + (dir.path() / "p.sqlite").string() +
                " --script " + (dir.path() / "locked.script").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("is not interactable"), std::string::npos) << r.output;
}

TEST(StartupE2E, AFailingScriptExitsOneAndNamesTheLine) {
    TestDir dir;
    fs::path script = dir.path() / "bad.script";
    std::ofstream(script) << "# the menu is not there yet\nwait 1\nexpect scene MainMenu\nwait 1\n";
    RunResult r = RunGame("--prefs " + (dir.path() / "p.sqlite").string() + " --script " + script.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(script.string() + ":3: expect scene MainMenu"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("found active scene 'Splash'"), std::string::npos) << r.output;

    // Opening the file again truncates it, so only the misspelled command is left.
    std::ofstream(script) << "clik \"Accept\"\n";
    r = RunGame("--prefs " + (dir.path() / "p.sqlite").string() + " --script " + script.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("unknown command 'clik'"), std::string::npos) << r.output;
}

TEST(StartupE2E, AcceptingTwiceWritesOnceAndLoadsTheMenuOnce) {
    TestDir dir;
    auto world = Launch(dir.path() / "prefs.sqlite");
    int menuLoads = 0;
    // The listener is added after Launch, so it counts only the loads that follow.
    world->GetSystem<engine::SceneSystem>().AddSceneLoadedListener(
        [&](const engine::Scene& s, engine::LoadSceneMode) {
            if (s.name == "MainMenu") ++menuLoads;
        });
    app::Automation driver(*world);
    // The splash is over by 4.1 seconds. The last launch in the progress test brackets the same
    // moment with waits of 3.9 and 0.2.
    ASSERT_TRUE(driver.Wait(4.1f).ok);
    ASSERT_TRUE(driver.ExpectActive("/Canvas/PrivacyPanel", true).ok);
    EXPECT_TRUE(driver.Click("Accept", true).ok);
    // No wait separates the two clicks. A second accept that started its own load would bring
    // menuLoads to 2.
    EXPECT_TRUE(driver.Click("Accept", true).ok);
    EXPECT_TRUE(driver.Wait(1).ok);
    EXPECT_TRUE(driver.ExpectScene("MainMenu").ok);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_TRUE(driver.ExpectPrefInt("npa", 0).ok);
}

TEST(StartupE2E, ProgressSurvivesInTheStoreFileBetweenLaunches) {
    TestDir dir;
    fs::path prefs = dir.path() / "prefs.sqlite";
    {
        // The block destroys the driver and then the world before the file is inspected and opened
        // again, so the second launch can rely only on what was stored.
        auto world = Launch(prefs);
        app::Automation driver(*world);
        ASSERT_TRUE(driver.Wait(4.1f).ok);
        ASSERT_TRUE(driver.Click("Accept", true).ok);
        ASSERT_TRUE(driver.Wait(0.2f).ok);
        ASSERT_TRUE(driver.Click("Settings", true).ok);
        ASSERT_TRUE(driver.Click("/Canvas/Settingspanel/SoundRow/Toggle", false).ok);
    }
    struct stat st {};
    ASSERT_EQ(stat(prefs.c_str(), &st), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto world = Launch(prefs);
    app::Automation driver(*world);
    // At 3.9 seconds the privacy panel must still be hidden, because consent was stored by the
    // first launch. The next 0.2 seconds reach the menu without a click.
    EXPECT_TRUE(driver.Wait(3.9f).ok);
    EXPECT_TRUE(driver.ExpectActive("/Canvas/PrivacyPanel", false).ok);
    EXPECT_TRUE(driver.Wait(0.2f).ok);
    EXPECT_TRUE(driver.ExpectScene("MainMenu").ok);
    EXPECT_TRUE(driver.ExpectPrefInt("sound", 1).ok);
    EXPECT_TRUE(driver.ExpectActive("/Canvas/Settingspanel/SoundRow/Off", false).ok)
        << "the panel starts hidden; its labels are scene values";
}

TEST(StartupE2E, OneKeepAliveHolderAfterGoingBackAndForth) {
    TestDir dir;
    auto world = Launch(dir.path() / "prefs.sqlite");
    auto& scenes = world->GetSystem<engine::SceneSystem>();
    // The order covers going forth and back, and also loading scene 1 twice in a row. Each load
    // could add another holder, so the count is taken after every one.
    for (int index : {1, 0, 1, 1, 0}) {
        ASSERT_TRUE(scenes.LoadNow(index).ok);
        world->Step();
        EXPECT_EQ(world->FindObjectsOfType<game::GmeObjNotDesScriptt>().size(), 1u)
            << "after loading " << index;
    }
    EXPECT_TRUE(game::GmeObjNotDesScriptt::Instance() != nullptr);
}

}  // namespace
