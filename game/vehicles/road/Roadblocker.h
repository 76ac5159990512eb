#pragma once
#include "engine/Script.h"

namespace game {

/// A bollard that rises and sinks in a cycle until the player's vehicle strikes it; it then
/// sinks and stays down.
class Roadblocker : public engine::Behaviour {
    CSIM_CLASS(Roadblocker, engine::Behaviour)
public:
    float startpos = 0.64f;  ///< top local height, metres
    float endpos = -0.9f;    ///< bottom local height, metres
    bool upanim = true;
    bool downanim = false;
    bool hit = false;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    /// Starts the bollard cycle (a new one replaces a running one).
    void roadblockermove();
    engine::Coroutine Cycle();

private:
    static constexpr float kSinkRate = 1, kRiseRate = 2;   // metres per second
    static constexpr float kDownWait = 4, kUpWait = 1.5f;  // seconds at the bottom, at the top
    void Move(float dy);
};

}  // namespace game
