#pragma once
// Holds the scene script SetSpecificFalse.
#include "engine/Script.h"

namespace game {

/// Sets another object's active state a while after this object is enabled, and at once when it
/// is disabled.
class SetSpecificFalse : public engine::Behaviour {
    CSIM_CLASS(SetSpecificFalse, engine::Behaviour)
public:
    bool OnEnableBool = false, OnDisableBool = false;
    bool statusEnable = false, statusDisable = false;
    float FalseTimeEnable = 0;
    float FalseTimeDisable = 0;
    engine::Ref<engine::GameObject> targetGO;

    void OnEnable() override;
    void OnDisable() override;
    engine::Coroutine SetAfterEnable();

private:
    engine::CoroutineHandle pending_;
};

}  // namespace game
