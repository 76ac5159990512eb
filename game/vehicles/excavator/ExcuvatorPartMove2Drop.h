#pragma once
#include "engine/Script.h"

namespace game {

/// A joint on a self-centring slider: the farther from the middle, the faster it turns; let go,
/// the joint stops at once and the slider glides back to 0.5.
class ExcuvatorPartMove2Drop : public engine::Behaviour {
    CSIM_CLASS(ExcuvatorPartMove2Drop, engine::Behaviour)
public:
    engine::Ref<engine::Slider> SliderUPDown;
    bool sliderUpdate = true;
    float speed = 0;

    void Start() override;
    void Update() override;

    void BtnClickDown();
    void BtnClickUp();

    /// The rate for a slider value (degrees per second); `current` at exactly 0.5.
    static float SpeedFor(float value, float current);
};

}  // namespace game
