#pragma once
#include "engine/Script.h"

namespace game {

/// Looks of a drilled road piece, read by the drill and the loader scripts.
class RoadDrill : public engine::Behaviour {
    CSIM_CLASS(RoadDrill, engine::Behaviour)
public:
    engine::Ref<engine::SpriteRenderer> roadDrillTexture, dirtTexture;
    engine::Ref<engine::GameObject> debris;
};

}  // namespace game
