/*
 * Turns a joint at a rate set by how far a slider is from its middle. Pressing clears
 * sliderUpdate, so the slider's side picks the direction; releasing sets it, which blocks both
 * turns and eases the slider home.
 */
#include "game/vehicles/excavator/ExcuvatorPartMove2Drop.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ExcuvatorPartMove2Drop) {
    CSIM_FIELD(SliderUPDown);
    CSIM_FIELD(sliderUpdate);
    CSIM_FIELD(speed);
    CSIM_METHOD(BtnClickDown);
    CSIM_METHOD(BtnClickUp);
}

float ExcuvatorPartMove2Drop::SpeedFor(float v, float current) {
    if (v == 0.5f) return current;
    // Bands of 0.1 out from the middle: 7, 9, 11, 13, 15. Each band is closed on its outer side.
    const float d = v < 0.5f ? 0.5f - v : v - 0.5f;
    // For v = 0.15, d is 0.35, which gives band 3 and a rate of 13.
    const int band = d > 0.4f ? 4 : d > 0.3f ? 3 : d > 0.2f ? 2 : d > 0.1f ? 1 : 0;
    return 7.0f + 2.0f * static_cast<float>(band);
}

void ExcuvatorPartMove2Drop::Start() {
    if (Slider* s = SliderUPDown.get()) s->SetValueWithoutNotify(0.5f);
    sliderUpdate = true;
    speed = 0;
}

void ExcuvatorPartMove2Drop::Update() {
    Slider* s = SliderUPDown.get();
    if (!s) return;
    const float dt = Time::deltaTime();
    // Covers a share of the remaining way each frame: at dt 0.02, a value of 0.9 becomes 0.82.
    if (sliderUpdate) s->SetValueWithoutNotify(Mathf::Lerp(s->value, 0.5f, 10 * dt));
    const float q = transform()->localRotation().x;
    if (s->value < 0.5f && !sliderUpdate && q > -0.26f) transform()->Rotate(-(dt * speed), 0, 0);
    if (s->value > 0.5f && !sliderUpdate && q < 0.0344f) transform()->Rotate(dt * speed, 0, 0);
    // Set after the turns, so each frame moves at the rate chosen in the frame before.
    speed = SpeedFor(s->value, speed);
}

void ExcuvatorPartMove2Drop::BtnClickDown() {
    sliderUpdate = false;
}
void ExcuvatorPartMove2Drop::BtnClickUp() {
    sliderUpdate = true;
}

}  // namespace game
