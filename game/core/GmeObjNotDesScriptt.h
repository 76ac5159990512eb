#pragma once
#include "engine/core/World.h"

namespace game {

/// Keep-alive holder: the first one survives scene loads, later copies remove their own object.
class GmeObjNotDesScriptt : public engine::Behaviour {
    CSIM_CLASS(GmeObjNotDesScriptt, engine::Behaviour)
public:
    static engine::Ref<GmeObjNotDesScriptt> _instance;

    /// The live holder; when none is registered, finds one in the scene and keeps it alive.
    static GmeObjNotDesScriptt* Instance();

    void Awake() override;
};

}  // namespace game
