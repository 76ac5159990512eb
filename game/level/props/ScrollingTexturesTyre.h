#pragma once
#include "engine/Script.h"

namespace game {

/// Scrolls a tyre or track texture while its wheel turns (tracked machines have no turning mesh).
class ScrollingTexturesTyre : public engine::Behaviour {
    CSIM_CLASS(ScrollingTexturesTyre, engine::Behaviour)
public:
    float verticalScrollSpeed = 0.25f;
    bool Reverse = false, Forward = false;
    /// The wheel: a wheel mount of a vehicle controller on this object or above it.
    engine::Ref<engine::Transform> mywheelCollider;
    engine::Ref<engine::Renderer> myRenderer;

    void Start() override;
    void LateUpdate() override;
    void DoActivateTrigger();

    /// Revolutions per minute of the wheel (positive forward); 0 without a vehicle.
    float WheelRpm() const;
    /// Sets the direction flags from the wheel's speed and scrolls while either is set.
    void ApplyWheelRpm(float rpm);
};

}  // namespace game
