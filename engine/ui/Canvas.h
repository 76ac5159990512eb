#pragma once
// Canvases and the components that change how a subtree of widgets shows and takes input.
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// Root of a widget tree, drawn over the 3D view on the whole reference canvas. Canvases draw in
/// ascending sortingOrder, ties in hierarchy order; a disabled canvas hides its subtree. Every render
/// mode is drawn as an overlay.
class Canvas : public Behaviour {
    CSIM_CLASS(Canvas, Behaviour)
public:
    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

    /// The outermost canvas above (or on) go; null when go is not under a canvas.
    static Canvas* RootOf(const GameObject* go);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// The shown canvases in hierarchy order, kept so that drawing and pointer input never walk
/// objects without UI: found again only when a canvas is shown or hidden or the hierarchy is
/// reordered.
class CanvasRegistry : public WorldSystem {
public:
    explicit CanvasRegistry(World&) {}
    void Changed() { dirty_ = true; }
    /// Active and enabled canvases (nested ones too) in hierarchy order, as of the last change.
    const std::vector<Ref<Canvas>>& InHierarchyOrder(const World& world);

private:
    void Rebuild(const World& world);
    std::vector<Ref<Canvas>> canvases_;
    uint64_t builtAt_ = 0;
    bool dirty_ = true;
};

/// Fades a subtree (alpha multiplies every graphic's) and switches its input off.
class CanvasGroup : public Behaviour {
    CSIM_CLASS(CanvasGroup, Behaviour)
public:
    float alpha = 1;
    /// False makes every selectable below non-interactable.
    bool interactable = true;
    /// False lets pointer hits pass through the subtree's graphics.
    bool blocksRaycasts = true;
    /// Stops the groups above from affecting this subtree.
    bool ignoreParentGroups = false;
};

/// Clips pointer hits of its subtree to its rect (drawing is not clipped).
class RectMask2D : public Behaviour {
    CSIM_CLASS(RectMask2D, Behaviour)
};

/// Like RectMask2D; when showMaskGraphic is false the object's own graphic is not drawn.
class Mask : public Behaviour {
    CSIM_CLASS(Mask, Behaviour)
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
