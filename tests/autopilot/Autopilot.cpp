/*
 * Plays a level by strategy and checks that the game itself recorded the completion. PlayLevel
 * picks the strategy registered for the mode, starts a session with the launch preferences
 * written, takes a snapshot of progress and lets the strategy act through the Pilot's steps. It
 * then waits for the completion panel and for progress to rise above the snapshot. The Pilot keeps
 * its first failure and later steps return at once, so the message names the place where play
 * first went wrong.
 */
#include "autopilot/Autopilot.h"

#include "autopilot/Session.h"

#include <cstdio>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/core/Keys.h"
#include "support/LevelLaunch.h"

namespace autopilot {

namespace {

std::map<int, StrategyFactory>& Registry() {
    // A local static is built on first use, so strategies can register during static
    // initialisation, whatever the order of the source files.
    static std::map<int, StrategyFactory> r;
    return r;
}

std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(s));
    return buf;
}

}  // namespace

// Empty when the mode is unknown or has no such key; Missing then judges by coins.
std::string LevelsPlayedKey(const Level& level) {
    const std::optional<game::Mode> mode = game::ModeNumbered(level.modeNumber);
    return mode ? std::string(game::ModeOf(*mode).levelsPlayedKey) : std::string();
}

bool RegisterStrategy(int modeNumber, StrategyFactory factory) {
    // A second registration for the same mode replaces the first.
    Registry()[modeNumber] = std::move(factory);
    return true;
}

bool Pilot::Active(std::string_view path) const {
    engine::GameObject* go = world_.FindByPath(path);
    return go && go->activeInHierarchy();
}

bool Pilot::Check(const app::StepResult& r) {
    // Only the first failure is stored, so follow-up errors do not hide the cause.
    if (!r.ok && failure_.empty()) failure_ = level_.Name() + ": at '" + step_ + "': " + r.message;
    return r.ok;
}

bool Pilot::Step(const std::string& name, float budgetSeconds, const std::function<bool()>& tick) {
    if (failed()) return false;
    step_ = name;
    float spent = 0;
    while (true) {
        // The tick runs before the budget check, so even a zero budget gets one try. With a budget
        // of 1 s and frames of 0.25 s it runs five times, after 0, 0.25, 0.5, 0.75 and 1 s. A tick
        // that reports success still fails the step if the pilot failed meanwhile.
        if (tick()) return !failed();
        if (failed()) return false;
        if (spent >= budgetSeconds) {
            failure_ = level_.Name() + ": stuck at '" + name + "' after " + Seconds(spent) + " (" +
                       Seconds(elapsed()) + " into the level)";
            return false;
        }
        if (!Check(driver_.Frames(1))) return false;
        // Unscaled time keeps the budget independent of the game's slow motion.
        const float dt = engine::Time::unscaledDeltaTime();
        spent += dt;
    }
}

// Returns false in every case, so a strategy can return its result directly to give up.
bool Pilot::Stuck(const std::string& name) {
    if (failure_.empty())
        failure_ = level_.Name() + ": stuck at '" + name + "' (" + Seconds(elapsed()) + " into the level)";
    return false;
}

bool Pilot::Wait(const std::string& name, float seconds) {
    float waited = 0;
    // The extra second lets the tick end the wait before the budget does; otherwise a plain wait
    // could be reported as stuck.
    return Step(name, seconds + 1, [&] {
        waited += engine::Time::unscaledDeltaTime();
        return waited >= seconds;
    });
}

void WriteLevelLaunch(app::Automation& driver, Level level) {
    const std::optional<game::Mode> mode = game::ModeNumbered(level.modeNumber);
    if (!mode) return;
    // To open level 5 the preference is set to 4.
    engine::testing::WriteLevelLaunch(driver, *mode, level.level);
    // The level list opens a level once the one before it is finished.
    if (const std::string played = LevelsPlayedKey(level); !played.empty())
        driver.SetPrefInt(played, level.level - 1);
}

Progress ReadProgress(const Level& level) {
    const std::string key = LevelsPlayedKey(level);
    // A mode without a key reads as 0 levels played.
    return {key.empty() ? 0 : engine::PlayerPrefs::GetInt(key),
            engine::PlayerPrefs::GetInt(game::keys::totalcoins)};
}

