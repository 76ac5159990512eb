/*
 * Turns pointer positions into values for a slider and a scrollbar, and shows the values by
 * rewriting the anchors of the fill and handle inside their parent rects. In both controls Set
 * limits the value, returns early if it is unchanged, and updates the visuals before notifying.
 * offset_ remembers where the handle was grabbed: the slider sets it on press and the scrollbar
 * when the drag begins, and OnDrag subtracts it so the handle does not jump. Reversed directions
 * are mirrored at the edges of the calculation, so stored values keep their meaning.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(Slider) {
    CSIM_FIELD(minValue);
    CSIM_FIELD(maxValue);
    CSIM_FIELD_SET(value, SetValueWithoutNotify);
    CSIM_FIELD(wholeNumbers);
    CSIM_FIELD(direction);
    CSIM_FIELD(fillRect);
    CSIM_FIELD(handleRect);
    CSIM_FIELD(onValueChanged);
    CSIM_FIELD(backgroundColor);
    CSIM_FIELD(fillColor);
    CSIM_FIELD(handleColor);
    CSIM_METHOD(SetValue);
    CSIM_METHOD(SetNormalizedValue);
}
CSIM_REFLECT(Scrollbar) {
    CSIM_FIELD(handleRect);
    CSIM_FIELD(direction);
    CSIM_FIELD_SET(value, SetValueWithoutNotify);
    CSIM_FIELD(size);
    CSIM_FIELD(numberOfSteps);
    CSIM_FIELD(onValueChanged);
    CSIM_METHOD(SetValue);
    CSIM_METHOD(SetSize);
}

namespace {

// Fraction of the way along a reference rect (y down) in the widget's axis, measured from the left or
// the bottom.
float Along(const Rect& r, Vector2 p, bool vertical) {
    // The result is not limited to 0 to 1. A vertical rect from y 100 to 300 with the point at 150
    // gives (300 - 150) / 200 = 0.75, and a rect without length gives 0.
    if (!vertical) return r.width > 0 ? (p.x - r.x) / r.width : 0.0f;
    return r.height > 0 ? (r.yMax() - p.y) / r.height : 0.0f;
}

RectTransform* ParentRect(const RectTransform* rt) {
    // Null also when the parent has no RectTransform. Callers then skip the visuals or fall back
    // to another rect.
    if (!rt) return nullptr;
    Transform* parent = rt->transform()->parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

void SetAxisAnchors(RectTransform* rt, bool vertical, float lo, float hi) {
    // The cross axis stays stretched over the whole parent. sizeDelta is left alone, so it still
    // adds to the span between the anchors.
    Vector2 mn{0, 0}, mx{1, 1};
    if (vertical) {
        mn.y = lo;
        mx.y = hi;
    } else {
        mn.x = lo;
        mx.x = hi;
    }
    rt->anchorMin = mn;
    rt->anchorMax = mx;
}

}  // namespace

// ---- Slider -------------------------------------------------------------------------------------

float Slider::Clamp(float v) const {
    // Sorting the limits lets minValue be larger than maxValue.
    const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    // Compared after clamping, so dragging on past an end does not repeat the event.
    if (next == value) return;
    value = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
    // Equal limits have no range to divide by, so the position is taken as 0.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float n) {
    // Goes through the clamping and rounding of Set: 0.25 on a range of 0 to 10 is 2.5, which
    // wholeNumbers makes 3, so normalizedValue() then reads 0.3.
    SetValue(Mathf::Lerp(minValue, maxValue, n));
}

Rect Slider::trackRectReference() const {
    // The handle's anchors are fractions of its parent, so pointer positions must be measured in
    // that same rect for the handle to follow the pointer.
    if (RectTransform* c = ParentRect(handleRect.get())) return c->rectReference();
    if (RectTransform* c = ParentRect(fillRect.get())) return c->rectReference();
    return ComputeLayout(gameObject()).reference();
}

Vector2 Slider::PositionOfNormalized(float n) const {
    const Rect track = trackRectReference();
    const float t = reversed() ? 1 - n : n;
    if (!vertical()) return {track.x + track.width * t, track.center().y};
    // Reference y grows downwards, so the position is counted up from the bottom: on a track from
    // y 100 to 300, 0.25 lies at 250.
    return {track.center().x, track.yMax() - track.height * t};
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get(); fill && ParentRect(fill)) {
        auto* image = fill->GetComponent<Image>();
        if (image && image->type == ImageType::Filled) {
            image->fillAmount = n;
            // A filled image shows the value through fillAmount, so its rect must span the whole
            // track; shrinking it as well would apply the value twice.
            SetAxisAnchors(fill, vertical(), 0, 1);
        } else if (reversed()) {
            // Reversed fill grows from the far end: a value of 0.25 covers 0.75 to 1.
            SetAxisAnchors(fill, vertical(), 1 - n, 1);
        } else {
            SetAxisAnchors(fill, vertical(), 0, n);
        }
    }
    if (RectTransform* handle = handleRect.get(); handle && ParentRect(handle)) {
        const float t = reversed() ? 1 - n : n;
        // Both anchors share one point, so the handle's length along the axis comes from its
        // sizeDelta alone.
        SetAxisAnchors(handle, vertical(), t, t);
    }
}

bool Slider::MayDrag(const PointerEventData& e) const {
    return isActiveAndEnabled() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(Vector2 positionRef) {
    const Rect track = trackRectReference();
    // Without a length the pointer says nothing about the value, so the value is kept.
    if ((vertical() ? track.height : track.width) <= 0) return;
    // On a track 200 wide from x 100, a pointer at 155 with offset 5 gives 50 / 200 = 0.25, or
    // 0.75 when reversed.
    float t = Mathf::Clamp01(Along(track, positionRef - *offset_, vertical()));
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    // Must be cleared before UpdateDrag below, which would otherwise subtract the offset of an
    // earlier grab.
    offset_ = Vector2{};
    RectTransform* handle = handleRect.get();
    if (handle && ParentRect(handle) && handle->rectReference().Contains(e.position)) {
        // Grabbing the handle keeps it where it is under the finger.
        const Vector2 centre = handle->rectReference().center();
        // Only the offset along the axis is kept. A press on the handle leaves the value as it is,
        // while a press elsewhere on the track jumps to the pointer.
        offset_ = vertical() ? Vector2{0, e.position.y - centre.y} : Vector2{e.position.x - centre.x, 0};
    } else {
        UpdateDrag(e.position);
    }
}

void Slider::OnDrag(const PointerEventData& e) {
    if (!MayDrag(e)) return;
    UpdateDrag(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // Without the threshold the handle follows from the first movement.
    e.useDragThreshold = false;
}

void Slider::OnEnable() {
    // Written directly instead of through Set, so no event is sent and the visuals are drawn even
    // when the value is unchanged.
    value = Clamp(value);
    UpdateVisuals();
}

// ---- Scrollbar ----------------------------------------------------------------------------------

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::Set(float v, bool notify) {
    float next = Mathf::Clamp01(v);
    // With 5 steps the values lie 0.25 apart: 0.4 * 4 = 1.6 rounds to 2, giving 0.5. A count of 0
    // or 1 leaves the value continuous, which also avoids dividing by zero.
    if (numberOfSteps > 1)
        next =
            std::round(next * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    if (next == value) return;
    value = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

void Scrollbar::SetSize(float s) {
    size = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle || !ParentRect(handle)) return;
    // The handle covers size and travels over the remaining 1 - size. Value 0.5 with size 0.4
    // spans 0.3 to 0.7, and value 1 spans 0.6 to 1.
    float lo = value * (1 - size);
    float hi = lo + size;
    if (reversed()) {
        // Held in a temporary because the next line still needs the old lo.
        const float l = 1 - hi;
        hi = 1 - lo;
        lo = l;
    }
    SetAxisAnchors(handle, vertical(), lo, hi);
}

Rect Scrollbar::containerRectReference() const {
    if (RectTransform* c = ParentRect(handleRect.get())) return c->rectReference();
    return ComputeLayout(gameObject()).reference();
}

bool Scrollbar::MayDrag(const PointerEventData& e) const {
    return isActiveAndEnabled() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!MayDrag(e)) return;
    RectTransform* handle = handleRect.get();
    // A press on the handle is left for the drag; one beside it moves the value by one handle size
    // towards the pointer.
    if (!handle || handle->rectReference().Contains(e.position)) return;
    const Rect h = handle->rectReference();
    const float pointer = Along(containerRectReference(), e.position, vertical());
    const float centre = Along(containerRectReference(), h.center(), vertical());
    // Along measures from the left or bottom, so a reversed bar flips the comparison. From value
    // 0.5 with size 0.2, a press towards the end gives 0.7, and Set limits the result at the ends.
    const bool towardsEnd = (pointer > centre) != reversed();
    SetValue(value + (towardsEnd ? size : -size));
}

void Scrollbar::OnBeginDrag(const PointerEventData& e) {
    if (!MayDrag(e)) return;
    offset_ = Vector2{};
    // Tests the press position, since the pointer may already have left the handle. If the press
    // was outside it, the offset stays zero and the handle centres on the pointer.
    if (RectTransform* handle = handleRect.get(); handle && handle->rectReference().Contains(e.pressPosition))
        offset_ = e.pressPosition - handle->rectReference().center();
}

void Scrollbar::OnDrag(const PointerEventData& e) {
    if (!MayDrag(e)) return;
    const Rect c = containerRectReference();
    const float length = vertical() ? c.height : c.width;
    const float remaining = length * (1 - size);
    // A handle that fills the container has no travel, and dividing by it below would be
    // meaningless.
    if (remaining <= 0) return;
    // Where the handle's low edge would be, as a fraction of the free travel.
    const float centre = Along(c, e.position - *offset_, vertical()) * length;
    // Takes half the handle off the centre to get its low edge. With length 200 and size 0.4 the
    // travel is 120, so a centre at 100 gives (100 - 40) / 120 = 0.5.
    float v = (centre - size * length * 0.5f) / remaining;
    if (reversed()) v = 1 - v;
    SetValue(v);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Scrollbar::OnEnable() {
    // Set returns early for an unchanged value, so the handle is placed here for the value and
    // size the bar starts with.
    UpdateVisuals();
}

}  // namespace engine
