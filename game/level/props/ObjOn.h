#pragma once
#include "engine/Script.h"

namespace game {

/// Shows another object whenever this one is shown.
class ObjOn : public engine::Behaviour {
    CSIM_CLASS(ObjOn, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> obj;

    void OnEnable() override;
};

}  // namespace game
