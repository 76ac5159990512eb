#pragma once
#include "engine/Script.h"

namespace game {

/// Hides its object a while after it is shown.
class AutoOffObj : public engine::Behaviour {
    CSIM_CLASS(AutoOffObj, engine::Behaviour)
public:
    float Delaytime = 0;

    void OnEnable() override;
    void OffObj();
};

}  // namespace game
