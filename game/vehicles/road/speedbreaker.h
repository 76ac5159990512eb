#pragma once
#include "engine/Script.h"

namespace game {

/// A barrier across the road that opens when anything reaches its trigger.
class speedbreaker : public engine::Behaviour {
    CSIM_CLASS(speedbreaker, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> barrier;
    engine::Ref<engine::Animator> barrier_anim;  ///< the opening; disabled until then

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
