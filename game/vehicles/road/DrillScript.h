#pragma once
#include "engine/Script.h"

namespace game {

class PlayerScript;

class GamanagerScript;
class RoadDrill;

/// The drill of the road excavator and the painter's spray nozzle. In level 4 the drill breaks a
/// "RoadDrill" piece when it is lowered onto it and run for `drillSeconds` from a standing machine
/// (its run button, `runButton` under the equipment panel, is held); in levels 11 and 13 the
/// nozzle of a running machine fades the markings of the "RoadPaver" pieces it passes.
class DrillScript : public engine::Behaviour {
    CSIM_CLASS(DrillScript, engine::Behaviour)
public:
    engine::Ref<RoadDrill> RD;
    engine::Ref<engine::Animator> drillAnimator;
    engine::Ref<PlayerScript> PS;  ///< its `Drill` audio source is the drill sound
    engine::Ref<GamanagerScript> GM;
    /// The drill's head bites when it is at or below this world height (the road is at 0).
    float biteHeight = 0.35f;
    float drillSeconds = 1.5f;  ///< run time on one piece that breaks it
    float standSpeed = 0.5f;    ///< m/s: the machine must stand to drill
    float sprayReach = 0.5f;    ///< metres beside a line the nozzle still paints it
    std::string runButton = "DrillRun";  ///< the run button's name under the equipment panel
    bool running = false;  ///< the run button is held
    engine::Ref<engine::GameObject> piece;  ///< the piece being drilled
    float drilled = 0;  ///< seconds run on `piece`

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

    /// The run button: held down runs the drill, let go stops it.
    void DrillOn();
    void DrillOff();
    bool Lowered() const;

private:
    void Break(engine::GameObject* crack);
    bool MachineRunning() const;
    bool Standing() const;
    void PlayDrillSound();
};

}  // namespace game
