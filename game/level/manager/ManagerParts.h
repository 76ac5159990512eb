#pragma once
// Small helpers the level manager's files share.
#include "engine/Script.h"

namespace game::manager {

inline void SetInteractable(const engine::Ref<engine::Button>& b, bool value) {
    if (engine::Button* p = b.get()) p->SetInteractable(value);
}

}  // namespace game::manager
