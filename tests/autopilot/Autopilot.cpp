#include "autopilot/Autopilot.h"

#include <cstdio>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "support/HeadlessGame.h"

namespace autopilot {

namespace {

std::map<int, StrategyFactory>& Registry() {
    static std::map<int, StrategyFactory> r;
    return r;
}

std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(s));
    return buf;
}

}  // namespace

std::string LevelsPlayedKey(const Level& level) {
    const std::optional<game::Mode> mode = game::ModeNumbered(level.modeNumber);
    return mode ? std::string(game::ModeOf(*mode).levelsPlayedKey) : std::string();
}

bool RegisterStrategy(int modeNumber, StrategyFactory factory) {
    Registry()[modeNumber] = std::move(factory);
    return true;
}

bool Pilot::Active(std::string_view path) const {
    engine::GameObject* go = world_.FindByPath(path);
    return go && go->activeInHierarchy();
}

bool Pilot::Check(const app::StepResult& r) {
    if (!r.ok && failure_.empty()) failure_ = level_.Name() + ": at '" + step_ + "': " + r.message;
    return r.ok;
}

bool Pilot::Step(const std::string& name, float budgetSeconds, const std::function<bool()>& tick) {
    if (failed()) return false;
    step_ = name;
    float spent = 0;
    while (true) {
        if (tick()) return !failed();
        if (failed()) return false;
        if (spent >= budgetSeconds) {
            failure_ = level_.Name() + ": stuck at '" + name + "' after " + Seconds(spent) + " (" +
                       Seconds(elapsed()) + " into the level)";
            return false;
        }
        if (!Check(driver_.Frames(1))) return false;
        const float dt = engine::Time::unscaledDeltaTime();
        spent += dt;
    }
}

bool Pilot::Stuck(const std::string& name) {
    if (failure_.empty())
        failure_ = level_.Name() + ": stuck at '" + name + "' (" + Seconds(elapsed()) + " into the level)";
    return false;
}

bool Pilot::Wait(const std::string& name, float seconds) {
    float waited = 0;
    return Step(name, seconds + 1, [&] {
        waited += engine::Time::unscaledDeltaTime();
        return waited >= seconds;
    });
}

Outcome PlayLevel(Level level, float budgetSeconds) {
    return PlayLevel(level, budgetSeconds, {});
}

Outcome PlayLevel(Level level, float budgetSeconds, const std::function<void(engine::World&)>& started) {
    Outcome out;
    auto it = Registry().find(level.modeNumber);
    if (it == Registry().end()) {
        out.message = level.Name() + ": no autopilot strategy for mode " + std::to_string(level.modeNumber);
        return out;
    }
    engine::testing::HeadlessGame game("Gameplay");
    if (!game.world) {
        out.message = level.Name() + ": " + game.error;
        return out;
    }
    engine::World* world = game.world.get();
    app::Automation driver(*world);
    // What the menu writes when the player launches the level.
    const std::optional<game::Mode> numbered = game::ModeNumbered(level.modeNumber);
    if (!numbered) {
        out.message = level.Name() + ": no mode has the number " + std::to_string(level.modeNumber);
        return out;
    }
    const game::Mode mode = *numbered;
    driver.SetPrefInt("ConstructionMode", 0);
    driver.SetPrefInt("RoadConstructionMode", 0);
    for (game::Mode m : game::SharedSceneModes())
        if (!game::ModeOf(m).selectionFlag.empty())
            driver.SetPrefInt(game::ModeOf(m).selectionFlag, m == mode ? 1 : 0);
    driver.SetPrefInt("ConstrcutionLevels", mode == game::Mode::HouseConstruction ? 1 : 0);
    driver.SetPrefInt("FreeRoamMode", 0);
    driver.SetPrefInt("QuailitySetting", 4);
    driver.SetPrefInt(game::ModeOf(mode).levelStartKey, level.level);
    if (!game.Start()) {
        out.message = level.Name() + ": " + game.error;
        return out;
    }
    if (started) started(*world);
    Pilot pilot(*world, driver, level);
    std::unique_ptr<Strategy> strategy = it->second();
    const bool played = strategy->Play(pilot);
    out.gameSeconds = pilot.elapsed();
    if (!played) {
        out.message = pilot.failed() ? pilot.failure() : level.Name() + ": the strategy gave up";
        return out;
    }
    if (pilot.elapsed() > budgetSeconds) {
        out.message = level.Name() + ": finished after " + Seconds(pilot.elapsed()) +
                      ", over its budget of " + Seconds(budgetSeconds);
        return out;
    }
    out.finished = true;
    return out;
}

}  // namespace autopilot
