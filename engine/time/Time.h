#pragma once
#include <cstdint>

namespace engine {

/// Clock of one world. Headless runs step a fixed frame time, so runs are deterministic.
struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0;          ///< scaled seconds of this frame
    float unscaledDeltaTime = 0;  ///< seconds of this frame before scaling
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;  ///< scaled seconds since start, at the start of this frame
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

/// The static clock facade: the current world's time.
struct Time {
    /// The clock the facade reads: the current world's (it sets it when it becomes current), or null.
    static TimeState* currentClock();
    static void SetCurrentClock(TimeState* clock);

    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    /// 0 pauses game time: fixed steps, delayed calls and scaled waits stop.
    static void SetTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedTime();
    static int frameCount();
};

}  // namespace engine
