#pragma once
#include "engine/Script.h"

namespace game {

/// Marks a respawn point for the scene's other scripts.
class Respawn : public engine::Behaviour {
    CSIM_CLASS(Respawn, engine::Behaviour)
public:
    engine::Ref<engine::Transform> RespawnPos;
};

}  // namespace game
