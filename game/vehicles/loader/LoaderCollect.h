#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;
class PlayerScript;
class RoadDrill;

/// Road level 5: a drilled road piece the loader drives over swaps its marking for the cleared
/// look.
class LoaderCollect : public engine::Behaviour {
    CSIM_CLASS(LoaderCollect, engine::Behaviour)
public:
    engine::Ref<RoadDrill> roadDrill;
    engine::Ref<PlayerScript> playerScript;
    engine::Ref<GamanagerScript> GMScript;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
