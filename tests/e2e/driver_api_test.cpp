// The driver's C++ side: verbs added from other files, the recording browser of headless runs, and a
// recorded session that replays headless to the same settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/Automation.h"
#include "app/GameHost.h"
#include "app/Recorder.h"
#include "e2e/GameRun.h"
#include "engine/core/World.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::TestDir;

// Settings shared by the tests below: no window, the given file as the store, and a device memory
// fixed at 4096 MB instead of the field's default. Callers change single fields afterwards, so
// this returns a plain value.
app::CommandLine Headless(const fs::path& prefs) {
    app::CommandLine cl;
    cl.headless = true;
    cl.prefs = prefs;
    cl.deviceMemoryMB = 4096;
    return cl;
}

// The initialiser runs before main starts the tests, so the verb is in place by the time a driver
// is built. RegisterVerb is static: it needs no driver, and its result is kept so that the test
// can assert the registration itself.
const bool kGreetRegistered =
    app::Automation::RegisterVerb("greet", "greet NAME", [](app::Automation&, const app::VerbArgs& args) {
        // A wrong argument count fails without wording of its own; the test below expects the
        // reader to see the usage text registered with the verb, "usage: greet NAME".
        if (args.size() != 1) return app::StepResult::Fail("");
        // The quotes are already stripped from args[0], and args.quoted[0] tells that they were
        // there. So greet "you all" arrives as one argument and gives "hello you all (quoted)".
        return app::StepResult::Pass("hello " + args[0] + (args.quoted[0] ? " (quoted)" : "") + "\n");
    });

TEST(DriverApi, VerbsRegisteredElsewhereRunFromScripts) {
    ASSERT_TRUE(kGreetRegistered);
    engine::World world;
    app::Automation driver(world);
    app::StepResult r = driver.RunLine("greet \"you all\"");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "hello you all (quoted)\n");
    r = driver.RunLine("greet");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "usage: greet NAME");
    // A misspelt verb must be named in the error and the known verbs listed. The search for ",
    // greet" with its comma can only match an entry of that list, not the echoed 'gret'.
    r = driver.RunLine("gret you");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("unknown command 'gret'"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(", greet"), std::string::npos) << r.message;
}

TEST(DriverApi, HeadlessRunsRecordThePrivacyAddressInsteadOfOpeningIt) {
    TestDir dir;
    app::CommandLine cl = Headless(dir.path() / "p.sqlite");
    auto world = app::MakeWorld(cl);
    std::ostringstream err;
    ASSERT_TRUE(app::LoadStartScene(*world, cl, err)) << err.str();
    // MakeWorld chooses the browser service from the command line, and the cast shows which one it
    // chose. The null check has to be an ASSERT because the pointer is dereferenced further down.
    auto* browser = dynamic_cast<engine::RecordingBrowserService*>(world->services().browser.get());
    ASSERT_NE(browser, nullptr) << "a headless world must not reach the desktop's browser";
    app::Automation driver(*world);
    // The notice's button can be clicked only once the start scene has come this far; the other
    // tests also let a little over four seconds pass first.
    ASSERT_TRUE(driver.Wait(4.1f).ok);
    app::StepResult r = driver.Click("Privacy Policy", true);
    ASSERT_TRUE(r.ok) << r.message;
    // The whole list is compared, so a second opening fails the test just as a wrong address does.
    EXPECT_EQ(browser->opened(), std::vector<std::string>{CSIM_PRIVACY_POLICY_URL});
    EXPECT_TRUE(browser->refused().empty());
}

