#pragma once
// Two-stick operation of the excavator on a game controller, in the pattern operators know: ISO
// (left stick swing and arm, right stick bucket and boom) or SAE (boom and arm swapped). The sticks
// hold the on-screen levers as a finger would; while they do, the d-pad steers the machine.
#include "engine/Script.h"

namespace game {

class ExcavatorStickPattern : public engine::Behaviour {
    CSIM_CLASS(ExcavatorStickPattern, engine::Behaviour)
public:
    // The levers' stick bindings (set in the scene).
    engine::Ref<engine::UiAxisBinding> boom, arm, bucket, swing;
    engine::Ref<engine::GameObject> patternButton;  ///< the pause panel's switch, shown with the levers
    engine::Ref<engine::Text> patternText;          ///< reads "Sticks: ISO" or "Sticks: SAE"

    void OnEnable() override;
    void OnDisable() override;
    /// The machine may be placed or swapped after the panel shows: keep its stick off steering.
    void Update() override;
    /// Switches between ISO and SAE and stores the choice with the other controls.
    void TogglePattern();

private:
    void Apply();
    static void StickSteers(bool value);
};

}  // namespace game
