#pragma once
#include <cstdint>

#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// A dashboard button of the driving interface: engine, assists, lights, indicators, gears, slow
/// motion, replay and camera on the active player vehicle, plus the forward/reverse gear lever with
/// its camera settings and the small driving hints of the first levels.
class VDX_UIDashboardButton : public engine::Behaviour {
    CSIM_CLASS(VDX_UIDashboardButton, engine::Behaviour)
public:
    enum class ButtonType : int32_t {
        Start,
        ABS,
        ESP,
        TCS,
        Headlights,
        LeftIndicator,
        RightIndicator,
        Gear,
        Low,
        Med,
        High,
        SH,
        GearUp,
        GearDown,
        HazardLights,
        SlowMo,
        Record,
        Replay,
        Neutral,
        ChangeCamera,
    };

    engine::Ref<engine::Image> forwardimg;
    engine::Ref<engine::Image> reverseimg;
    engine::Ref<GamanagerScript> GMscript;
    engine::Ref<engine::VehicleDashboardInput> MblBTN_ref;
    ButtonType _buttonType = ButtonType::Start;
    engine::Ref<engine::Scrollbar> gearSlider;
    int gearDirection = 0;  ///< 0 forward, 1 reverse

    void Start() override;
    void OnClicked();
    /// Brightness of the button from the vehicle's state.
    void Check();
    /// Flips the gear lever between forward and reverse.
    void ChangeGear();
    void DisableSteerUNTILreverse();
    void ShowAccelerateUntilSTEER();
    engine::Coroutine ShowBrakeBUTTON_Tut_BTN_Modes();

protected:
    void OnEnable() override;

private:
    GamanagerScript* Manager() const;
    engine::VehicleCamera* ChaseCamera() const;
};

}  // namespace game
