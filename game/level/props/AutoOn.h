#pragma once
#include "engine/Script.h"

namespace game {

/// Switches its object's image on a while after the object is shown (a delayed hint).
class AutoOn : public engine::Behaviour {
    CSIM_CLASS(AutoOn, engine::Behaviour)
public:
    float time_ = 4;

    void OnEnable() override;
    void ImageOn();
};

}  // namespace game
