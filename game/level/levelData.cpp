/*
 * Links a level's configuration object to the level manager when its scene starts, then picks the
 * opening that suits the mode. Start stores a reference on each side, gm here and ls in the
 * manager, and schedules levelload, which passes this object to GamanagerScript::StartLevel.
 * Opening reads the manager through gm, so it does nothing until Start has found one. House and
 * road levels go to openings of their own; for the other modes handled here, just level 1 gets
 * something extra.
 */
#include "game/level/levelData.h"

#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/level/GamanagerScript.h"
#include "game/roam/PlayerScript.h"

namespace game {

using namespace engine;
namespace k = keys;

// The entries follow the declaration order of the header, and Start is the one declared method
// without an entry. A member that is renamed or removed in the header has to change here as well.
CSIM_REFLECT(levelData) {
    CSIM_FIELD(spawnPos);
    CSIM_FIELD(finishEffect);
    CSIM_FIELD(Truck);
    CSIM_FIELD(Excavator);
    CSIM_FIELD(ManualExcvtr);
    CSIM_FIELD(Forklift);
    CSIM_FIELD(loader);
    CSIM_FIELD(Crane);
    CSIM_FIELD(thirdperson);
    CSIM_FIELD(Paver);
    CSIM_FIELD(Roller);
    CSIM_FIELD(Painter);
    CSIM_FIELD(ControlRequired);
    CSIM_FIELD(camsideangle);
    CSIM_FIELD(Rain);
    CSIM_FIELD(ExvtrArea);
    CSIM_FIELD(loadingArea);
    CSIM_FIELD(truckArea);
    CSIM_FIELD(CraneArea);
    CSIM_FIELD(forkliftArea);
    CSIM_FIELD(TrafficObject);
    CSIM_FIELD(NewConstructionArea);
    CSIM_FIELD(RoadConstructionArea);
    CSIM_FIELD(TaskClose);
    CSIM_FIELD(TaskContinue);
    CSIM_FIELD(PS);
    CSIM_FIELD(dummyecxcavator);
    CSIM_FIELD(dummyloader);
    CSIM_FIELD(dummyroller);
    CSIM_FIELD(dummypaver);
    CSIM_FIELD(dummyroadpainter);
    CSIM_FIELD(trolley);
    CSIM_FIELD(Drill);
    CSIM_FIELD(forkliftbool);
    CSIM_FIELD(cementpack);
    CSIM_FIELD(concretepack);
    CSIM_FIELD(palsterpack);
    CSIM_FIELD(constructionpacks);
    CSIM_FIELD(fullstones);
    CSIM_FIELD(Fullsand);
    CSIM_FIELD(loaderbool);
    CSIM_FIELD(containerbool);
    CSIM_FIELD(pipesbool);
    CSIM_FIELD(craneTo_Load);
    CSIM_FIELD(dummytruck);
    CSIM_FIELD(excavatorpickdrops);
    CSIM_FIELD(Pick);
    CSIM_FIELD(Drop);
    CSIM_FIELD(PickArrows);
    CSIM_FIELD(DropArrows);
    CSIM_FIELD(DropTrigger);
    CSIM_FIELD(picksand_fillholes);
    CSIM_FIELD(secondspawnpoint);
    CSIM_FIELD(thirdspawnpoint);
    CSIM_FIELD(DummyTrollytruck);
    CSIM_FIELD(Instruction);
    CSIM_FIELD(useTimer);
    CSIM_FIELD(CarBustedtimer);
    CSIM_FIELD(lvlcompltparkslot);
    CSIM_FIELD(Teleskop_arm1);
    CSIM_FIELD(Teleskop_arm2);
    CSIM_FIELD(changeCAMforMode1_Lvl1);
    CSIM_FIELD(stoncountr);
    CSIM_FIELD(manaualExvtrPick);
    CSIM_FIELD(manaualExvtrDrop);
    CSIM_FIELD(manaualExvtrfirstArrows);
    CSIM_FIELD(manaualExvtrPickArrows);
    CSIM_FIELD(manaualExvtrDropArrows);
    CSIM_FIELD(manaualExvtrDropTrigger);
    CSIM_FIELD(StonePack1);
    CSIM_FIELD(StonePack2);
    CSIM_FIELD(StonePack3);
    CSIM_FIELD(palletdestination);
    CSIM_FIELD(Pallets);
    CSIM_FIELD(pickparrw);
    CSIM_FIELD(droparrw);
    CSIM_FIELD(palletcounter);
    CSIM_FIELD(destinationcounter);
    CSIM_FIELD(forkup);
    CSIM_FIELD(tuorial);
    CSIM_FIELD(loaderfirstArrows);
    CSIM_FIELD(loaderPickArrows);
    CSIM_FIELD(loaderDropArrows);
    CSIM_FIELD(trenchTwo_arrows);
    CSIM_FIELD(CamTargetPos);
    CSIM_FIELD(firstTarget);
    CSIM_FIELD(gm);
    CSIM_FIELD(homeFinal);
    CSIM_FIELD(const_ref);
    CSIM_FIELD(Playerthird);
    CSIM_FIELD(CutScenelevel1);
    CSIM_FIELD(Level1Start);
    CSIM_FIELD(RespawnPos);
    CSIM_FIELD(CameraRoad);
    CSIM_FIELD(paverdump);
    CSIM_METHOD(levelload);
    CSIM_METHOD(Opening);
    CSIM_METHOD(HouseOpening);
    CSIM_METHOD(RoadOpening);
    CSIM_METHOD(LevelCutScene);
    CSIM_METHOD(RoadConstruction);
    CSIM_METHOD(delayCamCon);
    CSIM_METHOD(delayCamRoadCon);
    CSIM_METHOD(TaskActivate);
    CSIM_METHOD(TaskActivateForklift);
    CSIM_METHOD(ThirdpersonTask);
    CSIM_METHOD(InvokeTask);
    CSIM_METHOD(InvokeTaskForklift);
    CSIM_METHOD(thirdPersonOn);
    CSIM_METHOD(customTut);
}

// The manager's static instance is tried first and a scene search is the fallback. With neither,
// gm is not assigned and no load is scheduled.
void levelData::Start() {
    GamanagerScript* manager = GamanagerScript::instance.get();
    if (!manager) manager = FindObjectOfType<GamanagerScript>();
    PS = FindLive<PlayerScript>();
    if (manager) {
        gm = manager;
        // Both links are set before the load is scheduled. The manager's countdown, task steps and
        // completion code all reach the level through ls.
        manager->ls = this;
        // The load goes through Invoke even with a zero delay. A direct call here would run
        // StartLevel before the TrafficObject adjustment at the end of this method.
        Invoke(&levelData::levelload, 0);
    } else {
        Log().error("levelData: no GamanagerScript is loaded; the level '{}' is not set up",
                    gameObject()->name());
    }
    // Traffic lights and fences only on the two highest device classes.
    if (PlayerPrefs::GetInt(k::QuailitySetting) <= 3) TrafficObject = false;
}

// Without a manager this is a no-op; Start has already logged that case.
void levelData::levelload() {
    if (GamanagerScript* m = gm.get()) m->StartLevel(*this);
}

// The tests run from special to general: house flag, road mode, then level 1 of the remaining
// modes. The first match ends the method, so at most one opening plays.
void levelData::Opening() {
    GamanagerScript* m = gm.get();
    if (!m) return;
    // The cut-scene openings of house and road levels (game/level/openings/).
    if (PlayerPrefs::GetInt(k::ConstrcutionLevels) == 1) {
        // The saved flag decides this branch, not the manager's current mode, so it wins even if
        // road mode is selected too.
        HouseOpening();
        return;
    }
    if (IsModeSelected(Mode::RoadConstruction)) {
        RoadOpening();
        return;
    }
    // From level 2 on, the modes below have no opening.
    if (m->levelselected != 1) return;
    if (m->Is(Mode::AutoExcavator) || m->Is(Mode::Loader) || m->Is(Mode::Crane)) {
        Show(m->SkipTut);
    } else if (m->Is(Mode::Forklift)) {
        // The forklift variant moves SkipTut before showing it, so it never appears at its old
        // place. The offset is relative to this object: a level at (10, 0, 5) puts it at (135,
        // 791, 5).
        if (GameObject* skip = m->SkipTut.get())
            skip->transform()->SetPosition(transform()->position() + Vector3(125, 791, 0));
        Show(m->SkipTut);
    }
}

}  // namespace game
