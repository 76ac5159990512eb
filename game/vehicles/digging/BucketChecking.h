#pragma once
#include "engine/Script.h"

namespace game {

/// On the bucket: switches the scene's guide paths when the bucket takes or loses a stone.
class BucketChecking : public engine::Behaviour {
    CSIM_CLASS(BucketChecking, engine::Behaviour)
public:
    static bool TriggerEnterStone;

    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

}  // namespace game
