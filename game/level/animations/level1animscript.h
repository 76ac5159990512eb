#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// A level's intro flight: the main camera rides an animated mount over the site for a length
/// that depends on the mode and level, then goes back to the vehicle with the controls and the
/// level's excavator tutorial zone.
class level1animscript : public engine::Behaviour {
    CSIM_CLASS(level1animscript, engine::Behaviour)
public:
    engine::Ref<engine::Animator> animTruckobj;
    engine::Ref<engine::VehicleCamera> maincamobj;
    engine::Ref<engine::GameObject> levelCamPos;
    engine::Ref<engine::GameObject> levelCamPos2;
    engine::Ref<engine::GameObject> vdx_ctrls;
    engine::Ref<engine::GameObject> ExvtCtrl;
    engine::Ref<engine::Behaviour> Lvl4exvtTutr;  ///< Excvtrtutorial
    engine::CoroutineHandle corotineabs;
    engine::Ref<GamanagerScript> GMscript;

    /// The flight length of a mode and level, and whether the first-level control hints follow it;
    /// nullopt for a level that has no flight.
    struct Flight {
        float seconds = 0;
        bool showsHints = false;
    };
    static std::optional<Flight> FlightFor(const GamanagerScript& gm);

    void Start() override;
    engine::Coroutine animstart();
    void AnimeTwoStart();
    void Offanimetwo();
};

}  // namespace game
