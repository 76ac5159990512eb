#pragma once
// A viewport whose content is dragged to scroll it.
#include "engine/ui/Slider.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

/// Dragging moves `content` inside the viewport (its own rect when `viewport` is unset). Elastic and
/// Clamped both keep the content covering the viewport (no spring, no inertia). Disabling the
/// component stops scrolling. Scrollbars follow the position, and dragging them scrolls.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    CSIM_CLASS(ScrollRect, Behaviour)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    /// Non-zero for content drawn in the world (sprites under the content): its Transform moves
    /// with the layout, this many local units per reference pixel (x right, y up).
    float worldUnitsPerPixel = 0;
    /// Called (no argument) when a drag or a scrollbar moved the content.
    Event onValueChanged;

    Rect viewRectReference() const;
    /// 0 = left/bottom, 1 = right/top; 0 on an axis where the content fits in the view.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 n);
    void SetHorizontalNormalizedPosition(float n);
    void SetVerticalNormalizedPosition(float n);
    bool dragging() const { return dragging_; }

    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    /// Moves the content by a reference-pixel offset (y down), then keeps it inside the bounds.
    void MoveContent(Vector2 deltaRef, bool clamp);
    void SyncScrollbars();

    Transient<bool> dragging_;
    Transient<Vector2> pointerStart_;
    Transient<Vector2> contentStart_;
    Transient<Vector2> lastScrollbarValues_;
};

}  // namespace engine
