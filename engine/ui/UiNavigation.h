#pragma once
// Keyboard and game-controller focus for the UI: under a canvas that carries UiFocusNavigation,
// the arrow keys or the d-pad move the focus (the event system's selected object) to the nearest
// reachable control in that direction, and Return / A presses the focused control with the same
// events a pointer would. Back buttons take Escape / B through UiKeyBinding. Runs in frame
// phase 2, right after the event system.
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// Marks a UI tree whose controls the keys and the d-pad can focus and press.
class UiFocusNavigation : public Behaviour {
    CSIM_CLASS(UiFocusNavigation, Behaviour)
};

class UiNavigation : public WorldSystem {
public:
    FramePhase framePhase() const override { return FramePhase::Input; }
    static constexpr int kPriority = EventSystem::kPriority + 1;

    explicit UiNavigation(World& world) : world_(world) {}
    int priority() const override { return kPriority; }
    void OnInput(World& world) override;

    /// Shown, interactable controls under a UiFocusNavigation that a pointer at their centre would
    /// press (so covered and clipped-away controls are left out), in draw order.
    std::vector<Selectable*> Reachable() const;
    /// Focuses the nearest reachable control from the focused one along `direction` (reference
    /// pixels, y down); with no reachable focus, the first control in reading order. False when
    /// nothing could take the focus.
    bool Move(Vector2 direction);
    /// Presses and releases the focused control; with no reachable focus, focuses the first one.
    bool Submit();

private:
    Selectable* Focused(const std::vector<Selectable*>& reachable) const;
    bool FocusFirst(const std::vector<Selectable*>& reachable);

    World& world_;
};

}  // namespace engine
