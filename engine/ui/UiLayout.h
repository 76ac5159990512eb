#pragma once
// The shown widget tree in draw order, shared by hit testing, drawing and the test driver.
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {

class Graphic;

/// One shown UI object (active, under enabled canvases).
struct UiElement {
    GameObject* go = nullptr;
    Canvas* canvas = nullptr;  ///< the outermost canvas
    Rect rect;                 ///< reference pixels, top-left origin, y down
    float scale = 1;           ///< of its layout space on the reference canvas (text sizes follow it)
    float alpha = 1;           ///< product of the canvas groups above
    bool blocksRaycasts = true;
    bool clipped = false;  ///< hits are limited to `clip` (a mask above)
    Rect clip;
};

/// Canvases without a canvas above them, in draw order: ascending sortingOrder, ties in hierarchy
/// order. Inactive and disabled canvases are left out.
std::vector<Canvas*> RootCanvasesInDrawOrder(const World& world);
/// Every shown UI object, back to front: canvases in draw order, each in hierarchy order.
std::vector<UiElement> CollectUi(const World& world);

/// Keeps its camera's viewport on the part of the screen the UI is laid out in (the safe area, fitted
/// as the canvases are), so a scene drawn by the camera under the UI, such as a board the player
/// works on, stays matched to it and clear of the adverts on screen.
class SafeAreaCamera : public Behaviour {
    CSIM_CLASS(SafeAreaCamera, Behaviour)
public:
    void Update() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
};

/// Object active in the hierarchy, component enabled, every canvas above enabled (and there is one),
/// canvas groups not fully transparent and, for a graphic, not hidden and alpha > 0.
bool IsShown(const Component* c);
/// Whether a shown element takes pointer hits (a raycast-target graphic, or a slider that draws itself).
bool IsRaycastTarget(const UiElement& e);

}  // namespace engine
