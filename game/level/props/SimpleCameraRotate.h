#pragma once
#include "engine/Script.h"

namespace game {

/// Turns slowly about the world's vertical axis (menu and showroom cameras).
class SimpleCameraRotate : public engine::Behaviour {
    CSIM_CLASS(SimpleCameraRotate, engine::Behaviour)
public:
    static constexpr float kDegreesPerSecond = 6;

    void Update() override;
};

}  // namespace game