TEST(DriverApi, OnlyAPlayersWindowRunReachesTheDesktopBrowser) {
    struct Run {
        bool headless, scripted, desktop;
    };
    // The rows are headless, headless with a script, a window with a script, and a plain window.
    // Only the last may get the desktop's browser: a script alone is enough to keep a windowed run
    // on the recording one.
    for (const Run& run : {Run{true, false, false}, Run{true, true, false}, Run{false, true, false},
                           Run{false, false, true}}) {
        TestDir dir;
        app::CommandLine cl = Headless(dir.path() / "p.sqlite");
        // Headless() has set this to true, so the two window rows have to overwrite it before the
        // world is made.
        cl.headless = run.headless;
        // The test never writes this file. The choice of browser must follow from a script being
        // named, before anything reads it.
        if (run.scripted) cl.script = dir.path() / "any.script";
        auto world = app::MakeWorld(cl);
        const bool recording =
            dynamic_cast<engine::RecordingBrowserService*>(world->services().browser.get()) != nullptr;
        EXPECT_EQ(recording, !run.desktop) << "headless " << run.headless << ", scripted " << run.scripted;
    }
}

TEST(Recorder, WritesDragsAndAxesOncePerFrameAndLeavesHoverOut) {
    engine::World world;
    app::CommandLine cl;
    std::ostringstream out;
    app::Recorder rec(out, world, cl);
    // No pointer is down yet, so this move must leave no line. The two frames that follow are
    // still counted and come out as one "frames 2".
    rec.PointerMove({5, 5}, -1);  // hovering
    rec.EndFrame();
    rec.EndFrame();
    rec.PointerDown({10.5f, 20}, -1);
    rec.PointerMove({11, 21}, -1);
    // Within a frame only the last position counts: the move to 11 21 is dropped and "pointer move
    // 12 22" is written. The axis below behaves alike, with 0.5 replacing 0.25.
    rec.PointerMove({12, 22}, -1);
    rec.Axis("LeftX", 0.25f);
    rec.Axis("LeftX", 0.5f);
    rec.Key("Space", true);
    rec.Text("a \"b\"");
    rec.EndFrame();
    // Pointer 3 is written out as a third number, while the mouse's -1 is left off the line. Down
    // and up in the same frame must both survive, in order.
    rec.PointerDown({1, 2}, 3);
    rec.PointerUp({1, 2}, 3);
    rec.EndFrame();
    rec.Finish();
    const std::string text = out.str();
    // Skips the recording's heading. Should "frames 2" be missing, find returns npos and substr
    // throws, which also fails the test.
    const std::string body = text.substr(text.find("frames 2\n"));
    EXPECT_EQ(body.substr(0, body.find("# The session ended")),
              "frames 2\npointer down 10.5 20\npointer move 12 22\naxis LeftX 0.5\nkey Space down\n"
              "type \"a \\\"b\\\"\"\nframes 1\npointer down 1 2 3\npointer up 1 2 3\nframes 1\n");
    EXPECT_NE(text.find("expect scene"), std::string::npos) << text;
}

// The window's event loop in small: each frame's events go to the recorder and to the game, then
// the world steps.
struct RecordedSession {
    engine::World& world;
    app::Recorder& rec;

