#pragma once
#include "engine/Script.h"

namespace game {

/// Placeholder the scenes still carry; it does nothing.
class NewBehaviourScript : public engine::Behaviour {
    CSIM_CLASS(NewBehaviourScript, engine::Behaviour)
};

}  // namespace game
