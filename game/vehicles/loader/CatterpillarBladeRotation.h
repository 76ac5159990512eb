#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// The loader's blade (bucket) tilt: turns about its local X every frame while a direction is held.
class CatterpillarBladeRotation : public engine::Behaviour {
    CSIM_CLASS(CatterpillarBladeRotation, engine::Behaviour)
public:
    static engine::Ref<CatterpillarBladeRotation> StaTic_CPBR;

    static constexpr float kNegativeLimit = -0.15f;
    static constexpr float kPositiveLimit = 0.6f;
    static constexpr float kStep = 1.0f;
    /// The bucket's scoop: it slides under loose stones through the ground, so it must not meet the
    /// ground, its own machine or the task triggers (the excavator's scoop shares the layer).
    static constexpr int kScoopLayer = 16;

    float speed = 0, speed2 = 0;
    bool ActiobBool = false, ActiobBool2 = false;
    engine::Ref<GamanagerScript> GMscript;

    void BladeUPBtnClickDown() { ActiobBool2 = true; }
    void BladeUPBtnClickUp() { ActiobBool2 = false; }
    void BladeDownBtnClickDown() { ActiobBool = true; }
    void BladeDownBtnClickUp() { ActiobBool = false; }

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
