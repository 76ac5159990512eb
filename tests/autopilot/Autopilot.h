#pragma once
// The autopilot: plays a level of a scene-2 mode as a player does, through the on-screen controls,
// the drive keys and the pointer (app::Automation's Slide, Press, Release, Key), reading targets
// from the level's configuration. Each vehicle's way of playing is a Strategy in its own file,
// registered by mode number; a run fails naming the level and the step where it got stuck.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/Automation.h"
#include "engine/core/World.h"
#include "game/core/Modes.h"

namespace game {
class loaderstonecounter;
}

namespace autopilot {

struct Level {
    int modeNumber;  ///< as in the level scenes' names: mode<M>lvl<L>
    int level;
    std::string Name() const { return "mode" + std::to_string(modeNumber) + "lvl" + std::to_string(level); }
};
/// Tests name a level by its scene, not by its bytes.
inline void PrintTo(const Level& l, std::ostream* os) {
    *os << l.Name();
}

class Pilot {
public:
    Pilot(engine::World& world, app::Automation& driver, Level level)
        : world_(world), driver_(driver), level_(level), start_(world.time().unscaledTime) {}

    engine::World& world() { return world_; }
    app::Automation& driver() { return driver_; }
    const Level& level() const { return level_; }
    /// Game time played so far, seconds, however the strategy advanced it.
    float elapsed() const { return static_cast<float>(world_.time().unscaledTime - start_); }

    /// Runs `tick` once a frame until it returns true, for at most `budgetSeconds` of game time.
    /// A driver call that fails, or the budget running out, fails the run at this step.
    bool Step(const std::string& name, float budgetSeconds, const std::function<bool()>& tick);
    /// Advances the game, keeping controls as they are.
    bool Wait(const std::string& name, float seconds);
    /// Records a failed driver call (an action a player could not take) against the current step.
    bool Check(const app::StepResult& r);
    /// Names the step that the following driver calls belong to.
    void Now(const std::string& step) { step_ = step; }
    /// Fails the run at step `name` (a target the strategy cannot reach, a thing missing).
    bool Stuck(const std::string& name);

    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

    bool Active(std::string_view path) const;
    engine::GameObject* Find(std::string_view path) const { return world_.FindByPath(path); }

private:
    engine::World& world_;
    app::Automation& driver_;
    Level level_;
    double start_;
    std::string step_;
    std::string failure_;
};

/// How one kind of vehicle plays its levels.
class Strategy {
public:
    virtual ~Strategy() = default;
    /// Plays the level to its completion panel; false (with the pilot's failure) when stuck.
    virtual bool Play(Pilot& pilot) = 0;
};

using StrategyFactory = std::function<std::unique_ptr<Strategy>()>;
/// Registers the strategy of a mode number (at static initialisation, from the strategy's file).
bool RegisterStrategy(int modeNumber, StrategyFactory factory);

/// The vehicles' own strategies, for a mode that plays several vehicles (house construction).
/// `sliders`: the excavator's levers are the sliders, else the hold buttons.
std::unique_ptr<Strategy> MakeExcavatorStrategy(bool sliders);
std::unique_ptr<Strategy> MakeForkliftStrategy();
std::unique_ptr<Strategy> MakeCraneStrategy();
/// The loader's bay still to fill, asked before each stone; null once every bay is full.
using LoaderBays = std::function<game::loaderstonecounter*(Pilot&)>;
/// A loader pushing the stones tagged `stoneTag` into the bays in turn.
std::unique_ptr<Strategy> MakeLoaderStrategy(std::string stoneTag, LoaderBays bays);
/// The settings key counting the completed levels of the level's mode; empty where the mode keeps
/// no progress (the steering loader and excavator).
std::string LevelsPlayedKey(const Level& level);

/// What the menu writes when the player launches a gameplay-scene level, having finished the
/// levels before it.
void WriteLevelLaunch(app::Automation& driver, Level level);

/// What the player sees of the mode's progress: its levels-played key and the coins.
struct Progress {
    int levelsPlayed = 0;
    int coins = 0;
};
Progress ReadProgress(const Level& level);

/// Plays on for up to `seconds` until the level shows finished as the player sees it: the
/// completion panel up, no failure panel, and the mode's levels-played key raised to the level (in a
/// mode that keeps no such key, the 200 coins of a completion paid). Empty when it is finished,
/// else what is missing.
std::string AwaitFinished(Pilot& pilot, const Progress& before, float seconds);
/// Any sign of a completion: the completion panel, the levels-played key raised, or the coins of a
/// completion paid. Empty when there is none, else what showed.
std::string CompletionSign(Pilot& pilot, const Progress& before);

struct Outcome {
    bool finished = false;
    std::string message;  ///< "mode1lvl3: stuck at 'load 2: swing to drop' after 20.0 s"
    float gameSeconds = 0;
};

/// Starts the game headless on the level, as the menu launches it, and plays it with the mode's
/// strategy within `budgetSeconds` of game time; finished only as AwaitFinished sees it.
Outcome PlayLevel(Level level, float budgetSeconds);
/// The same, calling `started` once the level's scene is loaded, before the strategy plays
/// (a benchmark attaches its timing there).
Outcome PlayLevel(Level level, float budgetSeconds, const std::function<void(engine::World&)>& started);

/// The mode's strategy, or null when the mode has none.
std::unique_ptr<Strategy> StrategyFor(int modeNumber);

}  // namespace autopilot
