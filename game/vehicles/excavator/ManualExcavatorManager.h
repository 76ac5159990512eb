#pragma once
#include "engine/Script.h"

namespace game {

/// A trigger that remembers the last object staying in it.
class ManualExcavatorManager : public engine::Behaviour {
    CSIM_CLASS(ManualExcavatorManager, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> tempTriggerGo;

    void OnTriggerStay(engine::Collider* other) override;
};

}  // namespace game
