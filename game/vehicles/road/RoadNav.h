#pragma once
#include "engine/Script.h"

namespace game {

/// The navigation line of a road level.
class RoadNav : public engine::Behaviour {
    CSIM_CLASS(RoadNav, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> NavLine;
};

}  // namespace game
