#pragma once
#include "game/vehicles/crane/CS_Pickable.h"

namespace game {

/// A crane load: on the hook it hangs at its carry placement, at the destination it rests at its
/// rest placement. Its trigger takes the hook once, then the destination zone.
class CranePickable : public CS_Pickable {
    CSIM_CLASS(CranePickable, CS_Pickable)
public:
    engine::Vector3 pickplacment, PickRotationPlacment;  ///< local pose on the hook
    engine::Vector3 OffsetPlacement, RotationPlacement;  ///< local pose at the destination

    void OnTriggerEnter(engine::Collider* other) override;
    void Dropped(engine::Collider* other) override;
    void PickedUp(engine::Collider* other) override;

private:
    // Set down once: a load resting at its destination raises no second drop.
    bool setDown_ = false;
};

}  // namespace game
