#pragma once
#include "engine/Script.h"

namespace game {

/// The loader's lifting arm: turns about its local X in the physics step while a direction is
/// held, ever faster, until the quaternion limit of that direction stops it.
class CatterpillarBladeMove : public engine::Behaviour {
    CSIM_CLASS(CatterpillarBladeMove, engine::Behaviour)
public:
    static engine::Ref<CatterpillarBladeMove> StaTic_CPBM;

    // Limits on the local rotation's x; steps added to the rate per physics step.
    static constexpr float kNegativeLimit = -0.3f;
    static constexpr float kPositiveLimit = 0.04867586f;
    static constexpr float kNegativeStep = 0.2f;
    static constexpr float kPositiveStep = 0.5f;

    float speed = 0, speed2 = 0;
    bool ActiobBool = false, ActiobBool2 = false;

    void UPBtnClickDown() { ActiobBool2 = true; }
    void UpBtnClickUp() { ActiobBool2 = false; }
    void DownBtnClickDown() { ActiobBool = true; }
    void DownBtnClickUp() { ActiobBool = false; }
    void atiobolfalse_func() { ActiobBool = ActiobBool2 = false; }

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace game
