/*
 * Registers UI component fields for reflection and caches the shown canvases. Showing or hiding a
 * canvas only marks the cache stale; the next InHierarchyOrder call walks the world once and
 * refills it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiNavigation.h"

namespace engine {

CSIM_REFLECT(Canvas) {
    CSIM_FIELD(sortingOrder);
    CSIM_FIELD(renderMode);
}
CSIM_REFLECT(CanvasGroup) {
    CSIM_FIELD(alpha);
    CSIM_FIELD(interactable);
    CSIM_FIELD(blocksRaycasts);
    CSIM_FIELD(ignoreParentGroups);
}
CSIM_REFLECT(RectMask2D) {}
CSIM_REFLECT(Mask) {
    CSIM_FIELD(showMaskGraphic);
}

Canvas* Canvas::RootOf(const GameObject* go) {
    Canvas* found = nullptr;
    // Climbs to the top without stopping at a match, so the last canvas found, the outermost,
    // wins.
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::OnEnable() {
    // A shown canvas needs pointer input dispatched to it, and key focus where it asks for it.
    if (World* w = gameObject()->world()) {
        w->GetSystem<EventSystem>();
        w->GetSystem<UiNavigation>();
        w->GetSystem<CanvasRegistry>().Changed();
    }
}

// Looks the registry up without creating it: a new one starts dirty, so it has nothing to miss.
void Canvas::OnDisable() {
    if (World* w = gameObject()->world())
        if (auto* registry = w->FindSystem<CanvasRegistry>()) registry->Changed();
}

void CanvasRegistry::Rebuild(const World& world) {
    canvases_.clear();
    world.ForEachObject(
        [&](GameObject* go) {
            if (Canvas* c = go->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) canvases_.emplace_back(c);
        },
        false);
    builtAt_ = world.hierarchyOrderChanges();
    dirty_ = false;
}

// The returned vector is refilled in place by a later rebuild, so don't hold iterators into it
// across calls.
const std::vector<Ref<Canvas>>& CanvasRegistry::InHierarchyOrder(const World& world) {
    if (dirty_ || builtAt_ != world.hierarchyOrderChanges()) Rebuild(world);
    return canvases_;
}

}  // namespace engine
