#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;
class loaderstonecounter;

/// On the pick and drop zones of a bulldozer level: switches the load counter between its pick-up
/// and drop phases, holds the bulldozer a moment at the drop, and in the tutorial level shows the
/// bucket and arm hints.
class catterpilarTutor : public engine::Behaviour {
    CSIM_CLASS(catterpilarTutor, engine::Behaviour)
public:
    /// Joint values (x of the local rotation quaternion) that end a phase.
    static constexpr float kBucketTiltedUp = -0.15f, kArmRaised = 0.02f, kBucketTipped = 0.3f;

    engine::Ref<engine::GameObject> catArmrotateUp, catArmrotateDown, catBktrotateUp, catBktrotateDown;
    engine::Ref<engine::Collider> picktrig, droptrig;
    engine::Ref<GamanagerScript> GMScript;
    bool tutorial = false;
    engine::Ref<loaderstonecounter> LDScounter;
    engine::Ref<engine::VehicleDashboardInput> MblBTN_ref;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void checkrepeat();
    void freecat();
    /// The tutorial skip button: the hints go and stay away.
    void skip_Tut();
    engine::Coroutine showingReverseBTNLoader();
};

}  // namespace game
