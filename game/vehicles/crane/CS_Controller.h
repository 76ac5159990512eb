#pragma once
#include <vector>

#include "engine/Script.h"

namespace game {

class CS_Pickable;

/// An operated machine: what it shows and hides while operated, its control canvas, the load it
/// is to pick up and the events of its operation. Idle until Inititate, operable until CompleteTask.
class CS_Controller : public engine::Behaviour {
    CSIM_CLASS(CS_Controller, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> toOpen;
    std::vector<engine::Ref<engine::GameObject>> toClose;
    engine::Ref<engine::Canvas> controllerCanvas;
    engine::Ref<engine::GameObject> toPickup;
    engine::Event onStartOperation, onCompleteOperation, onPickupObject, onDropObject;
    bool isInitiated = false;

    virtual void ObjectDropped(CS_Pickable* load);
    virtual void ObjectPicked(CS_Pickable* load);
    virtual void Inititate();
    /// Scenes bind this form; without a load it is the plain start-up.
    virtual void Inititate(engine::Transform* toPick);
    virtual void CompleteTask();
};

}  // namespace game
