// The player's vehicle: which template the level's mode and record choose, where it stands
// and which panels come with it.
#include "game/level/GamanagerScript.h"

#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Modes.h"
#include "game/roam/Level9.h"
#include "game/vehicles/crane/MobileCraneController.h"
#include "game/vehicles/excavator/ExcavatoMobileButtons.h"

namespace game {

using namespace engine;
namespace k = keys;

// ---- placement ------------------------------------------------------------------------------------

namespace {
// Without a level record the label keeps the text it has.
void SetInstruction(const Ref<Text>& label, const levelData* l) {
    if (l) SetText(label, l->Instruction);
}
}  // namespace

// Places the vehicle through Playermanager, then settles the text and panels by mode.
// Playermanager runs before Show(Player) because CreateVehicle is what points Player at the new
// vehicle; in the opposite order Show would act on the previous one.
void GamanagerScript::SelectPlayer() {
    levelData* l = ls.get();
    // The search runs only while EMB is empty, so a reference that is already set is reused.
    auto bindExcavatorButtons = [this] {
        if (!EMB) EMB = FindLive<ExcavatoMobileButtons>();
        CallOn(EMB.get(), &ExcavatoMobileButtons::assignExcController, "excavator buttons");
    };
    const std::optional<Mode> current = mode();
    // Stays true for modes whose timer and stone panels follow the level record. Stunt and
    // RoadConstruction return early because they settle those panels themselves.
    bool panelsByLevel = true;
    if (current == Mode::AutoExcavator) {
        Playermanager();
        Show(Player);
        SetInstruction(levelinstructionmanual, l);
        bindExcavatorButtons();
    } else if (current == Mode::ManualExcavator || current == Mode::SteerExcavator) {
        Playermanager();
        Show(Player);
        bindExcavatorButtons();
        SetInstruction(levelinstructionmanual, l);
    } else if (current == Mode::Forklift || current == Mode::Loader || current == Mode::Crane ||
               current == Mode::SteerLoader) {
        Playermanager();
        Show(Player);
        SetInstruction(levelinstructionmanual, l);
    } else if (current == Mode::HouseConstruction) {
        Playermanager();
        SetInstruction(levelinstructionmanual, l);
        bindExcavatorButtons();
    } else if (current == Mode::Stunt) {
        Playermanager();
        bindExcavatorButtons();
        // PlaceStunt, reached through Playermanager, has just hidden Timepanel. This must come
        // after it, or a timed course would start without its clock.
        usetimerGM = l && l->useTimer;
        // A course that can run out of time shows the time left, and its goal stays on screen.
        SetActive(Timepanel, usetimerGM);
        SetInstruction(levelinstructionmanual, l);
        return;
    } else if (current == Mode::RoadConstruction) {
        // Both panels go whatever the level's useTimer and stoncountr say, and usetimerGM keeps
        // its earlier value, since this branch returns before the shared tail.
        Hide(stonecountPanel);
        bindExcavatorButtons();
        Hide(Timepanel);
        Playermanager();
        return;
    } else {
        panelsByLevel = false;
    }
    if (!panelsByLevel || !l) return;
    // This tail only hides. A panel the level wants is left in whatever state it already had.
    if (!l->useTimer) Hide(Timepanel);
    if (!l->stoncountr) Hide(stonecountPanel);
    usetimerGM = l->useTimer;
}

// Makes the player's vehicle from a template and points the manager's references at it. With no
// template it returns null and leaves Player, PlayerRB and the controller references untouched.
GameObject* GamanagerScript::CreateVehicle(const GO& vehicleTemplate, Vector3 position, Quaternion rotation) {
    GameObject* t = vehicleTemplate.get();
    if (!t) {
        Log().error("GamanagerScript: the vehicle template is not set; no player vehicle");
        return nullptr;
    }
    GameObject* v = Instantiate(t, position, rotation);
    Player = v;
    PlayerRB = v ? v->GetComponent<Rigidbody>() : nullptr;
    // The truck and crane references are replaced only when the new vehicle carries such a
    // controller. After an excavator is created, TruckCtrlScript still holds what it held before.
    if (Truckcontroller* tc = v ? v->GetComponentInChildren<Truckcontroller>(true) : nullptr)
        TruckCtrlScript = tc;
    if (MobileCraneController* crane = v ? v->GetComponentInChildren<MobileCraneController>(true) : nullptr)
        CraneScript = crane;
    return v;
}

void GamanagerScript::HideDriveToolPanels() {
    Hide(ExcavatorCtrls);
    Hide(ForkliftCtrls);
    Hide(loaderCtrls);
}

// The first stone pack always; the others by the device's memory. A pack the level lacks is a null
// reference, skipped.
void GamanagerScript::ShowStonePacks() {
    levelData* l = ls.get();
    if (!l) return;
    // Thresholds in megabytes: 1536 gives only the first pack, 2048 gives two, 2560 still gives
    // two because the last test is strict, and 3072 gives all three. SetActive also hides a pack
    // that the device falls short of.
    const int mb = SystemInfo::systemMemorySize();
    Show(l->StonePack1);
    SetActive(l->StonePack2, mb >= 1537);
    SetActive(l->StonePack3, mb > 2560);
}

// A level's vehicle placement: where the vehicle stands, and the steps the modes' placements share.
struct GamanagerScript::Placement {
    // Playermanager builds this on its stack and hands it to one Place method, so the reference
    // and raw pointers need to last only for that call. It checks l for null first, and current
    // before choosing the method.
    GamanagerScript& gm;
    levelData* l;
    std::optional<Mode> current;
    bool CR;  ///< the level's ControlRequired
    Vector3 at;
    Quaternion turn;
    Truckcontroller* tc = nullptr;  ///< the truck's, once truck() placed it

