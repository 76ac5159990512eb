#pragma once
#include "engine/Script.h"

namespace game {

/// The demo scene's close button.
class closedemo : public engine::Behaviour {
    CSIM_CLASS(closedemo, engine::Behaviour)
public:
    void CloseDemo();
};

}  // namespace game
