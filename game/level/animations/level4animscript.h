#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// The fixed-length intro flight: seven seconds on the animated mount, then the camera, the
/// driving controls and the level's excavator tutorial zone come back.
class level4animscript : public engine::Behaviour {
    CSIM_CLASS(level4animscript, engine::Behaviour)
public:
    engine::Ref<engine::Animator> animTruckobj;
    engine::Ref<engine::VehicleCamera> maincamobj;
    engine::Ref<engine::GameObject> levelCamPos;
    engine::Ref<engine::GameObject> vdx_ctrls;
    engine::Ref<engine::GameObject> ExvtCtrl;
    engine::Ref<engine::Behaviour> Lvl4exvtTutr;  ///< Excvtrtutorial
    engine::CoroutineHandle corotineabs;
    engine::Ref<GamanagerScript> GMscript;

    void Start() override;
    engine::Coroutine animstart();
};

}  // namespace game
