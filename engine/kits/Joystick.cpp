/*
 * Pointer events and keys both end in Write, which stores the deflection, places the handle and
 * publishes the virtual axes. A press ties the stick to its pointer id and a later press takes it
 * over; drags and releases with another id are ignored. Update reads the keys only while no
 * pointer holds the stick.
 */
#include "engine/kits/Joystick.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Input.h"

namespace engine {

CSIM_REFLECT(Joystick) {
    CSIM_FIELD(horizontalAxisName);
    CSIM_FIELD(verticalAxisName);
    CSIM_FIELD(axesToUse);
    CSIM_FIELD(movementRange);
    CSIM_FIELD(deadZone);
    CSIM_FIELD(handle);
    CSIM_FIELD(horizontalPositiveKey);
    CSIM_FIELD(horizontalNegativeKey);
    CSIM_FIELD(verticalPositiveKey);
    CSIM_FIELD(verticalNegativeKey);
}

// The result is above zero on each path, which MoveTo relies on when it divides by it. A 200 by
// 120 rect with movementRange 0 gives 60; a missing or empty rect gives 50.
float Joystick::Range() const {
    if (movementRange > 0) return movementRange;
    if (auto* rt = GetComponent<RectTransform>()) {
        const Rect r = rt->rectReference();
        const float half = 0.5f * Mathf::Min(r.width, r.height);
        if (half > 0) return half;
    }
    return 50.0f;
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    held_ = true;
    pointerId_ = e.pointerId;
    MoveTo(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (!isActiveAndEnabled() || !*held_ || e.pointerId != *pointerId_) return;
    MoveTo(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    // Works on a disabled stick too, unlike the other two handlers; OnDisable has already cleared
    // held_ by then, so nothing is written.
    if (!*held_ || e.pointerId != *pointerId_) return;
    held_ = false;
    Write({0, 0});
}

void Joystick::MoveTo(Vector2 pointerRef) {
    auto* rt = GetComponent<RectTransform>();
    const Vector2 center = rt ? rt->centerReference() : Vector2{};
    // Reference pixels grow downwards; the vertical axis is positive upwards.
    Vector2 offset{pointerRef.x - center.x, center.y - pointerRef.y};
    const float range = Range();
    // The unused axis is dropped before clamping so that it takes no share of the range. With
    // range 50 and an offset of (60, 80), OnlyHorizontal yields 1, while Both clamps to (30, 40)
    // and yields (0.6, 0.8).
    if (axesToUse == static_cast<int>(AxisOption::OnlyHorizontal)) offset.y = 0;
    if (axesToUse == static_cast<int>(AxisOption::OnlyVertical)) offset.x = 0;
    offset = Vector2::ClampMagnitude(offset, range);
    Write(offset / range);
}

void Joystick::Write(Vector2 v) {
    // The test is on the length of the whole vector, and what passes is not rescaled: with
    // deadZone 0.2, a deflection of 0.19 becomes 0 and 0.21 stays 0.21.
    if (v.magnitude() < deadZone) v = {0, 0};
    value_ = v;
    if (RectTransform* h = handle.get()) h->anchoredPosition = v * Range();
    if (axesToUse != static_cast<int>(AxisOption::OnlyVertical) && !horizontalAxisName.empty())
        Input::SetVirtualAxis(horizontalAxisName, v.x);
    if (axesToUse != static_cast<int>(AxisOption::OnlyHorizontal) && !verticalAxisName.empty())
        Input::SetVirtualAxis(verticalAxisName, v.y);
}

void Joystick::Update() {
    if (*held_) return;
    auto keyAxis = [](const std::string& pos, const std::string& neg) {
        float v = 0;
        if (!pos.empty() && Input::GetKey(pos)) v += 1;
        if (!neg.empty() && Input::GetKey(neg)) v -= 1;
        return v;
    };
    const Vector2 v{keyAxis(horizontalPositiveKey, horizontalNegativeKey),
                    keyAxis(verticalPositiveKey, verticalNegativeKey)};
    // Writing only on a change keeps an idle stick from setting the axes every frame.
    if (v != *value_) Write(v);
}

void Joystick::OnDisable() {
    held_ = false;
    value_ = Vector2{};
    if (RectTransform* h = handle.get()) h->anchoredPosition = {};
    // Clears the axes instead of writing 0, and clears both names whatever axesToUse says.
    if (!horizontalAxisName.empty()) Input::ClearVirtualAxis(horizontalAxisName);
    if (!verticalAxisName.empty()) Input::ClearVirtualAxis(verticalAxisName);
}

}  // namespace engine
