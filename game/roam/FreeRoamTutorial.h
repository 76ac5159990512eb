#pragma once
#include <vector>

#include "engine/Script.h"

namespace game {

/// The points of the first-visit tour; the level manager shows the tutorial panel after it.
class FreeRoamTutorial : public engine::Behaviour {
    CSIM_CLASS(FreeRoamTutorial, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> Points;
};

}  // namespace game
