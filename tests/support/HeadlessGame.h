#pragma once
// The game headless on a settings store of its own, for tests that play it through the driver as
// a player would: make it, write the settings the menu would, then Start() it in its scene.
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/core/World.h"
#include "support/TestDir.h"

namespace engine::testing {

struct HeadlessGame {
    TestDir dir;  ///< holds the settings store; outlives the world
    app::CommandLine cl;
    std::unique_ptr<World> world;
    std::string error;  ///< why the game did not start or load its scene

    explicit HeadlessGame(std::string_view startScene) {
        cl.headless = true;
        cl.prefs = dir.path() / "prefs.sqlite";
        cl.deviceMemoryMB = 4096;
        cl.startScene = std::string(startScene);
        cl.logLevel = "off";
        std::ostringstream err;
        world = app::TryMakeWorld(cl, err);
        if (world)
            world->MakeCurrent();
        else
            error = err.str();
    }

    /// Loads the start scene; false with `error` when it does not load.
    bool Start() {
        std::ostringstream err;
        if (world && app::LoadStartScene(*world, cl, err)) return true;
        error += err.str();
        return false;
    }
};

}  // namespace engine::testing
