#include "app/GameHost.h"

#include "app/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"

namespace app {

std::unique_ptr<engine::World> MakeWorld(const CommandLine& cl) {
    engine::WorldOptions options;
    if (cl.fps) options.frameTime = 1.0f / static_cast<float>(*cl.fps);
    std::filesystem::path prefsPath = cl.prefs ? *cl.prefs : engine::DefaultPrefsPath();
    options.prefs = engine::SqlitePrefsStore::Open(prefsPath);
    engine::LocalServicesOptions so;
    so.deviceMemoryMB = cl.deviceMemoryMB;
    so.offline = cl.offline;
    so.analyticsFile = prefsPath.parent_path() / "analytics.jsonl";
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
    auto& scenes = world->GetSystem<engine::SceneSystem>();
    if (cl.contentRoot) scenes.SetContentRoot(*cl.contentRoot);
    return world;
}

bool LoadStartScene(engine::World& world, const CommandLine& cl, std::ostream& err) {
    auto& scenes = world.GetSystem<engine::SceneSystem>();
    engine::SceneLoadResult r = cl.startScene ? scenes.LoadNow(*cl.startScene) : scenes.LoadNow(0);
    if (!r.ok) {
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
        while (!world->quitRequested()) world->Step();
    }
    world->prefs().checkpoint();
    return status;
}

}  // namespace app
