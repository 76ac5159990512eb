#pragma once
#include "engine/Script.h"

namespace game {

/// A checkpoint of a stunt course (or of a walk on foot). Only the armed gate (the active one)
/// counts: when the player's truck, or the worker on foot, passes it the way the course asks, it disarms
/// itself and arms `next`, the following gate or the finish trigger, so that the finish counts only after the
/// whole course in order.
class StuntGate : public engine::Behaviour {
    CSIM_CLASS(StuntGate, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> next;  ///< armed once this gate is passed
    bool airborne = false;  ///< counts only while no wheel of the truck touches anything: a jump
    float minHeight = 0;  ///< the truck's body this far above the gate's origin at least, metres (on a deck)
    bool passed = false;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

    /// Whether the truck of this collider passes the gate now.
    bool Counts(engine::Collider* other) const;

private:
    void Pass();
};

}  // namespace game
