// Includes Component.h and nothing else: the lookup templates must be defined where they are
// declared, so this file compiles and links on its own (world_test.cpp calls it).
#include "engine/core/Component.h"

namespace engine::probe {

int CountLookups(const Component* c) {
    int found = 0;
    found += c->GetComponent<Component>() != nullptr;
    found += c->GetComponentInChildren<Component>(true) != nullptr;
    found += c->GetComponentInParent<Component>() != nullptr;
    found += static_cast<int>(c->GetComponents<Component>().size());
    found += static_cast<int>(c->gameObject()->GetComponentsInChildren<Component>(true).size());
    Component* out = nullptr;
    found += c->TryGetComponent(out);
    return found;
}

}  // namespace engine::probe
