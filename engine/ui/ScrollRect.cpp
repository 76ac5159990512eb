/*
 * Scrolls by changing the content's anchoredPosition, after measuring content and view in
 * reference pixels with y down. Drags and normalized positions both end in MoveContent, which
 * converts the offset to the parent's y-up space and can pull the content back to cover the view.
 * SyncScrollbars then writes position and size to the bars and remembers the values they took.
 * LateUpdate compares the bars with those remembered values to tell when a bar should move the
 * content instead.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(ScrollRect) {
    CSIM_FIELD(content);
    CSIM_FIELD(viewport);
    CSIM_FIELD(horizontal);
    CSIM_FIELD(vertical);
    CSIM_FIELD(movementType);
    CSIM_FIELD(horizontalScrollbar);
    CSIM_FIELD(verticalScrollbar);
    CSIM_FIELD(worldUnitsPerPixel);
    CSIM_FIELD(onValueChanged);
}

namespace {

// Scale from the content's parent layout space to reference pixels.
Vector2 ParentScale(const RectTransform* rt) {
    // anchoredPosition is expressed in the parent's space, so the content's own scale must not
    // enter here. Without a parent the default layout gives a scale of 1.
    Transform* parent = rt->transform()->parent();
    const Vector2 s = ComputeLayout(parent ? parent->gameObject() : nullptr).toCanvas.scale;
    // The result is used as a divisor, so a zero scale is replaced by 1.
    return {s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1};
}

// Correction that keeps [lo, hi] covering [viewLo, viewHi]; a smaller content is pinned to viewLo.
float Correction(float lo, float hi, float viewLo, float viewHi) {
    // For a view of 0 to 400, content at 20 to 500 gets -20 and content at -200 to 300 gets 100.
    // On the y axis viewLo is the top edge, so short content sits at the top.
    if (hi - lo < viewHi - viewLo) return viewLo - lo;
    if (lo > viewLo) return viewLo - lo;
    if (hi < viewHi) return viewHi - hi;
    return 0;
}

}  // namespace

Rect ScrollRect::viewRectReference() const {
    if (RectTransform* v = viewport.get()) return v->rectReference();
    return ComputeLayout(gameObject()).reference();
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    if (!c) return {};
    const Rect cr = c->rectReference(), vr = viewRectReference();
    Vector2 n;
    // Content 1000 wide at x -150 in a view 400 wide at 0 gives 150 / 600 = 0.25. The y axis
    // compares bottom edges, so 0 means the bottoms line up.
    if (cr.width > vr.width) n.x = Mathf::Clamp01((vr.x - cr.x) / (cr.width - vr.width));
    if (cr.height > vr.height) n.y = Mathf::Clamp01((cr.yMax() - vr.yMax()) / (cr.height - vr.height));
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content.get();
    if (!c) return;
    const Rect cr = c->rectReference(), vr = viewRectReference();
    Vector2 delta;
    // Solves normalizedPosition for the content's position and subtracts the current one. An axis
    // on which the content fits keeps a zero delta and does not move.
    if (cr.width > vr.width) delta.x = (vr.x - Mathf::Clamp01(n.x) * (cr.width - vr.width)) - cr.x;
    if (cr.height > vr.height)
        delta.y = (vr.yMax() - cr.height + Mathf::Clamp01(n.y) * (cr.height - vr.height)) - cr.y;
    // No clamping is needed, as a fraction from 0 to 1 already keeps the content over the view on
    // the axes that move.
    MoveContent(delta, false);
    SyncScrollbars();
}

void ScrollRect::SetHorizontalNormalizedPosition(float n) {
    // The other axis is read back and applied again, so it stays put unless the content lay
    // outside its range, in which case it is brought to the nearest end.
    SetNormalizedPosition({n, normalizedPosition().y});
}
void ScrollRect::SetVerticalNormalizedPosition(float n) {
    SetNormalizedPosition({normalizedPosition().x, n});
}

void ScrollRect::MoveContent(Vector2 deltaRef, bool clamp) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 s = ParentScale(c);
    const Vector2 before = c->anchoredPosition;
    c->anchoredPosition = c->anchoredPosition + Vector2{deltaRef.x / s.x, -deltaRef.y / s.y};
    if (clamp && movementType != MovementType::Unrestricted) {
        // Measured again after the move, so the correction sees the new position. An axis that is
        // switched off gets no correction.
        const Rect cr = c->rectReference(), vr = viewRectReference();
        Vector2 fix;
        if (horizontal) fix.x = Correction(cr.x, cr.xMax(), vr.x, vr.xMax());
        if (vertical) fix.y = Correction(cr.y, cr.yMax(), vr.y, vr.yMax());
        c->anchoredPosition = c->anchoredPosition + Vector2{fix.x / s.x, -fix.y / s.y};
    }
    if (worldUnitsPerPixel != 0) {
        // Uses the net movement including the correction, so world content stops where the layout
        // stops. Multiplying by the parent scale turns it back into reference pixels, still y up.
        const Vector2 moved = Vector2::Scale(c->anchoredPosition - before, s) * worldUnitsPerPixel;
        Transform* t = c->transform();
        t->SetLocalPosition(t->localPosition() + Vector3{moved.x, moved.y, 0});
    }
}

void ScrollRect::SyncScrollbars() {
    RectTransform* c = content.get();
    if (!c) return;
    const Rect cr = c->rectReference(), vr = viewRectReference();
    const Vector2 n = normalizedPosition();
    if (Scrollbar* h = horizontalScrollbar.get()) {
        h->SetSize(cr.width > 0 ? Mathf::Clamp01(vr.width / cr.width) : 1);
        h->SetValueWithoutNotify(n.x);
        // Stores what the bar holds rather than n.x, because a bar with steps rounds the value.
        // Storing n.x would make LateUpdate take the rounding for a drag.
        lastScrollbarValues_->x = h->value;
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        v->SetSize(cr.height > 0 ? Mathf::Clamp01(vr.height / cr.height) : 1);
        v->SetValueWithoutNotify(n.y);
        lastScrollbarValues_->y = v->value;
    }
}

void ScrollRect::LateUpdate() {
    // A scrollbar dragged since the last frame scrolls the content.
    Vector2 n = normalizedPosition();
    bool moved = false;
    if (Scrollbar* h = horizontalScrollbar.get(); h && h->value != lastScrollbarValues_->x) {
        n.x = h->value;
        moved = true;
    }
    if (Scrollbar* v = verticalScrollbar.get(); v && v->value != lastScrollbarValues_->y) {
        n.y = v->value;
        moved = true;
    }
    if (moved) {
        SetNormalizedPosition(n);
        onValueChanged.Invoke();
    } else {
        // Picks up content that was moved or resized by other means since the last frame.
        SyncScrollbars();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!isActiveAndEnabled() || e.button != PointerEventData::InputButton::Left || !content.get()) return;
    dragging_ = true;
    pointerStart_ = e.pressPosition;  // the content follows the finger from where it went down
    contentStart_ = content->rectReference().position();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content.get()) return;
    // Measured from the press rather than from the last event. After a pull 50 pixels past the
    // edge, the pointer must come back those 50 before the content moves again, so it stays under
    // the finger.
    Vector2 offset = e.position - *pointerStart_;
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    const Vector2 target = *contentStart_ + offset;
    MoveContent(target - content->rectReference().position(), true);
    SyncScrollbars();
    onValueChanged.Invoke();
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

}  // namespace engine
