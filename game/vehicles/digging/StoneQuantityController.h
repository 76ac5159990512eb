#pragma once
#include "engine/Script.h"

namespace game {

/// A counter of dropped stones with a progress bar; counts every pass through its trigger.
class StoneQuantityController : public engine::Behaviour {
    CSIM_CLASS(StoneQuantityController, engine::Behaviour)
public:
    static engine::Ref<StoneQuantityController> Static;
    static float totalNumberOfStoneDrop;
    float tNoForStoneDrop = 30;
    bool levelCompleteBool = false;
    engine::Ref<engine::Image> levelStoneBar;
    engine::Ref<engine::Text> stoneDropText;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& c) override;

    void collectPoint();
};

}  // namespace game
