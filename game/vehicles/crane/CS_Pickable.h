#pragma once
#include <string>

#include "engine/Script.h"

namespace game {

class CS_Controller;

/// A load: the hook tag that takes it and the zone tag that receives it. It can be picked up once.
class CS_Pickable : public engine::Behaviour {
    CSIM_CLASS(CS_Pickable, engine::Behaviour)
public:
    engine::Event onPickup, onDrop;
    std::string tagOfClaw;
    std::string tagOfDestination;
    bool oneTimePickup = false;
    engine::Ref<CS_Controller> controller;
    /// The load whose script started last (the crane licence reads it).
    static engine::Ref<CS_Pickable> instance;

    void Start() override;
    /// Set down in the zone whose collider touched the load.
    virtual void Dropped(engine::Collider* other);
    /// Taken by the hook whose collider touched the load.
    virtual void PickedUp(engine::Collider* other);
};

}  // namespace game
