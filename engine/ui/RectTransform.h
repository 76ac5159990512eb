#pragma once
// Layout rectangle of a UI object, beside its Transform. Field semantics follow the usual engine:
// anchors and pivot are fractions of the parent rect with (0, 0) at the bottom-left, anchoredPosition
// and sizeDelta are pixels with y up. The results (`rectReference`) are in reference canvas pixels with
// the origin top-left and y down, as the renderer and the pointer use them.
#include <functional>
#include <vector>

#include "engine/core/World.h"

namespace engine {

inline constexpr float kUiReferenceWidth = 1280;
inline constexpr float kUiReferenceHeight = 720;

class RectTransform : public Component {
    CSIM_CLASS(RectTransform, Component)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    /// Pivot position relative to the anchor reference point (the anchors lerped by the pivot).
    Vector2 anchoredPosition;
    /// Size minus the distance between the anchors.
    Vector2 sizeDelta{100, 100};

    /// Local rect with the pivot at the origin, y up (x = -pivot.x * width).
    Rect rect() const;
    /// Rect on the reference canvas (1280x720, top-left origin, y down), after the scales of this
    /// object and its ancestors (about their pivots). Rotation is ignored.
    Rect rectReference() const;
    Vector2 centerReference() const { return rectReference().center(); }
    /// Lower-left corner relative to the lower-left anchor; upper-right relative to the upper-right one.
    Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot); }
    void SetOffsets(Vector2 offMin, Vector2 offMax);
    /// Stretches to the parent with the given insets (left, bottom, right, top).
    void StretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);
};

/// Maps a local layout space onto the reference canvas (y up): canvas = local * scale + offset.
struct UiMapping {
    Vector2 scale{1, 1};
    Vector2 offset;
    Vector2 Apply(Vector2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
};

/// An object's layout: its rect in its own layout space (y up, unscaled) and that space's mapping.
struct UiLayoutNode {
    Rect local{0, 0, kUiReferenceWidth, kUiReferenceHeight};
    UiMapping toCanvas;

    /// Reference canvas rect, top-left origin, y down.
    Rect reference() const;
};

/// Layout of a child object given its parent's: a RectTransform places and scales it, an object
/// without one takes its parent's rect.
UiLayoutNode ChildLayout(const UiLayoutNode& parent, const GameObject* child);
/// Layout of any object, walking up to the outermost canvas (laid out on the world's UI safe area).
UiLayoutNode ComputeLayout(const GameObject* go);
/// What the screen keeps for the UI: the reference canvas less the strips that shown adverts take,
/// as a phone keeps a banner's safe area. Each advert takes the cheaper of a full-width strip at the
/// top or bottom edge it sits on and a full-height column at the left or right edge (reference
/// pixels, y down).
Rect UiSafeAreaFor(const std::vector<Rect>& advertRects);
/// Where the adverts on screen sit, for the safe area; the advert service installs its source.
class UiAdvertArea : public WorldSystem {
public:
    explicit UiAdvertArea(World&) {}
    std::function<std::vector<Rect>()> adverts;  ///< reference pixels, y down
    Rect safeArea() const;
};
/// The world's safe area now (the whole reference canvas while no advert shows).
Rect UiSafeArea(const World& world);
/// A root canvas's layout: its 1280x720 design scaled uniformly into the safe area and centred there.
UiLayoutNode RootCanvasLayout(const Rect& safeArea);
/// Converts a reference rect (y down) to canvas space (y up) and back.
Rect ReferenceToCanvasYUp(const Rect& r);

}  // namespace engine
