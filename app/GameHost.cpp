#include "app/GameHost.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include "app/Automation.h"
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

std::atomic<bool> g_stopRequested{false};

void RequestStop(int) {
    g_stopRequested.store(true);
}

// SIGINT and SIGTERM end a headless run at the next frame, so the store is checkpointed on the way out.
class StopSignals {
public:
    StopSignals() {
        g_stopRequested.store(false);
        struct sigaction sa {};
        sa.sa_handler = RequestStop;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGINT, &sa, &oldInt_);
        ::sigaction(SIGTERM, &sa, &oldTerm_);
    }
    ~StopSignals() {
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction oldInt_ {
    }, oldTerm_{};
};

bool IsContentRoot(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec);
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
    return world;
}

bool LoadStartScene(engine::World& world, const CommandLine& cl, std::ostream& err) {
    auto& scenes = world.GetSystem<engine::SceneSystem>();
    engine::SceneLoadResult r = cl.startScene ? scenes.LoadNow(*cl.startScene) : scenes.LoadNow(0);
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
    std::unique_ptr<engine::World> world = TryMakeWorld(cl, err);
    if (!world || !LoadStartScene(*world, cl, err)) return 1;
    int status = 0;
    if (cl.script) {
        Automation driver(*world);
        status = driver.RunScript(*cl.script, out);
    } else if (cl.frames) {
        world->RunFrames(*cl.frames);
        out << "ran " << *cl.frames << " frames; scene '"
            << world->GetSystem<engine::SceneSystem>().activeScene().name << "'\n";
    } else {
        // Played until the game quits or a signal asks it to stop, at the frame rate a player would get
        // rather than as fast as one core allows.
        StopSignals signals;
        using Clock = std::chrono::steady_clock;
        const auto frame = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(static_cast<double>(world->frameTime())));
        auto next = Clock::now();
        while (!world->quitRequested() && !g_stopRequested.load()) {
            world->Step();
            next += frame;
            const auto now = Clock::now();
            if (next < now) next = now;  // a slow frame does not make the next ones rush
            std::this_thread::sleep_until(next);
        }
        if (g_stopRequested.load()) engine::Log().info("stopped by a signal");
    }
    world->prefs().checkpoint();
    return status;
}

}  // namespace app
