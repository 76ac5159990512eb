#pragma once
// Value controls dragged along a track: Slider and Scrollbar.
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value between minValue and maxValue set by dragging. Pressing off the handle jumps to the
/// pointer; pressing on it keeps the grab offset. With fillRect/handleRect set, their anchors follow
/// the value and their images draw the slider; without them the slider draws itself and takes hits
/// over its own rect.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    CSIM_CLASS(Slider, Selectable)
public:
    float minValue = 0;
    float maxValue = 1;
    /// Read freely; write through SetValue so listeners hear of it. Scenes, Instantiate and the
    /// driver write it through SetValueWithoutNotify, so it is clamped and drawn like any change.
    float value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    /// Called with the new value (float) whenever it changes, from a drag or from SetValue.
    Event onValueChanged;
    // Look of a slider that draws itself.
    Color backgroundColor{0.8f, 0.8f, 0.8f, 1};
    Color fillColor = Color::white();
    Color handleColor = Color::white();

    /// Clamps (and rounds for wholeNumbers); calls onValueChanged when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    bool vertical() const {
        return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    bool drawsItself() const { return !fillRect.get() && !handleRect.get(); }
    /// Reference rect the value maps onto: the handle's container, else the fill's, else the slider.
    Rect trackRectReference() const;
    /// Reference point on the track's centre line where the handle sits for a normalized value.
    Vector2 PositionOfNormalized(float n) const;
    /// Anchors of fill and handle (or the fill amount of a filled fill image) to match the value.
    void UpdateVisuals();

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    bool MayDrag(const PointerEventData& e) const;
    void UpdateDrag(Vector2 positionRef);
    void Set(float v, bool notify);
    float Clamp(float v) const;

    Transient<Vector2> offset_;
};

/// A scroll position 0..1 with a handle of `size` (fraction of the track).
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
    CSIM_CLASS(Scrollbar, Selectable)
public:
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float value = 0;
    float size = 0.2f;
    /// 0 for continuous values; otherwise the value snaps to that many steps.
    int numberOfSteps = 0;
    /// Called with the new value (float).
    Event onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetSize(float s);
    bool vertical() const {
        return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    void UpdateVisuals();

    /// Pressing the track off the handle pages one handle size towards the pointer.
    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    bool MayDrag(const PointerEventData& e) const;
    Rect containerRectReference() const;
    void Set(float v, bool notify);

    Transient<Vector2> offset_;
};

}  // namespace engine
