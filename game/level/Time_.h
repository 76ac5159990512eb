#pragma once
#include "engine/Script.h"

namespace game {

/// Elapsed-time display: counts up from 0 and shows mm:ss.
class Time_ : public engine::Behaviour {
    CSIM_CLASS(Time_, engine::Behaviour)
public:
    static engine::Ref<Time_> instance;
    float timeRemaining = 10;
    bool timerIsRunning = false;
    engine::Ref<engine::Text> timeText;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
