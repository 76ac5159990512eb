#pragma once
#include "engine/Script.h"

namespace game {

/// A trailer coupling that attaches once: when another attach point on a towing vehicle stays in
/// this trigger, the trailer at the root of this point is told to couple to that vehicle.
class VDX_TrailerAttachPoint : public engine::Behaviour {
    CSIM_CLASS(VDX_TrailerAttachPoint, engine::Behaviour)
public:
    bool oneTimeAttach = false;  ///< set once this point has coupled; never reset

    void OnTriggerStay(engine::Collider* other) override;
};

}  // namespace game
