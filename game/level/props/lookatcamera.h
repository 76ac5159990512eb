#pragma once
#include "engine/Script.h"

namespace game {

/// Keeps a sign or marker facing whichever camera is the main one this frame.
class lookatcamera : public engine::Behaviour {
    CSIM_CLASS(lookatcamera, engine::Behaviour)
public:
    engine::Ref<engine::Transform> target;

    void Start() override;
    void LateUpdate() override;

private:
    void Face();
};

}  // namespace game
