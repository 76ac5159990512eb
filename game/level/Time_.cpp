/*
 * Accumulates frame time and rewrites the clock text each frame, a second ahead of the total: 59.5
 * elapsed gives t = 60.5 and shows 01:00.
 */
#include "game/level/Time_.h"

#include <cmath>

namespace game {

using namespace engine;

CSIM_REFLECT(Time_) {
    CSIM_FIELD(timeRemaining);
    CSIM_FIELD(timerIsRunning);
    CSIM_FIELD(timeText);
}

Ref<Time_> Time_::instance;

void Time_::Awake() {
    instance = this;
}

void Time_::Start() {
    timerIsRunning = true;
    // Overwrites the default 10 or a reflected value, so counting begins at zero.
    timeRemaining = 0;
}

void Time_::Update() {
    timeRemaining += Time::deltaTime();
    const float t = timeRemaining + 1;
    const int minutes = Mathf::FloorToInt(t / 60);
    const int seconds = Mathf::FloorToInt(std::fmod(t, 60.0f));
    SetText(timeText, Format("{0:00}:{1:00}", minutes, seconds));
}

}  // namespace game
