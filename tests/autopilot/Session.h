#pragma once
// One headless game for a run: its scene, the settings the menu would write before it starts, then
// a pilot on it. The lesson runs and the free-roam runs start through it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/Automation.h"
#include "autopilot/Autopilot.h"
#include "support/HeadlessGame.h"

namespace autopilot {

struct Session {
    engine::testing::HeadlessGame game;
    std::unique_ptr<app::Automation> driver;
    std::unique_ptr<Pilot> pilot;
    std::string error;  ///< why the game did not start

    explicit Session(std::string_view scene) : game(scene) {}

    /// Writes the settings through the driver, starts the scene and puts a pilot on `level`.
    bool Start(Level level, const std::function<void(app::Automation&)>& settings) {
        if (!game.world) return Fail(game.error);
        driver = std::make_unique<app::Automation>(*game.world);
        settings(*driver);
        if (!game.Start()) return Fail(game.error);
        pilot = std::make_unique<Pilot>(*game.world, *driver, level);
        return true;
    }

private:
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
};

}  // namespace autopilot
