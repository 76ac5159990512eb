#pragma once
#include "engine/Script.h"

namespace game {

/// The stones of one landslide zone (on the road, pushed aside) and its arrows; the player's
/// trigger handling shows and hides them as the slide is cleared.
class LandSlideRemove : public engine::Behaviour {
    CSIM_CLASS(LandSlideRemove, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> RoadStones, SideStones, Arrows;
    engine::Ref<engine::GameObject> Landslidemove;
};

}  // namespace game
