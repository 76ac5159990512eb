#pragma once
#include "engine/Script.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/excavator/ExcavatorController.h"
#include "game/vehicles/excavator/ExcuvatorPartMove2.h"
#include "game/vehicles/excavator/ExcuvatorSandBoom.h"
#include "game/vehicles/excavator/ExcuvatorSandBucket.h"

namespace game {

class level1animscript;

/// The button excavator's guided level, on a trigger zone: the player drives into the zone, then
/// one lever at a time is unlocked with an arrow beside it (arm, boom, bucket, swing) until the
/// joint reaches the pose of the step; a drop zone (or the same zone) then teaches the tip-out.
class Excvtrtutorial : public engine::Behaviour {
    CSIM_CLASS(Excvtrtutorial, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    engine::Ref<engine::Slider> bucket, boom, armrotate, Bodyrotate;
    GO Racepointer;
    GO boomdown, boomup, armrotatdown, armrotatup, bucketdown, bucketup;
    GO handle_LR;
    GO LeftRight;
    bool Level4tutrpick = false;
    bool Level4tutrdrop = false;
    engine::Ref<engine::VehicleCamera> VdxCamscript;
    engine::Ref<GamanagerScript> GMScript;
    GO cam360anglepanel, vdxcontrols, dummypos;
    engine::Ref<ExcuvatorSandPart1Move> EXC_Sand_Part1;
    engine::Ref<ExcuvatorPartMove2> EXC_Sand_Part2;
    engine::Ref<ExcuvatorSandPart3> EXC_Sand_Part3;
    engine::Ref<level1animscript> lvl_1_anim_ref;
    bool Skip_tut = false;
    engine::Ref<ExcavatorController> Ebody;
    bool sandpick = false;
    bool sanddrop = false;
    bool onetime = false;
    int jobcountr = 0;   ///< 0 arm, 1 boom, 2 bucket, 3 drop, 5 done
    int btnpointer = 0;  ///< 4 once a lever was used out of turn: the guidance is over

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void checkrepaet();
    void Referencing_Auto_EXC_Moves();
    void set360camangle();
    void changCamAngle();
    void skip_Tut();
    void Tt();

    engine::Coroutine show_Auto_EXC_Tutorial();
    engine::Coroutine show_Auto_EXC_Tutorial_BKT_Down();
    engine::Coroutine show_Auto_EXC_Tutorial_BKT_face_Down();

private:
    void FindSceneParts();
};

}  // namespace game
