#pragma once
#include "engine/Script.h"

namespace game {

class PlayerScript;

class GamanagerScript;
class RoadDrill;

/// The paver's screed: fades the markings of "RoadPaver" pieces it runs over in levels 9 and 11,
/// while the paver's engine runs.
class roadpaver : public engine::Behaviour {
    CSIM_CLASS(roadpaver, engine::Behaviour)
public:
    engine::Ref<RoadDrill> RD;
    engine::Ref<PlayerScript> PS;
    engine::Ref<GamanagerScript> GM;

    /// Metres the screed's middle may run beside a piece's centre line and still pave it.
    float reach = 0.8f;
    std::vector<engine::Ref<engine::GameObject>> paved;  ///< pieces paved, once each

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

private:
    void Pave(engine::Collider* other);
};

}  // namespace game
