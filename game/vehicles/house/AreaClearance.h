#pragma once
#include "engine/Script.h"

namespace game {

/// A marked area of the site that the player clears with the blade: its box (the BoxCollider's
/// centre and size, flat on the ground) must be free of every heap. Judged from where the heaps
/// lie each physics step; once none is inside, `onCleared` is raised, once.
class AreaClearance : public engine::Behaviour {
    CSIM_CLASS(AreaClearance, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> Heaps;
    float margin = 0.6f;  ///< metres a heap's centre must lie beyond the edge: the heap off, not on it
    engine::Ref<engine::Text> Count;  ///< "Heaps left: n", when set
    engine::Event onCleared;
    /// Bodies on this layer pass through the heaps (the worker on foot), so only a machine moves
    /// them; -1: none.
    int passLayer = -1;
    int left = -1;  ///< heaps still inside, as last judged
    bool cleared = false;

    void Awake() override;
    void FixedUpdate() override;

    /// Whether a point lies inside the area, the margin beyond its edges included.
    bool Inside(engine::Vector3 world) const;
    int HeapsInside() const;
};

}  // namespace game
