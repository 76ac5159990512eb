#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// A task zone of a road level, acting once when the player's vehicle drives in, by its own tag:
/// "levelfinish" completes the level; "LandSlideSide" moves the zone's landslide stones aside;
/// "LandSlideSide2" does so and completes the level; an untagged zone is a checkpoint. Then it
/// shows `next` (the next checkpoint or task) and hides itself. The player's trigger handler
/// (PlayerScript) answers the tagged zones from the vehicle's side; while one lives, the tagged
/// zones leave the task to it.
class RoadTaskZone : public engine::Behaviour {
    CSIM_CLASS(RoadTaskZone, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> next;
    bool done = false;  ///< acted once; a zone never acts twice

    void OnTriggerEnter(engine::Collider* other) override;

private:
    void MoveStonesAside();
    void Finish(GamanagerScript& gm);
};

}  // namespace game
