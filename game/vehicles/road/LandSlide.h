#pragma once
#include "engine/Script.h"

namespace game {

class RoadConstruction;

/// The slope above the road: a stone striking it cracks the road two seconds later.
class LandSlide : public engine::Behaviour {
    CSIM_CLASS(LandSlide, engine::Behaviour)
public:
    engine::Ref<RoadConstruction> Road;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void Roadcrack();
};

}  // namespace game
