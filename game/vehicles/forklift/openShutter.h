#pragma once
#include "engine/Script.h"

namespace game {

/// A roller shutter that rolls up once, in small steps, when the player arrives.
class openShutter : public engine::Behaviour {
    CSIM_CLASS(openShutter, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> directionObjects;
    engine::Ref<engine::Transform> door;
    float currentHeight = 0, minHeight = 0;
    float addValue = 0;
    int currentStep = 0;
    int steps = 95;
    bool doorOpened = false;
    engine::Ref<engine::AudioSource> audio;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void a();

protected:
    void OnDisable() override;
};

}  // namespace game
