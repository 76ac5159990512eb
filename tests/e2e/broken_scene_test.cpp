// A scene that does not load never leaves the player on a dead screen: a broken start-up or level
// scene takes the player to the menu; a broken menu ends the game with a failing status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/GameRun.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::TestDir;

// The game's content with one scene file replaced by a broken one.
fs::path ContentWithBroken(const TestDir& dir, const std::string& scene) {
    const fs::path content = dir.path() / "content";
    fs::copy(CSIM_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "scenes" / (scene + ".json"), std::ios::trunc) << "{\"objects\": [ broken";
    return content;
}

e2e::RunResult Play(const TestDir& dir, const fs::path& content, const std::string& script) {
    const fs::path file = dir.path() / "case.script";
    std::ofstream(file) << script;
    e2e::RunResult r = e2e::RunGame("--content " + content.string() + " --prefs " +
                                    (dir.path() / "p.sqlite").string() + " --script " + file.string());
    return r;
}

TEST(BrokenScene, ALevelThatDoesNotLoadGoesBackToTheMenu) {
    TestDir dir;
    const fs::path content = ContentWithBroken(dir, "Gameplay");
    const e2e::RunResult r =
        Play(dir, content,
             "set pref int npa 0\nwait 4.1\nexpect scene MainMenu\nclick \"Play\"\n"
             "click \"Auto Excavator\"\nclick \"1\"\nclick \"Play\"\n"
             "expect active /Canvas/LoadingScrn true\nwait 5.5\n"
             // A fresh menu, not the one left behind its loading screen.
             "expect scene MainMenu\nexpect active /Canvas/LoadingScrn false\nclick \"Play\"\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(BrokenScene, ABrokenStartUpSceneGoesToTheMenu) {
    TestDir dir;
    const fs::path content = ContentWithBroken(dir, "Splash");
    const e2e::RunResult r = Play(dir, content, "frames 2\nexpect scene MainMenu\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(BrokenScene, ABrokenMenuEndsTheGameWithAFailingStatus) {
    TestDir dir;
    const fs::path content = ContentWithBroken(dir, "MainMenu");
    const e2e::RunResult s = Play(dir, content, "set pref int npa 0\nwait 5\n");
    EXPECT_EQ(s.status, 1) << s.output;
    EXPECT_NE(s.output.find("the game quit during the wait"), std::string::npos) << s.output;
    // The notice answered, a plain run goes for the menu at once and ends failing.
    e2e::RunResult r = e2e::RunGame("--content " + content.string() + " --prefs " +
                                    (dir.path() / "p.sqlite").string() + " --frames 600");
    EXPECT_EQ(r.status, 1) << r.output;
}

}  // namespace
