#pragma once
#include "engine/Script.h"

namespace game {

/// Resets a crane control panel: every button usable and no hint shown.
class CraneTutorialsetting : public engine::Behaviour {
    CSIM_CLASS(CraneTutorialsetting, engine::Behaviour)
public:
    using Btn = engine::Ref<engine::Button>;
    using GO = engine::Ref<engine::GameObject>;

    Btn StandUp, StandDown, StandRight, StandLeft, Standforward, Standback, RopeUp, RopeDown;
    GO StandUpObj, StandDownObj, StandRightObj, StandLeftObj, StandforwardObj, StandbackObj, RopeUpObj,
        RopeDownObj;

    void Start() override;
};

}  // namespace game