namespace {
constexpr const char* kCompletePanel = "/Canvas/Completepanel";
constexpr const char* kFailedPanel = "/Canvas/Failedpanel";
constexpr int kCompletionCoins = 200;

// What is still missing of a finished level; empty once it shows finished.
std::string Missing(Pilot& p, const Progress& before) {
    if (p.Active(kFailedPanel)) return "the failure panel shows";
    if (!p.Active(kCompletePanel)) return "the completion panel does not show";
    const std::string key = LevelsPlayedKey(p.level());
    const Progress now = ReadProgress(p.level());
    if (key.empty()) {
        // A balance of 500 before must be at least 700 now.
        if (now.coins < before.coins + kCompletionCoins)
            return "the completion's coins were not paid (coins " + std::to_string(before.coins) + " -> " +
                   std::to_string(now.coins) + ")";
        return {};
    }
    // The count must both rise and reach this level: for level 5, launched with 4, a value of 5
    // passes.
    if (now.levelsPlayed <= before.levelsPlayed || now.levelsPlayed < p.level().level)
        return "the progress key " + key + " did not rise to " + std::to_string(p.level().level) + " (" +
               std::to_string(before.levelsPlayed) + " -> " + std::to_string(now.levelsPlayed) + ")";
    return {};
}
}  // namespace

std::string AwaitFinished(Pilot& p, const Progress& before, float seconds) {
    float waited = 0;
    std::string missing = Missing(p, before);
    // The first check comes before any wait, so a level already finished returns at once. The
    // failure panel ends the wait early, and a failed frame leaves the last reason found as the
    // result.
    while (!missing.empty() && waited < seconds && !p.Active(kFailedPanel)) {
        if (!p.driver().Frames(1).ok) break;
        waited += engine::Time::unscaledDeltaTime();
        missing = Missing(p, before);
    }
    return missing;
}

// The looser counterpart of Missing: one sign of completion is enough here, while Missing wants
// the panel and the progress together. Empty means no sign yet.
std::string CompletionSign(Pilot& p, const Progress& before) {
    const Progress now = ReadProgress(p.level());
    if (p.Active(kCompletePanel)) return "the completion panel shows";
    if (now.levelsPlayed > before.levelsPlayed)
        return "the progress key " + LevelsPlayedKey(p.level()) + " rose to " +
               std::to_string(now.levelsPlayed);
    if (now.coins >= before.coins + kCompletionCoins)
        return "the completion's coins were paid (" + std::to_string(now.coins - before.coins) + ")";
    return {};
}

std::unique_ptr<Strategy> StrategyFor(int modeNumber) {
    auto it = Registry().find(modeNumber);
    return it == Registry().end() ? nullptr : it->second();
}

Outcome PlayLevel(Level level, float budgetSeconds) {
    return PlayLevel(level, budgetSeconds, {});
}

Outcome PlayLevel(Level level, float budgetSeconds, const std::function<void(engine::World&)>& started) {
    Outcome out;
    std::unique_ptr<Strategy> strategy = StrategyFor(level.modeNumber);
    if (!strategy) {
        out.message = level.Name() + ": no autopilot strategy for mode " + std::to_string(level.modeNumber);
        return out;
    }
    if (!game::ModeNumbered(level.modeNumber)) {
        out.message = level.Name() + ": no mode has the number " + std::to_string(level.modeNumber);
        return out;
    }
    Session session("Gameplay");
    if (!session.Start(level, [&](app::Automation& d) { WriteLevelLaunch(d, level); })) {
        out.message = level.Name() + ": " + session.error;
        return out;
    }
    Pilot& pilot = *session.pilot;
    if (started) started(pilot.world());
    // Taken after the launch wrote its preferences and after `started` ran, so neither counts as
    // progress made by playing.
    const Progress before = ReadProgress(level);
    const bool played = strategy->Play(pilot);
    // Read before the wait for the panel, so that wait is not charged to the level's budget.
    out.gameSeconds = pilot.elapsed();
    if (!played) {
        // A strategy can return false without recording a failure, so that case gets its own
        // message.
        out.message = pilot.failed() ? pilot.failure() : level.Name() + ": the strategy gave up";
        return out;
    }
    // The last house level shows its panel after the finished house has been shown.
    if (const std::string missing = AwaitFinished(pilot, before, 10); !missing.empty()) {
        out.message = level.Name() + ": played to the end, but " + missing + " (" + Seconds(pilot.elapsed()) +
                      " into the level)";
        return out;
    }
    // The budget is checked only after play has ended; it does not interrupt a slow strategy.
    if (out.gameSeconds > budgetSeconds) {
        out.message = level.Name() + ": finished after " + Seconds(out.gameSeconds) +
                      ", over its budget of " + Seconds(budgetSeconds);
        return out;
    }
    out.finished = true;
    return out;
}

}  // namespace autopilot
