#pragma once
#include <vector>

#include "engine/Script.h"
#include "game/vehicles/excavator/ExcavatorController.h"

namespace game {

/// The equipment sliders of the gameplay interface: each slider's drag commands its joint, its
/// release stops the joint and springs the slider back to 0.5; the moved part is highlighted.
class ExcavatoMobileButtons : public engine::Behaviour {
    CSIM_CLASS(ExcavatoMobileButtons, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;
    engine::Ref<engine::Slider> excavatorBodyRotate, excavatorBoomRotate, excavatorArmRotate,
        excavatorBucketRotate;
    engine::Ref<engine::AudioSource> MechanicalSound;
    engine::Ref<ExcavatorController> excController;
    engine::Ref<engine::Shader> OutLine, Unlit;
    /// The slider set (button-controlled mode) and the press-and-hold set (manual and steering
    /// modes); the one of the running mode is shown at start.
    std::vector<GO> autoControls, manualControls;

    void Start() override;

    void assignExcController();
    void ExcavatorBodyRotate();
    void ExcavatorBodyRotateStop();
    void ExcavatorBoomRotate();
    void ExcavatorBoomRotateStop();
    void ExcavatorArmRotate();
    void ExcavatorArmRotateStop();
    void ExcavatorBucketRotate();
    void ExcavatorBucketRotateStop();
    void MechSoundOn();
    void MechSoundOff();

private:
    void SetShader(engine::MeshRenderer* part, engine::Shader* shader);
};

}  // namespace game
