#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// The pick area: the first stone scooped through it switches the guide arrows to the drop
/// place; it then sleeps until the loader lowers its bucket in a "downbucket" zone.
class loaderpickarrows : public engine::Behaviour {
    CSIM_CLASS(loaderpickarrows, engine::Behaviour)
public:
    engine::Ref<GamanagerScript> GMScript;
    std::vector<engine::Ref<engine::GameObject>> debris;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
