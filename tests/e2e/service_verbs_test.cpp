// The clock, advert and app verbs of the driver, through the binary: each passes on a good line and
// fails the run, naming the line, on a bad one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Automation.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Services.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::TestDir;

// The driver's clock, advert and app verbs are tested from two sides. The first tests write a
// short script to a file, run the game binary on the fixture content and look at its exit status
// and output. The later ones call the driver or the command-line parser inside the test and read
// the world's services directly, which shows effects that a process's exit status cannot.
struct RunResult {
    int status;
    std::string output;
};

// Each call has its own directory for script and preferences, so no state carries over between
// calls. The extra flags are placed in the command as given, and several may be passed in one
// string.
RunResult RunScriptText(const std::string& script, const std::string& flags = {}) {
    TestDir dir;
    const fs::path file = dir.path() / "verbs.script";
    // The temporary stream is closed at the end of this statement, so the script is on disk before
    // the binary opens it.
    std::ofstream(file) << script;
    const fs::path fixtures = fs::path(CSIM_TEST_DIR) / "e2e" / "fixtures";
    const std::string cmd = std::string(CSIM_BINARY) + " --headless --log-level off --content " +
                            fixtures.string() + " --prefs " + (dir.path() / "p.sqlite").string() + " " +
                            flags + " --script " + file.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int st = pclose(p);
    // An abnormal end gives -1, which matches neither the 0 nor the 1 the tests expect, so a crash
    // is not taken for a refused line.
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

}  // namespace

TEST(ServiceVerbsE2E, GoodLinesPass) {
    const RunResult r = RunScriptText(
        "clock set \"2026-12-24 10:00:00\"\n"
        "clock advance 86400\n"
        "clock advance -0.5\n"
        "ads next fill\n"
        "ads next nofill\n"
        "ads next error\n"
        "ads next earned\n"
        "ads next closed\n"
        "app pause\n"
        "frames 1\n"
        "app resume\n"
        "frames 1\n",
        "--ads nofill --seed 7");
    EXPECT_EQ(r.status, 0) << r.output;
}

// Each script must fail with status 1 and its own message. 1e300 is a valid number and is refused
// for its size, while in the double pause the first line is good and the second one fails.
TEST(ServiceVerbsE2E, BadLinesFailNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"clock set \"24.12.2026 10:00\"\n", "is not a date-time"},
        {"clock advance soon\n", "is not a number of seconds"},
        {"clock advance 1e300\n", "seconds is too far"},
        {"ads next sometimes\n", "is not one of fill, nofill, error, earned, closed"},
        {"app resume\n", "the app is already running"},
        {"app pause\napp pause\n", "the app is already paused"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunScriptText(c.script);
        EXPECT_EQ(r.status, 1) << c.script << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.script << r.output;
    }
}

TEST(ServiceVerbsE2E, BadFlagValuesAreRefused) {
    EXPECT_EQ(RunScriptText("", "--ads sometimes").status, 1);
    EXPECT_EQ(RunScriptText("", "--seed -3").status, 1);
}

namespace {
// Records the pause and focus callbacks in one list, so that their order relative to each other
// can be checked.
class PauseProbe : public engine::Behaviour {
    CSIM_CLASS(PauseProbe, engine::Behaviour)
public:
    std::vector<std::string> heard;
    void OnApplicationPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
};
CSIM_REFLECT(PauseProbe) {}
}  // namespace

TEST(ServiceVerbsE2E, VerbsActOnTheWorldsServices) {
    engine::World world;
    app::Automation driver(world);
    auto* probe = world.CreateGameObject("Probe")->AddComponent<PauseProbe>();
    for (const char* line : {"clock set \"2026-12-24 10:00:00\"", "clock advance 90", "app pause", "frames 1",
                             "app resume", "frames 1", "ads next nofill"})
        ASSERT_TRUE(driver.RunLine(line).ok) << line;
    // 90 seconds after 10:00:00 is 10:01:30.
    EXPECT_EQ(engine::FormatFixed(world.services().clock->Now()), "2026-12-24 10:01:30");
    // Focus is lost before the pause and comes back after the resume, so the two pairs mirror each
    // other.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    std::optional<engine::AdError> error;
    // The answer arrives while the world advances, so error has to outlive that call. It stays
    // empty both when no answer comes and when the load succeeds, and the assertion below catches
    // either.
    world.services().ads->Load(engine::AdFormat::Rewarded, "unit",
                               [&](engine::AdId, std::optional<engine::AdError> e) { error = e; });
    world.Advance(0.5f);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "No fill.");
}

TEST(ServiceVerbsE2E, SeedAndAdsFlagsReachTheWorld) {
    TestDir dir;
    app::CommandLine cl = app::ParseCommandLine(
        {"--headless", "--seed", "1234", "--ads", "error", "--prefs", (dir.path() / "p.sqlite").string()});
    std::vector<int> draws[2];
    for (auto& run : draws) {
        // Random::Range is called without a world, so making a world must seed the generator
        // again. Otherwise the second run would carry on the first one's sequence and the lists
        // would differ.
        auto world = app::MakeWorld(cl);
        for (int i = 0; i < 20; ++i) run.push_back(engine::Random::Range(0, 1000000));
        std::optional<engine::AdError> error;
        world->services().ads->Load(engine::AdFormat::Interstitial, "unit",
                                    [&](engine::AdId, std::optional<engine::AdError> e) { error = e; });
        world->Advance(0.5f);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, "Internal error.");
    }
    EXPECT_EQ(draws[0], draws[1]) << "the same seed repeats the run";
}
