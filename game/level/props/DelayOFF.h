#pragma once
#include "engine/Script.h"

namespace game {

/// Hides its object a while after it is shown.
class DelayOFF : public engine::Behaviour {
    CSIM_CLASS(DelayOFF, engine::Behaviour)
public:
    float Delaytime = 0;

    void OnEnable() override;
    void Start() override;
    void OffThis();
};

}  // namespace game