    // The order matters: events are recorded and injected first, then the world steps, then the
    // recorder closes the frame. Each event line therefore stands before the frame count that
    // covers its step, and a replay feeds the game in the same sequence.
    void Frame(const std::vector<app::PlatformEvent>& events = {}) {
        auto& input = world.GetSystem<engine::InputSystem>();
        for (const app::PlatformEvent& e : events) {
            rec.Record(e);
            switch (e.kind) {
                case app::PlatformEvent::PointerDown:
                    input.InjectPointerDown(e.positionRef, e.pointerId);
                    break;
                case app::PlatformEvent::PointerMove:
                    input.InjectPointerMove(e.positionRef, e.pointerId);
                    break;
                case app::PlatformEvent::PointerUp:
                    input.InjectPointerUp(e.positionRef, e.pointerId);
                    break;
                case app::PlatformEvent::KeyDown:
                case app::PlatformEvent::KeyUp:
                    input.InjectKey(e.key, e.kind == app::PlatformEvent::KeyDown);
                    break;
                case app::PlatformEvent::ControllerAxis:
                    input.SetAxis(e.key, e.value);
                    break;
                default:
                    break;
            }
        }
        world.Step();
        rec.EndFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A mouse click at the centre of the object, spread over two frames as a hand would.
    void ClickAt(const std::string& path) {
        // A failed ASSERT leaves only this function, so the calling test carries on with its next
        // step.
        engine::GameObject* go = world.FindByPath(path);
        ASSERT_NE(go, nullptr) << path;
        const engine::Vector2 p = engine::ComputeLayout(go).reference().center();
        app::PlatformEvent down;
        down.kind = app::PlatformEvent::PointerDown;
        down.positionRef = p;
        down.pointerId = -1;
        app::PlatformEvent move = down;
        move.kind = app::PlatformEvent::PointerMove;
        // The small shift gives the click a real move between press and release. The release is
        // copied from the move, so it happens at the shifted point.
        move.positionRef = {p.x + 1.25f, p.y};
        app::PlatformEvent up = move;
        up.kind = app::PlatformEvent::PointerUp;
        Frame({down, move});
        Frame({up});
    }
};

TEST(Recorder, ARecordedSessionReplaysHeadlessToTheSameSettings) {
    TestDir dir;
    const fs::path recording = dir.path() / "session.script";
    app::CommandLine cl = Headless(dir.path() / "recorded.sqlite");
    // Declared outside the block so that the settings outlive the world. Leaving the block
    // destroys the recorder, the file and the world, in that order, so the script is fully written
    // before it is read back and replayed.
    std::vector<std::pair<std::string, engine::PrefValue>> recorded;
    {
        auto world = app::MakeWorld(cl);
        std::ofstream file(recording);
        app::Recorder rec(file, *world, cl);
        std::ostringstream err;
        ASSERT_TRUE(app::LoadStartScene(*world, cl, err)) << err.str();
        RecordedSession s{*world, rec};
        // At 60 frames a second this is about 4.2 seconds, enough for the privacy notice to be up.
        s.Frames(250);
        s.ClickAt("/Canvas/PrivacyPanel/Box/Accept");
        s.Frames(20);
        ASSERT_EQ(world->GetSystem<engine::SceneSystem>().activeScene().name, "MainMenu");
        s.ClickAt("/Canvas/Mainmenu/Settings");
        s.Frames(3);
        s.ClickAt("/Canvas/Settingspanel/SoundRow/Toggle");
        app::PlatformEvent key;
        key.kind = app::PlatformEvent::KeyDown;
        key.key = "Space";
        app::PlatformEvent axis;
        axis.kind = app::PlatformEvent::ControllerAxis;
        axis.key = "LeftX";
        axis.value = 0.5f;
        s.Frame({key, axis});
        key.kind = app::PlatformEvent::KeyUp;
        s.Frame({key});
        s.Frames(5);
        // Finish adds the closing expectations, among them the sound setting looked for below, so
        // it has to come after the last frame.
        rec.Finish();
        world->prefs().checkpoint();
        recorded = world->prefs().all();
    }
    // The session did what a player does: accepted the notice and switched the sound.
    ASSERT_NE(std::find(recorded.begin(), recorded.end(),
                        std::pair<std::string, engine::PrefValue>{"npa", engine::PrefValue{0}}),
              recorded.end());
    ASSERT_NE(std::find(recorded.begin(), recorded.end(),
                        std::pair<std::string, engine::PrefValue>{"sound", engine::PrefValue{1}}),
              recorded.end());

    std::ifstream in(recording);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The newlines on both sides make this match a whole line, so a value such as 10 would not
    // pass for 1.
    EXPECT_NE(script.find("\nexpect pref int \"sound\" 1\n"), std::string::npos) << script;
    if (getenv("CSIM_SHOW_RECORDING")) std::cout << script;

    const fs::path replayPrefs = dir.path() / "replayed.sqlite";
    e2e::RunResult r = e2e::RunGame("--prefs " + replayPrefs.string() + " --script " + recording.string());
    ASSERT_EQ(r.status, 0) << r.output;
    // The replay started from a store of its own, so equal lists mean the script alone reproduced
    // the settings; one missing, extra or different entry fails.
    EXPECT_EQ(engine::SqlitePrefsStore::Open(replayPrefs)->all(), recorded);
}

}  // namespace
