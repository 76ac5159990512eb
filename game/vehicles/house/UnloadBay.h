#pragma once
#include "engine/Script.h"

namespace game {

/// Where a house-construction truck tips its load. Once the player's truck stands inside the bay,
/// facing the bay's way and stopped, the truck is held and the level manager's unload button comes
/// up (its press tips the bed and completes the level); until then the parking arrow asks the
/// player to line up.
class UnloadBay : public engine::Behaviour {
    CSIM_CLASS(UnloadBay, engine::Behaviour)
public:
    float headingTolerance = 30;  ///< degrees between the truck's heading and the bay's
    float stoppedSpeed = 0.6f;    ///< m/s
    float edgeMargin = 0.5f;      ///< metres: the truck's centre this far inside the bay's box
    bool parked = false;          ///< the unload button is up; the bay acts once

    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    /// Whether this truck stands in the bay, square to it and stopped.
    bool Parked(engine::GameObject& truck) const;

private:
    static engine::GameObject* Truck(engine::Collider* other);
};

}  // namespace game
