#pragma once
#include "engine/Script.h"

namespace game {

class CraneTutorialsetting;
class GamanagerScript;

/// On the crane's control panel: unlocks its buttons for the level and moves the finger hints on as
/// the crane reaches each asked pose (feet down, arm out, body turned, rope down).
class CraneTutorialScript : public engine::Behaviour {
    CSIM_CLASS(CraneTutorialScript, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    /// Boom roll (local Euler z, degrees) under which the feet-down step is done.
    static constexpr float kBoomLowered = 7;
    /// Telescopic section's local x beyond which the arm-forward step is done (house levels: less).
    static constexpr float kArmOut = 6.6f, kArmOutHouse = 5.8f;

    engine::Ref<CraneTutorialsetting> craneTUTref;
    GO feetDown, feetUP, lastARMfrwrd, bodyLeft, bodyRight, lastarmBACK, ropeupp, ropedownn;
    GO standFRWRDfinger, standDownfing, rotaterightfinger, ropeDownFinger, armbackfinger, ropeupfinger,
        rightupfinger;
    GO Teleskop_arm1, Teleskop_arm2, body_crane;
    engine::Ref<GamanagerScript> GMscript;
    bool feetdowncheckTUT = false;
    bool LastArmfrwrdcheckTUT = false;
    bool bodyrotate = true;

    void Start() override;
    void Update() override;
    void ToLoad();
    void AssigningTeleskoparm();
    void OnPointerDown_feetdown() { feetdowncheckTUT = true; }
    void OnPointerUp_feetdown() { feetdowncheckTUT = false; }
    void OnPointerDown_LastArmfrwrd() { LastArmfrwrdcheckTUT = true; }
    void OnPointerUp_LastArmfrwrd() { LastArmfrwrdcheckTUT = false; }
    void RotateArm();
    void RopeDown();
    void Rotatebody();
    /// The tutorial skip button: every button unlocked and shown, no finger hint from now on.
    void skip_Tut();

private:
    void FeetDownCheck();
    void ArmForwardCheck();
    void UnlockStartingButtons();
    bool HouseLevel(int level) const;
    bool skipped_ = false;
};

}  // namespace game
