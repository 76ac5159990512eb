/*
 * Flattens the active widget tree into a back-to-front list in which each entry already carries
 * the alpha, raycast blocking and clip it inherits from the objects above it. CollectUi starts one
 * walk per root canvas, and Visit recurses down, handing its state to the children. IsShown works
 * the other way, climbing from one component to the top of its hierarchy, and IsRaycastTarget
 * judges a single collected element. SafeAreaCamera derives its viewport from the same root
 * mapping that CollectUi starts with, so the two agree.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// Passed by value down the recursion, so what a group or mask changes reaches its own subtree and
// leaves siblings untouched.
struct VisitState {
    Canvas* root = nullptr;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

// The inner max keeps rects that do not meet from getting a negative size: x ranges 0..10 and
// 20..30 give x0 = 20 and x1 = 10, which becomes 20..20, zero width.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void Visit(GameObject* go, const UiLayoutNode& node, VisitState st, std::vector<UiElement>& out) {
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Drops what was inherited before applying this group's own values: with 0.5 from above
        // and 0.8 here the result is 0.8, not 0.4.
        if (g->ignoreParentGroups) {
            st.alpha = 1;
            st.blocks = true;
        }
        st.alpha *= g->alpha;
        st.blocks = st.blocks && g->blocksRaycasts;
    }
    UiElement e;
    e.go = go;
    e.canvas = st.root;
    e.rect = node.reference();
    e.scale = std::fabs(node.toCanvas.scale.y);
    e.alpha = st.alpha;
    e.blocksRaycasts = st.blocks;
    e.clipped = st.clipped;
    e.clip = st.clip;
    out.push_back(e);

    auto masks = [](GameObject* g) {
        if (auto* m = g->GetComponent<RectMask2D>(); m && m->enabled()) return true;
        if (auto* m = g->GetComponent<Mask>(); m && m->enabled()) return true;
        return false;
    };
    // Done after the element is recorded, so a mask clips its descendants but not its own object.
    if (masks(go)) {
        st.clip = st.clipped ? Intersect(st.clip, e.rect) : e.rect;
        st.clipped = true;
    }
    for (Transform* child : go->transform()->children()) {
        GameObject* c = child->gameObject();
        if (!c->activeInHierarchy()) continue;
        if (Canvas* nested = c->GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        Visit(c, ChildLayout(node, c), st, out);
    }
}

}  // namespace

CSIM_REFLECT(SafeAreaCamera) {}

void SafeAreaCamera::Fit() {
    Camera* cam = GetComponent<Camera>();
    World* world = gameObject()->world();
    if (!cam || !world) return;
    // The canvases' root mapping, as a normalized viewport from the bottom-left.
    const UiLayoutNode root = RootCanvasLayout(UiSafeArea(*world));
    const Rect r(root.toCanvas.offset.x / kUiReferenceWidth, root.toCanvas.offset.y / kUiReferenceHeight,
                 root.toCanvas.scale.x, root.toCanvas.scale.y);
    const Rect now = cam->rect();
    // Update and LateUpdate both end up here, so the camera is touched only when the viewport has
    // really changed.
    if (now.x != r.x || now.y != r.y || now.width != r.width || now.height != r.height) cam->SetRect(r);
}

std::vector<Canvas*> RootCanvasesInDrawOrder(const World& world) {
    std::vector<Canvas*> roots;
    // The registry is the world's cache of its canvases (finding it changes nothing observable).
    for (const Ref<Canvas>& ref : const_cast<World&>(world).GetSystem<CanvasRegistry>().InHierarchyOrder(world)) {
        Canvas* c = ref.get();
        // A nested canvas has another canvas as its root and is left out; Visit reaches it through
        // that root, and it would be listed twice otherwise.
        if (c && c->isActiveAndEnabled() && Canvas::RootOf(c->gameObject()) == c) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

std::vector<UiElement> CollectUi(const World& world) {
    std::vector<UiElement> out;
    const Rect safe = UiSafeArea(world);
    for (Canvas* c : RootCanvasesInDrawOrder(world)) {
        VisitState st;
        st.root = c;
        Visit(c->gameObject(), RootCanvasLayout(safe), st, out);
    }
    return out;
}

bool IsShown(const Component* c) {
    if (!c || !c->gameObject() || c->destroyPending()) return false;
    if (!c->gameObject()->activeInHierarchy() || !c->enabled()) return false;
    bool underCanvas = false;
    bool groupsDone = false;
    float alpha = 1;
    // The climb goes on past a group that ignores its parents, because a disabled canvas further
    // up still hides the component.
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (Canvas* canvas = go->GetComponent<Canvas>()) {
            if (!canvas->enabled()) return false;
            underCanvas = true;
        }
        if (groupsDone) continue;
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            alpha *= g->alpha;
            // Takes effect from the next parent on; other groups on this same object still
            // multiply in.
            groupsDone = groupsDone || g->ignoreParentGroups;
        }
    }
    if (!underCanvas || alpha <= 0) return false;
    if (auto* g = dynamic_cast<const Graphic*>(c)) {
        if (g->hiddenByOwner() || g->color.a <= 0) return false;
        if (auto* m = g->GetComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic) return false;
    }
    return true;
}

bool IsRaycastTarget(const UiElement& e) {
    if (!e.blocksRaycasts) return false;
    bool hasGraphic = false;
    for (Graphic* g : e.go->GetComponents<Graphic>()) {
        hasGraphic = true;
        if (g->enabled() && g->raycastTarget) return true;
    }
    // A graphic that is present but disabled or not a raycast target still rules the slider out,
    // since only objects with no graphic at all get here.
    if (!hasGraphic)
        if (Slider* s = e.go->GetComponent<Slider>(); s && s->enabled() && s->drawsItself()) return true;
    return false;
}

}  // namespace engine
