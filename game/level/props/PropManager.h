#pragma once
#include <vector>

#include "engine/Script.h"

namespace game {

/// A road prop the player carries to a drop place: at the first drop it marks the place with an
/// effect and a path guide, and may stop blocking the way.
class PropManager : public engine::Behaviour {
    CSIM_CLASS(PropManager, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    GO arrowPickUpGuide;
    GO destinationParticle;
    engine::Vector3 dropDest;
    GO tempDropPath;
    GO dropDestinationPathGuide;
    engine::Vector3 roadBlockerPositionAfterPickUp;
    std::vector<engine::Ref<engine::BoxCollider>> myCollider;
    bool setColliderOffAfterDrop = false;
    bool allTaskDone = true;
    bool oneTimeTask = false;

    void Start() override;
    void PropDropDestination();
};

}  // namespace game
