#pragma once
#include "engine/Script.h"

namespace game {

/// The last lesson's cut scene: driving into its trigger plays the cut scene with the interface
/// hidden, once.
class DrivingLevel7 : public engine::Behaviour {
    CSIM_CLASS(DrivingLevel7, engine::Behaviour)
public:
    void OnTriggerEnter(engine::Collider* other) override;
    void Func();
    void TimeLineComplete();
};

}  // namespace game
