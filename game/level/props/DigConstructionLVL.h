#pragma once
#include "engine/Script.h"

namespace game {

/// Placeholder the scenes still carry; it does nothing.
class DigConstructionLVL : public engine::Behaviour {
    CSIM_CLASS(DigConstructionLVL, engine::Behaviour)
};

}  // namespace game
