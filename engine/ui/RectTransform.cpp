/*
 * Finds where a UI object lies by walking up from it to the outermost canvas, then applying
 * anchors, pivot, offsets and scale back down one parent at a time. Each step yields a node with
 * an unscaled local rect and the mapping from that space to the canvas, both y up. The flip to a
 * top-left origin happens only when a node is turned into a reference rect. Nothing is cached, so
 * each query repeats the walk and sees the current field values.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"

namespace engine {

CSIM_REFLECT(RectTransform) {
    CSIM_FIELD(anchorMin);
    CSIM_FIELD(anchorMax);
    CSIM_FIELD(pivot);
    CSIM_FIELD(anchoredPosition);
    CSIM_FIELD(sizeDelta);
}

Rect RectTransform::rect() const {
    const UiLayoutNode n = ComputeLayout(gameObject());
    return Rect(-pivot.x * n.local.width, -pivot.y * n.local.height, n.local.width, n.local.height);
}

Rect RectTransform::rectReference() const {
    return ComputeLayout(gameObject()).reference();
}

void RectTransform::SetOffsets(Vector2 offMin, Vector2 offMax) {
    // sizeDelta must be set first because the next line reads it. Offsets 10 and -20 with pivot
    // 0.5 give sizeDelta -30 and anchoredPosition 10 - 15 = -5, from which offsetMin() gets 10
    // back.
    sizeDelta = offMax - offMin;
    anchoredPosition = offMin + Vector2::Scale(sizeDelta, pivot);
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The upper-right offset is measured from the upper-right anchor, so an inward inset there is
    // negative.
    SetOffsets({left, bottom}, {-right, -top});
}

Rect UiLayoutNode::reference() const {
    const Vector2 a = toCanvas.Apply(local.min());
    const Vector2 b = toCanvas.Apply(local.max());
    // A negative scale swaps the mapped corners, so they are sorted again to keep width and height
    // positive.
    const float xMin = std::min(a.x, b.x), xMax = std::max(a.x, b.x);
    const float yMin = std::min(a.y, b.y), yMax = std::max(a.y, b.y);
    return Rect(xMin, kUiReferenceHeight - yMax, xMax - xMin, yMax - yMin);
}

// The flip is its own inverse, so one function serves both directions: y 620 with height 100
// becomes 0, and 0 becomes 620 again.
Rect ReferenceToCanvasYUp(const Rect& r) {
    return Rect(r.x, kUiReferenceHeight - r.yMax(), r.width, r.height);
}

UiLayoutNode ChildLayout(const UiLayoutNode& parent, const GameObject* child) {
    const RectTransform* rt = child ? child->GetComponent<RectTransform>() : nullptr;
    // The parent's node is passed on whole, so the scale of an object without a RectTransform is
    // ignored too.
    if (!rt) return parent;
    const Rect& p = parent.local;
    const Vector2 cornerMin = p.min() + Vector2::Scale(rt->anchorMin, p.size());
    const Vector2 cornerMax = p.min() + Vector2::Scale(rt->anchorMax, p.size());
    // With anchors 0 and 1 in a parent 1280 wide, a sizeDelta of -40 gives a width of 1240; with
    // equal anchors the size is sizeDelta itself.
    const Vector2 size = (cornerMax - cornerMin) + rt->sizeDelta;
    const Vector2 pivotPos =
        cornerMin + Vector2::Scale(cornerMax - cornerMin, rt->pivot) + rt->anchoredPosition;
    UiLayoutNode node;
    node.local = Rect(pivotPos - Vector2::Scale(size, rt->pivot), size);
    const Vector3 s3 = child->transform()->localScale();
    const Vector2 s{s3.x, s3.y};
    // Scaling happens about the pivot, then the parent's mapping applies.
    node.toCanvas.scale = Vector2::Scale(parent.toCanvas.scale, s);
    // The offset keeps the pivot at the same canvas point whatever the scale. Under an unscaled
    // parent, pivot 100 and scale 2 give offset -100, and 100 * 2 - 100 is 100 again.
    node.toCanvas.offset = parent.toCanvas.offset +
                           Vector2::Scale(parent.toCanvas.scale, pivotPos - Vector2::Scale(pivotPos, s));
    return node;
}

UiLayoutNode ComputeLayout(const GameObject* go) {
    if (!go) return {};
    std::vector<const GameObject*> chain;
    size_t canvasIndex = SIZE_MAX;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        chain.push_back(t->gameObject());
        // Overwritten at each canvas found on the way up, so the outermost one wins.
        if (t->gameObject()->GetComponent<Canvas>()) canvasIndex = chain.size() - 1;
    }
    // The outermost canvas covers the reference canvas exactly; without one the root is laid out
    // in the reference canvas like a child of it.
    UiLayoutNode node;
    size_t below = canvasIndex;
    if (canvasIndex == SIZE_MAX) {
        node = ChildLayout(node, chain.back());
        below = chain.size() - 1;
    }
    // The chain runs from the object to the root, so counting down goes from parent to child. The
    // canvas itself is left out; asking for its own layout runs no step and returns the full
    // reference rect.
    for (size_t i = below; i-- > 0;) node = ChildLayout(node, chain[i]);
    return node;
}

}  // namespace engine
