#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// A short extra camera shot during a level: the chase camera steps aside for 4 s.
class Cam16lvl : public engine::Behaviour {
    CSIM_CLASS(Cam16lvl, engine::Behaviour)
public:
    static constexpr float kShotSeconds = 4;

    engine::Ref<engine::GameObject> levelCamPos2;
    engine::Ref<GamanagerScript> GMscript;

    void Start() override;
    void AnimeTwoStart();
    void Offanimetwo();
};

}  // namespace game
