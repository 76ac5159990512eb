#pragma once
#include "engine/Script.h"

namespace game {

/// The button that opens a hole's drop area.
class SandDropsOnHolePoint1 : public engine::Behaviour {
    CSIM_CLASS(SandDropsOnHolePoint1, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> SandDropPoint1AreaCollider;

    void Start() override;
    void SandDropBtnClick();
};

}  // namespace game
