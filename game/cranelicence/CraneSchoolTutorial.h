#pragma once
#include "engine/Script.h"

namespace game {

class MobileCraneController;

/// The guided first crane lesson: one crane button unlocked at a time, its hint shown, until the
/// crane reaches the pose the step asks for; each step change stops the crane once.
class CraneSchoolTutorial : public engine::Behaviour {
    CSIM_CLASS(CraneSchoolTutorial, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    engine::Ref<MobileCraneController> Controller;
    GO FeetUpButton, FeetDownButton, BodyRightButton, BodyLeftButton, ArmForwardButton, ArmBackWardButton,
        RopeUpButton, RopeDownButton;
    GO FeetUp, FeetDown, BodyRight, BodyLeft, ArmForward, ArmBackWard;
    bool Part1 = true;  ///< the load has not been lifted yet
    bool Once = false;  ///< flips at every step change, so that each change stops the crane once

    void Start() override;
    void Update() override;

private:
    void LoweringStep();
    void StopCrane();
};

}  // namespace game
