#pragma once
#include "engine/Script.h"

namespace game {

class PlayerScript;

class GamanagerScript;
class RoadDrill;

/// The paver's screed: fades the markings of "RoadPaver" pieces it passes in levels 9 and 11.
class roadpaver : public engine::Behaviour {
    CSIM_CLASS(roadpaver, engine::Behaviour)
public:
    engine::Ref<RoadDrill> RD;
    engine::Ref<PlayerScript> PS;
    engine::Ref<GamanagerScript> GM;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
