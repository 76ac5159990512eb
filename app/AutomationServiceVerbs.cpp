/*
 * Runs the driver's clock, advert and app-state commands against a world. RunServiceVerb picks a
 * handler by the first word, and the handler checks the word count and the second word before it
 * acts. An empty optional means the verb is not one of these, while a recognised verb gives a pass
 * or a fail, with a usage line when its shape is wrong. The clock and advert handlers look for
 * their service first, so a world without it fails before the other words are examined.
 */
#include "app/AutomationServiceVerbs.h"

#include <charconv>
#include <cmath>

#include "engine/core/World.h"
#include "engine/services/Services.h"

namespace app {

namespace {

// from_chars takes no leading space or plus sign and ignores the locale. Requiring p == end
// refuses "1.5s", where parsing stops at the s, and isfinite is needed because "inf" and "nan"
// parse without an error.
bool ParseSeconds(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

StepResult Clock(engine::World& world, const std::vector<std::string>& w) {
    engine::ClockService* clock = world.services().clock.get();
    if (clock == nullptr) return StepResult::Fail("clock: this world has no clock");
    if (w.size() == 3 && w[1] == "set") {
        auto t = engine::ParseFixed(w[2]);
        if (!t)
            return StepResult::Fail("clock set: '" + w[2] + "' is not a date-time \"YYYY-MM-DD HH:MM:SS\"");
        clock->Set(*t);
        return StepResult::Pass();
    }
    if (w.size() == 3 && w[1] == "advance") {
        double seconds = 0;
        if (!ParseSeconds(w[2], seconds))
            return StepResult::Fail("clock advance: '" + w[2] + "' is not a number of seconds");
        // About 3000 years either way keeps the clock's millisecond count far from overflowing.
        if (std::abs(seconds) > 1e11)
            return StepResult::Fail("clock advance: " + w[2] + " seconds is too far");
        clock->Advance(engine::Seconds(seconds));
        return StepResult::Pass();
    }
    return StepResult::Fail("usage: clock set \"YYYY-MM-DD HH:MM:SS\" | clock advance SECONDS");
}

StepResult Ads(engine::World& world, const std::vector<std::string>& w) {
    engine::AdvertService* ads = world.services().ads.get();
    if (ads == nullptr) return StepResult::Fail("ads: this world has no advert service");
    if (w.size() == 3 && w[1] == "next") {
        // The accepted words feed two separate settings: what ParseAdFill recognises decides the
        // next load, while earned and closed decide how the next show ends.
        if (auto fill = engine::ParseAdFill(w[2])) {
            ads->SetNextLoad(*fill);
            return StepResult::Pass();
        }
        if (w[2] == "earned" || w[2] == "closed") {
            ads->SetNextShow(w[2] == "earned" ? engine::AdShowOutcome::Earned
                                              : engine::AdShowOutcome::Closed);
            return StepResult::Pass();
        }
        return StepResult::Fail("ads next: '" + w[2] + "' is not one of fill, nofill, error, earned, closed");
    }
    return StepResult::Fail("usage: ads next fill|nofill|error|earned|closed");
}

StepResult App(engine::World& world, const std::vector<std::string>& w) {
    if (w.size() == 2 && (w[1] == "pause" || w[1] == "resume")) {
        const bool pause = w[1] == "pause";
        // As a phone does: focus goes before the pause, and comes back after the resume.
        if (pause) engine::PostApplicationFocus(world, false);
        // A false result is reported as the app already being in the requested state. On a resume
        // that return comes before focus is posted.
        if (!engine::PostApplicationPause(world, pause))
            return StepResult::Fail(std::string("app ") + w[1] + ": the app is already " +
                                    (pause ? "paused" : "running"));
        if (!pause) engine::PostApplicationFocus(world, true);
        return StepResult::Pass();
    }
    return StepResult::Fail("usage: app pause | app resume");
}

}  // namespace

std::optional<StepResult> RunServiceVerb(engine::World& world, const std::vector<std::string>& words) {
    if (words.empty()) return std::nullopt;
    if (words[0] == "clock") return Clock(world, words);
    if (words[0] == "ads") return Ads(world, words);
    if (words[0] == "app") return App(world, words);
    return std::nullopt;
}

}  // namespace app
