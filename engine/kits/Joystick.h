#pragma once
// On-screen touch joystick: dragging inside its rect moves the handle and writes two named virtual
// axes (-1..1) through Input; releasing returns both to 0. Keys can drive the same axes while the
// stick is not held, so the controls work from a desk too.
#include <string>

#include "engine/core/World.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    CSIM_CLASS(Joystick, Behaviour)
public:
    enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    int axesToUse = 0;  ///< AxisOption
    /// Handle travel for a full deflection, reference pixels; half the rect's smaller side when 0.
    float movementRange = 0;
    /// Deflections below this fraction read as 0.
    float deadZone = 0.0f;
    /// The knob, moved with the drag; a child of this object.
    Ref<RectTransform> handle;
    /// Keys feeding the axes while the stick is not held (names as Input knows them).
    std::string horizontalPositiveKey;
    std::string horizontalNegativeKey;
    std::string verticalPositiveKey;
    std::string verticalNegativeKey;

    float horizontal() const { return value_->x; }
    float vertical() const { return value_->y; }
    bool held() const { return held_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void Update() override;

protected:
    void OnDisable() override;

private:
    void MoveTo(Vector2 pointerRef);
    void Write(Vector2 v);
    float Range() const;

    Transient<bool> held_;
    Transient<int> pointerId_;
    Transient<Vector2> value_;
};

}  // namespace engine
