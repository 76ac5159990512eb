#pragma once
#include "engine/Script.h"

namespace game {

/// Hides another object whenever this one is hidden.
class ObjOff : public engine::Behaviour {
    CSIM_CLASS(ObjOff, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> obj;

    void OnDisable() override;
};

}  // namespace game
