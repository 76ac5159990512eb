#pragma once
#include "engine/Script.h"

namespace game {

/// Tells the pick area that the first trench is full once the player drives through.
class buketbooltrue : public engine::Behaviour {
    CSIM_CLASS(buketbooltrue, engine::Behaviour)
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
