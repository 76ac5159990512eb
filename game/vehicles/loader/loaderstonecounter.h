#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// The stone counter of a truck or a trench: counts the stones pushed into its trigger and
/// completes the level once; in house construction it reports the trenches to the dialogue.
class loaderstonecounter : public engine::Behaviour {
    CSIM_CLASS(loaderstonecounter, engine::Behaviour)
public:
    /// The first trench is full; cleared whenever a counter starts.
    static bool StoneFullTrench_1_bool;

    engine::Ref<engine::GameObject> stonepanel;
    int countstones = 0;
    int trenchCount = 0;
    engine::Ref<engine::Text> stonetxtshow;
    engine::Ref<engine::Slider> stoncountslidr;
    bool stonepanelshow = false;
    engine::Ref<GamanagerScript> GMscript;
    engine::Ref<engine::GameObject> StoneFullObj;
    bool Oncecomplete = false;
    bool firsttrench = false;
    /// Level 7's way on to level 8 has started (once).
    bool nextLevelCalled = false;
    engine::Ref<engine::GameObject> StoneFullTrench_1;
    /// The bulldozer tutorial's phase: scooping at the pick zone, or tipping at the drop zone.
    bool pickbool = false, dropbool = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void AssignObjects();
    void StoneCHeck() { StoneFullTrench_1_bool = true; }
    engine::Coroutine CallingNextLvl();

private:
    void Count(engine::GameObject* stone, bool updateText);
    void Complete();
};

}  // namespace game
