#pragma once
#include "engine/Script.h"

namespace game {

class loaderpickarrows;

/// Snaps the arm and blade to the scene's preset pose in a "downbucket" zone and wakes the
/// pick area for the next scoop.
class BulldozerCntroller : public engine::Behaviour {
    CSIM_CLASS(BulldozerCntroller, engine::Behaviour)
public:
    float Armvalue_x = 0, Armvalue_y = 0, Armvalue_z = 0;
    float bucketvalue_x = 0, bucketvalue_y = 0, bucketvalue_z = 0;
    engine::Ref<loaderpickarrows> LDpScript;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
