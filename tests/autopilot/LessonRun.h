#pragma once
// One lesson of a mode that has its own scene (the driving school, the crane licence), launched as
// the menu launches it with the lessons before it passed, played by `play` and checked for the
// progress it must record. The scene and keys are the mode's row of the mode table.
#include <functional>
#include <string>

#include "autopilot/Autopilot.h"
#include "autopilot/Session.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Modes.h"

namespace autopilot {

struct LessonResult {
    bool passed = false;
    std::string message;  ///< why it failed, or what `play` noted
    float gameSeconds = 0;
};

/// `pilotNumber` names the run in messages (mode<n>lvl<lesson>); `expectedPlayed` is what the mode's
/// progress key must read after the lesson.
inline LessonResult RunLesson(game::Mode mode, int pilotNumber, int lesson, int expectedPlayed,
                              const std::function<bool(Pilot&, std::string& note)>& play) {
    const game::ModeInfo& info = game::ModeOf(mode);
    LessonResult out;
    Session session(info.sceneName);
    // What the menu writes when the player picks the lesson, with the lessons before it passed.
    if (!session.Start({pilotNumber, lesson}, [&](app::Automation& driver) {
            driver.SetPrefInt(info.levelStartKey, lesson);
            driver.SetPrefInt(info.levelsPlayedKey, lesson - 1);
        })) {
        out.message = session.error;
        return out;
    }
    Pilot& pilot = *session.pilot;
    std::string note;
    out.passed = play(pilot, note);
    out.gameSeconds = pilot.elapsed();
    if (!out.passed) {
        out.message = pilot.failed() ? pilot.failure() : "gave up";
        return out;
    }
    if (const int played = engine::PlayerPrefs::GetInt(info.levelsPlayedKey); played != expectedPlayed) {
        out.passed = false;
        out.message = std::string(info.levelsPlayedKey) + " is " + std::to_string(played) + ", expected " +
                      std::to_string(expectedPlayed);
        return out;
    }
    out.message = note;
    return out;
}

}  // namespace autopilot
