/*
 * Forwards static time queries and setters to the one TimeState last passed to SetCurrentClock.
 * That pointer is borrowed, so it must be replaced or nulled before its clock dies. With no clock
 * set, getters return fixed defaults and setters do nothing.
 */
#include "engine/time/Time.h"

namespace engine {

namespace {
TimeState* g_clock = nullptr;
TimeState* Clock() {
    return g_clock;
}
}  // namespace

TimeState* Time::currentClock() {
    return g_clock;
}
void Time::SetCurrentClock(TimeState* clock) {
    g_clock = clock;
}

float Time::deltaTime() {
    auto* t = Clock();
    if (!t) return 0;
    // Inside a fixed step this is the step length, so per-second code works in both places: speed
    // 5 moves 0.1 per 0.02 s step.
    return t->inFixedStep ? t->fixedDeltaTime : t->deltaTime;
}
float Time::unscaledDeltaTime() {
    auto* t = Clock();
    return t ? t->unscaledDeltaTime : 0;
}
float Time::fixedDeltaTime() {
    auto* t = Clock();
    return t ? t->fixedDeltaTime : 0.02f;
}
void Time::SetFixedDeltaTime(float s) {
    // A zero, negative or NaN step is ignored and the previous one stays.
    if (auto* t = Clock(); t && s > 0) t->fixedDeltaTime = s;
}
float Time::timeScale() {
    auto* t = Clock();
    return t ? t->timeScale : 1;
}
void Time::SetTimeScale(float s) {
    if (auto* t = Clock()) t->timeScale = s < 0 ? 0 : s;
}
float Time::time() {
    auto* t = Clock();
    if (!t) return 0;
    return static_cast<float>(t->inFixedStep ? t->fixedTime : t->time);
}
float Time::unscaledTime() {
    auto* t = Clock();
    return t ? static_cast<float>(t->unscaledTime) : 0;
}
float Time::realtimeSinceStartup() {
    auto* t = Clock();
    return t ? static_cast<float>(t->realtimeSinceStartup) : 0;
}
float Time::fixedTime() {
    auto* t = Clock();
    return t ? static_cast<float>(t->fixedTime) : 0;
}
int Time::frameCount() {
    auto* t = Clock();
    return t ? static_cast<int>(t->frameCount) : 0;
}

}  // namespace engine
