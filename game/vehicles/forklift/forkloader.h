#pragma once
#include "engine/Script.h"

namespace game {

/// Holds the fork trigger, so that a delivered pallet can give the forks back for the next one.
class forkloader : public engine::Behaviour {
    CSIM_CLASS(forkloader, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> forktrigr;
};

}  // namespace game
