#pragma once
#include "engine/Script.h"

namespace game {

/// Spins and slides a prop about and along its own axes (beacons, fans, belts).
class Rotate : public engine::Behaviour {
    CSIM_CLASS(Rotate, engine::Behaviour)
public:
    int rotationAxis = 0;       ///< 0 = x, 1 = y, 2 = z
    int direction = 0;          ///< 0 = x, 1 = y, 2 = z
    float RotationSpeed = 5;    ///< degrees per second
    float directionSpeeed = 5;  ///< units per second
    bool Translate = false;
    bool rotate = false;
    bool usePingpong = false;
    float finalvalue = 0;
    engine::Vector3 startingPosition;
    engine::Vector3 startingrotation;

    void Update() override;
};

}  // namespace game
