#pragma once
#include "engine/Script.h"

namespace game {

/// A demo car driven by W, A and D.
class ExampleCar : public engine::Behaviour {
    CSIM_CLASS(ExampleCar, engine::Behaviour)
public:
    static constexpr float kSpeed = 10;     ///< units per second
    static constexpr float kTurnRate = 70;  ///< degrees per second

    void Update() override;
};

}  // namespace game
