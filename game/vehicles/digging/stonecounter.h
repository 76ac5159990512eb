#pragma once
#include "engine/Script.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/excavator/ExcuvatorSandBucket.h"

namespace game {

/// The load counter of a truck or drop zone: counts the stones dropped into it down to zero and
/// completes the level once. A counted stone is retagged so that no counter takes it again.
class stonecounter : public engine::Behaviour {
    CSIM_CLASS(stonecounter, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> stonepanel;
    int countstones = 0;
    engine::Ref<engine::Text> stonetxtshow;
    engine::Ref<engine::Slider> stoncountslidr;
    bool stonepanelshow = false;
    engine::Ref<GamanagerScript> GMscript;
    engine::Ref<engine::GameObject> StoneFullObj;
    bool oncecomplete = false;
    engine::Ref<ExcuvatorSandPart3> buckScript;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void Assigning();
    engine::Coroutine Mode2Lvl3jobAnim();
    engine::Coroutine Mode2Lvl4jobAnim();
    engine::Coroutine Mode2Lvl5jobAnim();
    engine::Coroutine Mode2Lvl7jobAnim();

private:
    engine::Coroutine Shot(engine::Ref<engine::GameObject> GamanagerScript::*camera, float before,
                           float hold);
};

}  // namespace game
