/*
 * Declares the data that one level hands to the level manager, together with the methods that
 * start the level. Start connects the two and schedules levelload; Opening then chooses the
 * introduction. The manager keeps working on this same object afterwards, so some fields are live
 * state rather than plain settings: the countdown is reduced in place and several of the
 * referenced objects are hidden as the level proceeds. Flags and numbers that content leaves out
 * stay false or zero.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Script.h"

namespace game {

// Forward declarations are enough because the class holds these two types just through Ref;
// levelData.cpp includes the full definitions before it uses them.
class GamanagerScript;
class PlayerScript;

/// One level's configuration: which vehicle, cargo and area scenes, the timer, spawn points and
/// task markers. It registers with the level manager when the level scene starts.
class levelData : public engine::Behaviour {
    CSIM_CLASS(levelData, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;
    using GOs = std::vector<GO>;

    engine::Ref<engine::Transform> spawnPos;
    GOs finishEffect;
    int Truck = 0, Excavator = 0, ManualExcvtr = 0, Forklift = 0, loader = 0, Crane = 0, thirdperson = 0,
        Paver = 0, Roller = 0, Painter = 0;
    bool ControlRequired = false;
    bool camsideangle = false;
    bool Rain = false;
    // TrafficObject is not final as loaded: Start clears it when the saved quality setting is 3 or
    // lower.
    bool ExvtrArea = false, loadingArea = false, truckArea = false, CraneArea = false, forkliftArea = false,
         TrafficObject = false, NewConstructionArea = false, RoadConstructionArea = false;
    GO TaskClose;
    GO TaskContinue;
    engine::Ref<PlayerScript> PS;  ///< the scene's walking player, found at start
    bool dummyecxcavator = false, dummyloader = false, dummyroller = false, dummypaver = false,
         dummyroadpainter = false, trolley = false, Drill = false, forkliftbool = false, cementpack = false,
         concretepack = false, palsterpack = false, constructionpacks = false, fullstones = false,
         Fullsand = false, loaderbool = false, containerbool = false, pipesbool = false, craneTo_Load = false;
    GOs dummytruck;
    int excavatorpickdrops = 0;
    GOs Pick, Drop, PickArrows, DropArrows, DropTrigger;
    // When set, finishing an auto-excavator level first calls the manager's useexcvatorctrls.
    bool picksand_fillholes = false;
    GO secondspawnpoint, thirdspawnpoint;
    GO DummyTrollytruck;
    std::string Instruction;
    bool useTimer = false;
    // GamanagerScript::Update subtracts the frame time from this value while its own usetimerGM
    // flag is set. At zero or below the level fails, so a timed level needs a positive start
    // value; 125 is first shown as about 02:05.
    float CarBustedtimer = 0;  ///< seconds left on the countdown
    // Hidden by the manager when a loading bar starts or a task step resumes.
    GO lvlcompltparkslot;
    GO Teleskop_arm1, Teleskop_arm2;
    GO changeCAMforMode1_Lvl1;
    bool stoncountr = false;
    GOs manaualExvtrPick, manaualExvtrDrop;
    GO manaualExvtrfirstArrows, manaualExvtrPickArrows, manaualExvtrDropArrows;
    GOs manaualExvtrDropTrigger;
    GO StonePack1, StonePack2, StonePack3;
    GOs palletdestination, Pallets, pickparrw, droparrw;
    int palletcounter = 0, destinationcounter = 0;
    bool forkup = false, tuorial = false;
    GO loaderfirstArrows, loaderPickArrows, loaderDropArrows, trenchTwo_arrows;
    GOs CamTargetPos;
    engine::Ref<engine::Transform> firstTarget;
    // Assigned in Start; levelload and Opening return at once while it is empty.
    engine::Ref<GamanagerScript> gm;
    // Hidden by the manager's ConstructionLastLevel before the final view is shown.
    GO homeFinal;
    engine::Ref<engine::Behaviour> const_ref;  ///< ConstructionModeDropArrows
    GO Playerthird;
    GO CutScenelevel1;
    GO Level1Start;
    std::vector<engine::Ref<engine::Transform>> RespawnPos;
    GO CameraRoad;
    bool paverdump = false;

    void Start() override;
    void levelload();
    /// The per-mode opening of the level, run last by levelload.
    void Opening();

    // Openings and cut scenes (game/level/openings/levelDataOpenings.cpp).
    void HouseOpening();
    void RoadOpening();
    void LevelCutScene();
    void RoadConstruction();
    void delayCamCon();
    void delayCamRoadCon();
    void TaskActivate();
    void TaskActivateForklift();
    void ThirdpersonTask();
    void InvokeTask();
    void InvokeTaskForklift();
    void thirdPersonOn();
    void customTut();
};

}  // namespace game
