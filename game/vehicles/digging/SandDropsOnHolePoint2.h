#pragma once
#include "engine/Script.h"

namespace game {

/// The button that opens a hole's drop area.
class SandDropsOnHolePoint2 : public engine::Behaviour {
    CSIM_CLASS(SandDropsOnHolePoint2, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> SandDropPoint1AreaCollider, SandDropPoint1AreaCollider_Parent;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void SandDropBtnClick();
};

}  // namespace game
