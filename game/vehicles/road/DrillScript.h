#pragma once
#include "engine/Script.h"

namespace game {

class PlayerScript;

class GamanagerScript;
class RoadDrill;

/// The drill of the road excavator: marks "RoadDrill" pieces as drilled in level 4, and fades
/// the markings of "RoadPaver" pieces in levels 11 and 13.
class DrillScript : public engine::Behaviour {
    CSIM_CLASS(DrillScript, engine::Behaviour)
public:
    engine::Ref<RoadDrill> RD;
    engine::Ref<engine::Animator> drillAnimator;
    engine::Ref<PlayerScript> PS;  ///< its `Drill` audio source is the drill sound
    engine::Ref<GamanagerScript> GM;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void PlayDrillSound();
};

}  // namespace game
