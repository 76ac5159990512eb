#pragma once
// Engine-internal access to a World for scene loaders and engine tests; scripts never include it
// (the layering test keeps game/ away from it).
#include <vector>

#include "engine/core/World.h"

namespace engine {

struct WorldAccess {
    /// While one is held, objects and components made get no lifecycle calls; build a whole tree,
    /// release the scope, then wake the tree with ActivateNew.
    using ConstructionScope = World::ConstructionScope;
    /// Awake and OnEnable for the active objects under these roots, in hierarchy order.
    static void ActivateNew(World& world, const std::vector<GameObject*>& roots) { world.ActivateNew(roots); }
};

}  // namespace engine
