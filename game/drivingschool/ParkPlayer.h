#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// A marked parking spot: the player's vehicle driving onto it completes the level.
class ParkPlayer : public engine::Behaviour {
    CSIM_CLASS(ParkPlayer, engine::Behaviour)
public:
    engine::Ref<GamanagerScript> GMscript;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
