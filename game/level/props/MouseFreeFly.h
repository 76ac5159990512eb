#pragma once
#include "engine/Script.h"

namespace game {

/// Free-flying developer camera: pointer to look, axes to move, left shift for ten times faster.
class MouseFreeFly : public engine::Behaviour {
    CSIM_CLASS(MouseFreeFly, engine::Behaviour)
public:
    float moveFactor = 5;
    float rotFactor = 20;
    engine::Vector3 lookAngle;

    void Update() override;
};

}  // namespace game
