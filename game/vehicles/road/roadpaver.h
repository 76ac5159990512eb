#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;
class RoadDrill;

/// The paver's screed: fades the markings of "RoadPaver" pieces it passes in levels 9 and 11,
/// while the paver's engine runs.
class roadpaver : public engine::Behaviour {
    CSIM_CLASS(roadpaver, engine::Behaviour)
public:
    engine::Ref<RoadDrill> RD;
    engine::Ref<engine::Behaviour> PS;  ///< PlayerScript
    engine::Ref<GamanagerScript> GM;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
