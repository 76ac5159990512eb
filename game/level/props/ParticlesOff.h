#pragma once
#include <vector>

#include "engine/Script.h"

namespace game {

/// Hides a set of effect objects when the scene says so.
class ParticlesOff : public engine::Behaviour {
    CSIM_CLASS(ParticlesOff, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> myGo;

    void SetParticlesOff();
};

}  // namespace game
