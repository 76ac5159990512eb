#pragma once
#include "engine/Script.h"

namespace game {

/// A pallet slot's data for the forklift tutorial: where the forklift is parked, and whether the
/// pallet goes onto or comes off a truck.
class palletpickdropdata : public engine::Behaviour {
    CSIM_CLASS(palletpickdropdata, engine::Behaviour)
public:
    engine::Ref<engine::Transform> forkliftPos;
    bool loadpalletontruck = false;
};

}  // namespace game
