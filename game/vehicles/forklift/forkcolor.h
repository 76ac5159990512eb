#pragma once
#include "engine/Script.h"

namespace game {

/// Turns the forks green while a pallet slot ("glow") is straight ahead of the fork tip.
class forkcolor : public engine::Behaviour {
    CSIM_CLASS(forkcolor, engine::Behaviour)
public:
    float raycastLength = 1.8f;
    engine::Ref<engine::MeshRenderer> fork1, fork2;
    engine::Ref<engine::Material> BodyMat, greemMat;
    int layer_m_Mask = engine::LayerMask::kDefaultRaycastLayers;

    void Update() override;
};

}  // namespace game
