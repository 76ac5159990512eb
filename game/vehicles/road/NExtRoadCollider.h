#pragma once
#include "engine/Script.h"

namespace game {

/// A road checkpoint: showing it shows the next one.
class NExtRoadCollider : public engine::Behaviour {
    CSIM_CLASS(NExtRoadCollider, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> NextCheckpointObjjj;

    void OnEnable() override;
};

}  // namespace game
