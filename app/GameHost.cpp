#include "app/GameHost.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "app/Automation.h"
#include "app/StopSignals.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/Services.h"

namespace app {
namespace {

namespace fs = std::filesystem;

bool IsContentRoot(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec);
}

constexpr int kMenuScene = 1;
constexpr double kNoticeSeconds = 6;
constexpr const char* kBackToMenu = "This part of the game could not be loaded. Back to the menu.";

// A scene that does not load is never a dead screen: the player is told and taken to the menu; when
// the menu itself does not load, the game cannot go on and ends with status 1.
void HandleBrokenScenes(engine::World& world) {
    engine::World* w = &world;
    world.GetSystem<engine::SceneSystem>().SetLoadFailedListener(
        [w](std::string_view scene, int buildIndex, const engine::SceneLoadResult&) {
            engine::ApplicationService& app = *w->services().app;
            if (buildIndex == kMenuScene) {
                engine::Log().error("the menu did not load; the game cannot go on");
                app.QuitWithError(1);
                return;
            }
            engine::Log().error("scene '{}' did not load; back to the menu", scene);
            app.ShowNotice(kBackToMenu, w->time().unscaledTime + kNoticeSeconds);
            w->time().timeScale = 1;  // a pause or a failure panel may have stopped time
            w->GetSystem<engine::SceneSystem>().RequestLoad(kMenuScene);
        });
}
}  // namespace

fs::path FindContentRoot() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path bin = exe.parent_path();
        for (const fs::path& candidate :
             {bin / "content", bin / ".." / "share" / "construction-sim" / "content"}) {
            if (IsContentRoot(candidate)) return fs::weakly_canonical(candidate, ec);
        }
    }
    // A build run from its tree: the source checkout's content.
    return CSIM_CONTENT_DIR;
}

std::unique_ptr<engine::World> MakeWorld(const CommandLine& cl) {
    engine::WorldOptions options;
    if (cl.fps) options.frameTime = 1.0f / static_cast<float>(*cl.fps);
    std::filesystem::path prefsPath = cl.prefs ? *cl.prefs : engine::DefaultPrefsPath();
    options.prefs = engine::SqlitePrefsStore::Open(prefsPath);
    engine::LocalServicesOptions so;
    so.deviceMemoryMB = cl.deviceMemoryMB;
    so.offline = cl.offline;
    // The data folder (0700), wherever --prefs points: a settings file may sit in a shared place.
    try {
        so.analyticsFile = engine::DefaultDataDir() / "analytics.jsonl";
    } catch (const std::exception& e) {
        engine::Log().warn("analytics events are kept in memory only: {}", e.what());
    }
    so.adFill = engine::ParseAdFill(cl.ads).value_or(engine::AdFill::Fill);
    so.seed = cl.seed;
    // A window draws advert panels; a script's adverts still end by themselves.
    so.panels = !cl.headless;
    so.adsAutoClose = cl.headless || cl.script.has_value();
    auto services = std::make_unique<engine::Services>(engine::Services::Local(so));
    // Headless and scripted runs are tests: they record the address instead of opening a browser.
    if (cl.headless || cl.script) services->browser = std::make_unique<engine::RecordingBrowserService>();
    options.services = std::move(services);
    auto world = std::make_unique<engine::World>(std::move(options));
    // The UI is laid out beside the adverts on screen, never under them.
    engine::InstallAdvertSafeArea(*world);
    auto& scenes = world->GetSystem<engine::SceneSystem>();
    const fs::path content = cl.contentRoot ? *cl.contentRoot : FindContentRoot();
    engine::Log().info("content from {}", content.string());
    scenes.SetContentRoot(content);
    HandleBrokenScenes(*world);
    return world;
}

bool LoadStartScene(engine::World& world, const CommandLine& cl, std::ostream& err) {
    auto& scenes = world.GetSystem<engine::SceneSystem>();
    engine::SceneLoadResult r = cl.startScene ? scenes.LoadNow(*cl.startScene) : scenes.LoadNow(0);
    // Past a broken start-up scene the game can still be played from its menu.
    if (!r.ok && !cl.startScene) {
        engine::Log().error("the start-up scene did not load; going to the menu");
        world.services().app->ShowNotice(kBackToMenu, world.time().unscaledTime + kNoticeSeconds);
        r = scenes.LoadNow(kMenuScene);
    }
    if (!r.ok) {
        // The scene system has logged every error already; repeat them only where the log is silenced.
        if (engine::Log().should_log(spdlog::level::err))
            err << "construction-sim: the start scene did not load (errors above)\n";
        else
            err << "construction-sim: the start scene did not load:\n" << r.ErrorText() << "\n";
        return false;
    }
    return true;
}

std::unique_ptr<engine::World> TryMakeWorld(const CommandLine& cl, std::ostream& err) {
    try {
        return MakeWorld(cl);
    } catch (const std::exception& e) {
        err << "construction-sim: " << e.what() << "\n";
        return nullptr;
    }
}

int RunHeadless(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (cl.record) {
        err << "construction-sim: --record records play in a window; drop --headless\n";
        return 1;
    }
    // Installed until the checkpoint is done, so a second signal waits for it.
    StopSignals signals;
    std::unique_ptr<engine::World> world = TryMakeWorld(cl, err);
    if (!world || !LoadStartScene(*world, cl, err)) return 1;
    int status = 0;
    if (cl.script) {
        Automation driver(*world);
        driver.SetStopCheck(&StopSignals::requested);
        status = driver.RunScript(*cl.script, out);
    } else if (cl.frames) {
        int frame = 0;
        for (; frame < *cl.frames && !world->quitRequested() && !StopSignals::requested(); ++frame)
            world->Step();
        out << "ran " << frame << " frames; scene '"
            << world->GetSystem<engine::SceneSystem>().activeScene().name << "'\n";
    } else {
        // Played until the game quits or a signal asks it to stop, at the frame rate a player would get
        // rather than as fast as one core allows.
        using Clock = std::chrono::steady_clock;
        const auto frame = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(static_cast<double>(world->frameTime())));
        auto next = Clock::now();
        while (!world->quitRequested() && !StopSignals::requested()) {
            world->Step();
            next += frame;
            const auto now = Clock::now();
            if (next < now) next = now;  // a slow frame does not make the next ones rush
            std::this_thread::sleep_until(next);
        }
    }
    world->prefs().checkpoint();
    if (StopSignals::requested()) ReportStop(err);
    if (status == 0) status = world->services().app->exitStatus();
    return status;
}

void ReportStop(std::ostream& err) {
    err << "construction-sim: stopped by " << StopSignals::name() << "; settings saved\n";
    engine::Log().info("stopped by {}", StopSignals::name());
}

}  // namespace app
