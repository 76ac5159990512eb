#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// The stunt mode's follow camera: trails the player's truck at a distance and height, turning
/// after its heading with `rotationDamping` (0 during a stunt, so a flip does not spin the view).
class StuntTruckFollow : public engine::Behaviour {
    CSIM_CLASS(StuntTruckFollow, engine::Behaviour)
public:
    engine::Ref<engine::Transform> target;
    float distance = 10;
    float height = 5;
    float rotationDamping = 1;
    float heightDamping = 2;
    engine::Ref<GamanagerScript> GM;

    void Start() override;
    void LateAssignTarget();
    void LateUpdate() override;
};

}  // namespace game
