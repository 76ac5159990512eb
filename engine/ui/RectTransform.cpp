/*
 * Resolves UI rectangles on demand by walking up the parent chain, then folding layouts back down
 * from the outermost canvas to the object asked about. Each step pairs an unscaled rect with a
 * scale and offset onto the canvas, so scaling never disturbs anchor arithmetic. Layout runs with
 * y up; reference() flips the result to y down. Advert rects shrink the area that the outermost
 * canvas is fitted into. Nothing is cached here, so each query repeats the walk.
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
    // Takes just the unscaled size from the layout; position and scale have no effect on the
    // result.
    const UiLayoutNode n = ComputeLayout(gameObject());
    return Rect(-pivot.x * n.local.width, -pivot.y * n.local.height, n.local.width, n.local.height);
}

Rect RectTransform::rectReference() const {
    return ComputeLayout(gameObject()).reference();
}

void RectTransform::SetOffsets(Vector2 offMin, Vector2 offMax) {
    // Inverts offsetMin() and offsetMax(). The size must be stored first because the position is
    // derived from it: offsets (10, 20) and (-30, -40) with a centred pivot give sizeDelta (-40,
    // -60) and anchoredPosition (-10, -10).
    sizeDelta = offMax - offMin;
    anchoredPosition = offMin + Vector2::Scale(sizeDelta, pivot);
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Insets point inward while offsetMax points right and up, hence the negated right and top.
    SetOffsets({left, bottom}, {-right, -top});
}

Rect UiLayoutNode::reference() const {
    const Vector2 a = toCanvas.Apply(local.min());
    const Vector2 b = toCanvas.Apply(local.max());
    // A negative scale swaps the corners, so they are sorted to keep width and height
    // non-negative.
    const float xMin = std::min(a.x, b.x), xMax = std::max(a.x, b.x);
    const float yMin = std::min(a.y, b.y), yMax = std::max(a.y, b.y);
    return Rect(xMin, kUiReferenceHeight - yMax, xMax - xMin, yMax - yMin);
}

Rect ReferenceToCanvasYUp(const Rect& r) {
    return Rect(r.x, kUiReferenceHeight - r.yMax(), r.width, r.height);
}

UiLayoutNode ChildLayout(const UiLayoutNode& parent, const GameObject* child) {
    const RectTransform* rt = child ? child->GetComponent<RectTransform>() : nullptr;
    // The parent's layout passes through whole, so such an object's own localScale is ignored too.
    if (!rt) return parent;
    const Rect& p = parent.local;
    const Vector2 cornerMin = p.min() + Vector2::Scale(rt->anchorMin, p.size());
    const Vector2 cornerMax = p.min() + Vector2::Scale(rt->anchorMax, p.size());
    const Vector2 size = (cornerMax - cornerMin) + rt->sizeDelta;
    // With a 1280x720 parent, centred anchors and pivot, position (100, 0) and size 200x100, the
    // pivot lands at (740, 360) and the rect starts at (640, 310).
    const Vector2 pivotPos =
        cornerMin + Vector2::Scale(cornerMax - cornerMin, rt->pivot) + rt->anchoredPosition;
    UiLayoutNode node;
    node.local = Rect(pivotPos - Vector2::Scale(size, rt->pivot), size);
    const Vector3 s3 = child->transform()->localScale();
    const Vector2 s{s3.x, s3.y};
    // Scaling happens about the pivot, then the parent's mapping applies.
    node.toCanvas.scale = Vector2::Scale(parent.toCanvas.scale, s);
    // Keeps the pivot fixed: at scale 0.5 a pivot x of 740 adds 370, so edges 640 and 840 map to
    // 690 and 790, still centred on 740.
    node.toCanvas.offset = parent.toCanvas.offset +
                           Vector2::Scale(parent.toCanvas.scale, pivotPos - Vector2::Scale(pivotPos, s));
    return node;
}

Rect UiSafeAreaFor(const std::vector<Rect>& advertRects) {
    constexpr float W = kUiReferenceWidth, H = kUiReferenceHeight, kEdge = 1;
    float left = 0, right = W, top = 0, bottom = H;
    for (const Rect& r : advertRects) {
        if (r.width <= 0 || r.height <= 0) continue;
        // Candidate strips: {area, which edge, depth}.
        struct Strip {
            float area;
            int edge;  // 0 top, 1 bottom, 2 left, 3 right
            float depth;
        };
        // A corner advert touches two edges and the smaller area wins: 320x50 at the top left
        // costs 64000 as a top strip against 230400 as a left column. Ties go to the earlier
        // entry.
        std::vector<Strip> strips;
        if (r.y <= kEdge) strips.push_back({r.yMax() * W, 0, r.yMax()});
        if (r.yMax() >= H - kEdge) strips.push_back({(H - r.y) * W, 1, H - r.y});
        if (r.x <= kEdge) strips.push_back({r.xMax() * H, 2, r.xMax()});
        if (r.xMax() >= W - kEdge) strips.push_back({(W - r.x) * H, 3, W - r.x});
        if (strips.empty()) {
            // Away from every edge: the strip from the nearer of top and bottom.
            if (r.center().y < H / 2)
                strips.push_back({r.yMax() * W, 0, r.yMax()});
            else
                strips.push_back({(H - r.y) * W, 1, H - r.y});
        }
        const Strip best = *std::min_element(strips.begin(), strips.end(),
                                             [](const Strip& a, const Strip& b) { return a.area < b.area; });
        switch (best.edge) {
            case 0:
                // Adverts sharing an edge overlap their strips, so the deepest counts rather than
                // the sum.
                top = std::max(top, best.depth);
                break;
            case 1:
                bottom = std::min(bottom, H - best.depth);
                break;
            case 2:
                left = std::max(left, best.depth);
                break;
            default:
                right = std::min(right, W - best.depth);
                break;
        }
    }
    // Opposing strips that meet collapse the area to zero size instead of a negative one.
    return Rect::MinMaxRect(left, top, std::max(left, right), std::max(top, bottom));
}

Rect UiAdvertArea::safeArea() const {
    return UiSafeAreaFor(adverts ? adverts() : std::vector<Rect>{});
}

Rect UiSafeArea(const World& world) {
    if (const UiAdvertArea* ads = world.FindSystem<UiAdvertArea>()) return ads->safeArea();
    return Rect(0, 0, kUiReferenceWidth, kUiReferenceHeight);
}

UiLayoutNode RootCanvasLayout(const Rect& safe) {
    UiLayoutNode node;
    const float s = std::min(safe.width / kUiReferenceWidth, safe.height / kUiReferenceHeight);
    // An empty area or one at full size keeps the identity mapping, so the UI is never scaled to
    // nothing or enlarged.
    if (s <= 0 || s >= 1) return node;
    node.toCanvas.scale = {s, s};
    // Canvas space is y up: the safe rect's bottom edge is kUiReferenceHeight - yMax.
    node.toCanvas.offset = {safe.x + (safe.width - kUiReferenceWidth * s) / 2,
                            kUiReferenceHeight - safe.yMax() + (safe.height - kUiReferenceHeight * s) / 2};
    return node;
}

UiLayoutNode ComputeLayout(const GameObject* go) {
    if (!go) return {};
    std::vector<const GameObject*> chain;
    size_t canvasIndex = SIZE_MAX;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        chain.push_back(t->gameObject());
        // Overwritten on the way up, so the last canvas found, the outermost, wins.
        if (t->gameObject()->GetComponent<Canvas>()) canvasIndex = chain.size() - 1;
    }
    // The outermost canvas covers the safe area; without one the root is laid out in the
    // reference canvas like a child of it.
    UiLayoutNode node;
    size_t below = canvasIndex;
    if (canvasIndex != SIZE_MAX && go->world()) node = RootCanvasLayout(UiSafeArea(*go->world()));
    if (canvasIndex == SIZE_MAX) {
        node = ChildLayout(node, chain.back());
        below = chain.size() - 1;
    }
    // Starts just below the canvas, whose own RectTransform and ancestors are therefore not
    // applied.
    for (size_t i = below; i-- > 0;) node = ChildLayout(node, chain[i]);
    return node;
}

}  // namespace engine
