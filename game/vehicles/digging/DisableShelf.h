#pragma once
#include "engine/Script.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/digging/sand_controller.h"
#include "game/vehicles/excavator/ExcuvatorSandBucket.h"

namespace game {

/// A diggable slab: cyan while the bucket touches it; scooped (gone, bucket full) once the
/// bucket curls past q.x 0.2.
class DisableShelf : public engine::Behaviour {
    CSIM_CLASS(DisableShelf, engine::Behaviour)
public:
    engine::Ref<sand_controller> sandContoller_Ref;
    engine::Ref<ExcuvatorSandPart3> buckScript;
    engine::Ref<GamanagerScript> GMscript;

    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void Tint(engine::Color c);
};

}  // namespace game
