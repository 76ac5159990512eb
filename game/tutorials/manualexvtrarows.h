#pragma once
#include "engine/Script.h"
#include "game/level/GamanagerScript.h"

namespace game {

/// A trigger that turns the level's guide arrows from the pick area to the drop area once a stone
/// reaches it.
class manualexvtrarows : public engine::Behaviour {
    CSIM_CLASS(manualexvtrarows, engine::Behaviour)
public:
    engine::Ref<GamanagerScript> GMScript;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