    // The engine start is only scheduled here, through AutoStart. With autoStart false nothing is
    // scheduled, and starting is left to other calls such as VehicleStart.
    void create(const GO& t, bool autoStart) {
        gm.CreateVehicle(t, at, turn);
        if (autoStart) gm.AutoStart();
    }
    // Returns false when no truck controller is known, and callers must then stop, because the
    // cargo helpers below dereference tc unchecked. The tool panels are hidden in either case.
    bool truck(bool autoStart) {
        create(gm.Truck, autoStart);
        gm.HideDriveToolPanels();
        tc = gm.TruckCtrlScript.get();
        return tc != nullptr;
    }
    // Needs tc, so call it only after truck() returned true. The trolley pipe gives way to the
    // given cargo.
    void withPipeHidden(const GO& cargo) {
        Show(cargo);
        Hide(tc->trollypipe);
    }
    // Callers work out showPanel themselves because the modes differ: some also require that
    // dummyecxcavator is off, while the road mode's ManualExcvtr branch looks at ControlRequired
    // alone.
    void excavatorPanels(bool showPanel) {
        SetActive(gm.ExcavatorCtrls, showPanel);
        Hide(gm.ForkliftCtrls);
        Hide(gm.loaderCtrls);
    }
    void forkliftRow(bool autoStart) {
        create(gm.forklift, autoStart);
        Hide(gm.ExcavatorCtrls);
        SetActive(gm.ForkliftCtrls, CR);
        Hide(gm.loaderCtrls);
    }
    // Unlike the forklift row, this also hides the crane controls and brings out the stone packs.
    void loaderRow(bool autoStart) {
        create(gm.loader, autoStart);
        Hide(gm.ExcavatorCtrls);
        Hide(gm.ForkliftCtrls);
        SetActive(gm.loaderCtrls, CR);
        Hide(gm.CraneCtrls);
        gm.ShowStonePacks();
    }
    // The panel and the camera are decided separately: showPanel governs CraneCtrls, while
    // ControlRequired alone governs the camera. The crane must be created first, since
    // CraneCameraSetup talks to the CraneScript that CreateVehicle sets.
    void craneRow(bool showPanel) {
        create(gm.Crane, false);
        gm.HideDriveToolPanels();
        SetActive(gm.CraneCtrls, showPanel);
        if (CR) gm.CraneCameraSetup();
    }
    void pipesOnly() {
        Hide(tc->trollypipe);
        Show(tc->pipes);
        Hide(tc->Container);
    }
    // The container wins when both flags are set, and in that case trollypipe is not touched. With
    // neither flag the truck keeps its template's look.
    void pipesAsE() {
        if (l->containerbool) {
            Show(tc->Container);
            Hide(tc->pipes);
        } else if (l->pipesbool) {
            pipesOnly();
        }
    }
    // The stones end up shown exactly when fullstones is set; the last call decides, whatever
    // state the template had.
    void trolleyStones() {
        Hide(tc->stones);
        Show(tc->trolley);
        SetActive(tc->stones, l->fullstones);
    }
};

// Places the player in one of three ways: a truck beside the walking person, no vehicle at all, or
// the level's own placement. The two roam requests are stored preferences, tested in this order,
// and the first one found set ends the method.
void GamanagerScript::Playermanager() {
    if (PlayerPrefs::GetInt(k::RoamVehicle) == 1) {
        // Clearing the flag makes the request good for one run. Left at 1, it would override the
        // level's placement on each later call.
        PlayerPrefs::SetInt(k::RoamVehicle, 0);
        engine::SetEnabled(thisCam, true);
        // tempLoc is the fallback when neither a Level9 instance nor a walking character is found.
        Vector3 person = tempLoc;
        if (Level9* roam = Level9::instance.get())
            person = roam->PersonLoc();
        else if (ThirdPersonCharacter* walker = FindObjectOfType<ThirdPersonCharacter>())
            person = walker->transform()->position();
        // The offset keeps the truck off the person: someone at (10, 0, 5) gets it at (12, 2, 5).
        CreateVehicle(Truck, person + Vector3(2, 2, 0), Quaternion::identity());
        Show(ExitVehicle);
        Show(Camerabtn);
        HideDriveToolPanels();
        return;
    }
    // Return to walking: no vehicle is created and Player keeps its value. If both flags were set,
    // this one would stay stored for the following call.
    if (PlayerPrefs::GetInt(k::RoamPerson) == 1) {
        PlayerPrefs::SetInt(k::RoamPerson, 0);
        engine::SetEnabled(thisCam, false);
        Hide(ExitVehicle);
        Hide(Camerabtn);
        return;
    }
    levelData* l = ls.get();
    if (!l) return;
    Transform* spawn = l->spawnPos.get();
    // A level without a spawn point puts its vehicle at the origin with no rotation.
    Placement p{*this,
                l,
                mode(),
                l->ControlRequired,
                spawn ? spawn->position() : Vector3(),
                spawn ? spawn->rotation() : Quaternion::identity()};
    if (!p.current) return;
    // Loader and the two steering modes share one method, which tells them apart again through
    // p.current. A mode not listed places nothing.
    switch (*p.current) {
        case Mode::AutoExcavator:
            return PlaceAutoExcavator(p);
        case Mode::ManualExcavator:
            return PlaceManualExcavator(p);
        case Mode::Forklift:
            return PlaceForklift(p);
        case Mode::Loader:
        case Mode::SteerExcavator:
        case Mode::SteerLoader:
            return PlaceLoaderOrSteering(p);
        case Mode::Crane:
            return PlaceCrane(p);
        case Mode::HouseConstruction:
            return PlaceHouse(p);
        case Mode::RoadConstruction:
            return PlaceRoad(p);
        case Mode::Stunt:
            return PlaceStunt(p);
        default:
            return;
    }
}

// The record's Truck flag is tested first, so it wins over Excavator when both are 1; with neither
// set, nothing is placed. The truck's loads are also exclusive, and the first flag set is the one
// shown.
void GamanagerScript::PlaceAutoExcavator(Placement& p) {
    if (p.l->Truck == 1) {
        if (!p.truck(true)) return;
        if (p.l->dummyecxcavator) {
            p.withPipeHidden(p.tc->dummyexcvator);
        } else if (p.l->craneTo_Load) {
            p.withPipeHidden(p.tc->CraneToLoad);
        } else if (p.l->trolley) {
            Hide(p.tc->dummyexcvator);
            Hide(p.tc->CraneToLoad);
            Hide(p.tc->fullsand);
            Show(p.tc->trolley);
            SetActive(p.tc->fullsand, p.l->Fullsand);
        }
        // Level 2 loses the trolley pipe whichever load was chosen above, even when none was.
        if (levelselected == 2) Hide(p.tc->trollypipe);
    } else if (p.l->Excavator == 1) {
        p.create(Excavator, true);
        // With ControlRequired on, the panel still stays hidden if dummyecxcavator is set.
        p.excavatorPanels(p.CR && !p.l->dummyecxcavator);
    }
}

void GamanagerScript::PlaceManualExcavator(Placement& p) {
    if (p.l->Truck == 1) {
        if (!p.truck(true)) return;
        // This load also clears stones and trolley, so that the excavator does not share the truck
        // with them.
        if (p.l->dummyecxcavator) {
            Hide(p.tc->stones);
            Hide(p.tc->trolley);
            p.withPipeHidden(p.tc->dummyexcvator);
        } else if (p.l->trolley) {
            Hide(p.tc->dummyexcvator);
            Hide(p.tc->stones);
            Show(p.tc->trolley);
            SetActive(p.tc->stones, p.l->fullstones);
        }
    } else if (p.l->ManualExcvtr == 1) {
        p.create(Excavator, true);
        p.excavatorPanels(p.CR && !p.l->dummyecxcavator);
        ShowStonePacks();
    }
}

void GamanagerScript::PlaceForklift(Placement& p) {
    if (p.l->Truck == 1) {
        if (!p.truck(true)) return;
        // One cargo at most: with cementpack and concretepack both set, only cementpack appears.
        // It is also the only one here that hides the trolley pipe.
        if (p.l->forkliftbool)
            Show(p.tc->forklift);
        else if (p.l->cementpack)
            p.withPipeHidden(p.tc->cementpack);
        else if (p.l->constructionpacks)
            Show(p.tc->constructionpacks);
        else if (p.l->concretepack)
            Show(p.tc->concretepack);
        else if (p.l->palsterpack)
            Show(p.tc->plasterpack);
    } else if (p.l->Forklift == 1) {
        p.forkliftRow(true);
    }
}

void GamanagerScript::PlaceLoaderOrSteering(Placement& p) {
    if (p.l->Truck == 1) {
        if (!p.truck(true)) return;
        if (p.l->trolley) p.trolleyStones();
    } else if (p.current == Mode::SteerExcavator && p.l->ManualExcvtr == 1) {
        p.create(Excavator, true);
        p.excavatorPanels(p.CR && !p.l->dummyecxcavator);
        ShowStonePacks();
    } else if (p.current != Mode::SteerExcavator && p.l->loader == 1) {
        p.loaderRow(true);
    }
}

void GamanagerScript::PlaceCrane(Placement& p) {
    if (p.l->Truck == 1) {
        if (!p.truck(true)) return;
        Hide(CraneCtrls);
        p.pipesAsE();
    } else if (p.l->Crane == 1) {
        p.craneRow(p.CR);
    }
}

// Walks the record's vehicle flags in a set order, and the first one equal to 1 decides. No branch
// schedules an automatic engine start.
void GamanagerScript::PlaceHouse(Placement& p) {
    if (p.l->Truck == 1) {
        if (!p.truck(false)) return;
        if (p.l->dummyecxcavator)
            p.withPipeHidden(p.tc->dummyexcvator);
        else if (p.l->dummyloader)
            p.withPipeHidden(p.tc->dummyloader);
        else if (p.l->dummyroller)
            p.withPipeHidden(p.tc->dummyroller);
        else if (p.l->dummypaver)
            p.withPipeHidden(p.tc->dummyRoadpaver);
        else if (p.l->dummyroadpainter)
            p.withPipeHidden(p.tc->dummyPainter);
        else if (p.l->craneTo_Load)
            p.withPipeHidden(p.tc->CraneToLoad);
        else if (p.l->constructionpacks)
            Show(p.tc->constructionpacks);
        else if (p.l->trolley) {
            Hide(p.tc->stones);
            Show(p.tc->trolley);
            SetActive(p.tc->fullsand, p.l->Fullsand);
            SetActive(p.tc->stones, p.l->fullstones);
        } else if (p.l->pipesbool)
            p.pipesOnly();
    } else if (p.l->Forklift == 1) {
        p.forkliftRow(false);
    } else if (p.l->loader == 1) {
        p.loaderRow(false);
    } else if (p.l->ManualExcvtr == 1) {
        p.create(Excavator, false);
        p.excavatorPanels(p.CR && !p.l->dummyecxcavator);
        ShowStonePacks();
    } else if (p.l->Excavator == 1) {
        p.create(Excavator, false);
        p.excavatorPanels(p.CR && !p.l->dummyecxcavator);
    } else if (p.l->Crane == 1) {
        // On level 6 the crane panel stays hidden, yet the crane camera is still set up when
        // ControlRequired is on.
        p.craneRow(p.CR && levelselected != 6);
    }
}

// Same scheme as PlaceHouse, but the load order differs. A record with dummypaver and
// dummyecxcavator both set shows the paver here and the excavator there.
void GamanagerScript::PlaceRoad(Placement& p) {
    if (p.l->Truck == 1) {
        if (!p.truck(false)) return;
        if (p.l->dummypaver)
            p.withPipeHidden(p.tc->dummyRoadpaver);
        else if (p.l->dummyroller)
            p.withPipeHidden(p.tc->dummyroller);
        else if (p.l->dummyloader)
            p.withPipeHidden(p.tc->dummyloader);
        else if (p.l->dummyecxcavator) {
            p.withPipeHidden(p.tc->dummyexcvator);
            // On level 3 the carried excavator wears the drill in place of the bucket.
            if (levelselected == 3) {
                Hide(p.tc->Bucket);
                Show(p.tc->Drill);
            }
        } else if (p.l->craneTo_Load)
            p.withPipeHidden(p.tc->CraneToLoad);
        else if (p.l->constructionpacks)
            Show(p.tc->constructionpacks);
        else if (p.l->trolley) {
            Hide(p.tc->stones);
            Show(p.tc->trolley);
            // Fullsand governs DebrisObj here, whereas in PlaceHouse it governs the truck's
            // fullsand.
            SetActive(p.tc->DebrisObj, p.l->Fullsand);
            SetActive(p.tc->stones, p.l->fullstones);
        } else if (p.l->pipesbool)
            p.pipesOnly();
        else if (p.l->dummyroadpainter)
            p.withPipeHidden(p.tc->dummyPainter);
    } else if (p.l->Forklift == 1) {
        p.forkliftRow(false);
    } else if (p.l->loader == 1) {
        p.loaderRow(false);
    } else if (p.l->ManualExcvtr == 1) {
        p.create(Excavator, false);
        p.excavatorPanels(p.CR);
        ShowStonePacks();
    } else if (p.l->Excavator == 1) {
        p.create(Excavator, false);
        Hide(ForkliftCtrls);
        Hide(loaderCtrls);
        // Three outcomes: a bucket excavator with controls shows the panel, a drill one hides only
        // the bucket slider and leaves the panel as it was, and one without controls hides the
        // panel.
        if (p.CR && !p.l->Drill)
            Show(ExcavatorCtrls);
        else if (p.CR && p.l->Drill)
            Hide(bucketSlider);
        else
            Hide(ExcavatorCtrls);
    } else if (p.l->Crane == 1) {
        p.craneRow(p.CR);
    } else if (p.l->Paver == 1 || p.l->Roller == 1 || p.l->Painter == 1) {
        // Paver goes before roller, and roller before painter. With Paver 0 and Roller 1 the
        // template is RoadRoller, whatever Painter says.
        p.create(p.l->Paver == 1 ? RoadPaver : p.l->Roller == 1 ? RoadRoller : RoadPainter, false);
        Hide(ExcavatorCtrls);
    }
}

// Ignores the record's vehicle flags, so each stunt level gets the same truck. SelectPlayer sets
// Timepanel again afterwards for timed courses.
void GamanagerScript::PlaceStunt(Placement& p) {
    p.create(StuntTruck, true);
    HideDriveToolPanels();
    Hide(Timepanel);
    Hide(stonecountPanel);
    Hide(Vdxcam);
    Show(StuntCam);
}

}  // namespace game
