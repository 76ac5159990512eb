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
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::OnEnable() {
    // A shown canvas needs pointer input dispatched to it, and key focus where it asks for it.
    if (World* w = gameObject()->world()) {
        w->GetSystem<EventSystem>();
        w->GetSystem<UiNavigation>();
    }
}

}  // namespace engine
