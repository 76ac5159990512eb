#pragma once
#include "engine/Script.h"

namespace game {

/// Hides its object 2.5 s after each showing; hiding it earlier drops the pending hide.
class DisableObjecta : public engine::Behaviour {
    CSIM_CLASS(DisableObjecta, engine::Behaviour)
public:
    void OnEnable() override;
    void OnDisable() override;
    void DisableThis();
};

}  // namespace game
