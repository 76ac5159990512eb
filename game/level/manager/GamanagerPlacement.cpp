// The player's vehicle: which template the level's mode and record choose, where it stands
// and which panels come with it.
#include "game/level/GamanagerScript.h"

#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/level/LateBound.h"
#include "game/roam/Level9.h"

namespace game {

using namespace engine;
namespace k = keys;

// ---- placement ------------------------------------------------------------------------------------

namespace {
void SetInstruction(const Ref<Text>& label, const levelData* l) {
    if (l) SetText(label, l->Instruction);
}
}  // namespace

void GamanagerScript::SelectPlayer() {
    levelData* l = ls.get();
    auto bindExcavatorButtons = [this] {
        if (!EMB) EMB = FindLiveByClass("ExcavatoMobileButtons");
        CallIfPresent(EMB.get(), "assignExcController", {}, "excavator buttons");
    };
    const std::optional<Mode> current = mode();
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
        usetimerGM = l && l->useTimer;
        // A course that can run out of time shows the time left, and its goal stays on screen.
        SetActive(Timepanel, usetimerGM);
        SetInstruction(levelinstructionmanual, l);
        return;
    } else if (current == Mode::RoadConstruction) {
        Hide(stonecountPanel);
        bindExcavatorButtons();
        Hide(Timepanel);
        Playermanager();
        return;
    } else {
        panelsByLevel = false;
    }
    if (!panelsByLevel || !l) return;
    if (!l->useTimer) Hide(Timepanel);
    if (!l->stoncountr) Hide(stonecountPanel);
    usetimerGM = l->useTimer;
}

GameObject* GamanagerScript::CreateVehicle(const GO& vehicleTemplate, Vector3 position, Quaternion rotation) {
    GameObject* t = vehicleTemplate.get();
    if (!t) {
        Log().error("GamanagerScript: the vehicle template is not set; no player vehicle");
        return nullptr;
    }
    GameObject* v = Instantiate(t, position, rotation);
    Player = v;
    PlayerRB = v ? v->GetComponent<Rigidbody>() : nullptr;
    if (Truckcontroller* tc = v ? v->GetComponentInChildren<Truckcontroller>(true) : nullptr)
        TruckCtrlScript = tc;
    if (Behaviour* crane = FindInChildrenByClass(v, "MobileCraneController")) CraneScript = crane;
    return v;
}

void GamanagerScript::HideDriveToolPanels() {
    Hide(ExcavatorCtrls);
    Hide(ForkliftCtrls);
    Hide(loaderCtrls);
}

void GamanagerScript::ShowStonePacks(bool onlyWhenSet) {
    levelData* l = ls.get();
    if (!l) return;
    (void)onlyWhenSet;  // a pack the level lacks is a null reference, skipped either way
    const int mb = SystemInfo::systemMemorySize();
    Show(l->StonePack1);
    SetActive(l->StonePack2, mb >= 1537);
    SetActive(l->StonePack3, mb > 2560);
}

void GamanagerScript::Playermanager() {
    if (PlayerPrefs::GetInt(k::RoamVehicle) == 1) {
        PlayerPrefs::SetInt(k::RoamVehicle, 0);
        engine::SetEnabled(thisCam, true);
        Vector3 person = tempLoc;
        if (Level9* roam = Level9::instance.get())
            person = roam->PersonLoc();
        else if (ThirdPersonCharacter* walker = FindObjectOfType<ThirdPersonCharacter>())
            person = walker->transform()->position();
        CreateVehicle(Truck, person + Vector3(2, 2, 0), Quaternion::identity());
        Show(ExitVehicle);
        Show(Camerabtn);
        HideDriveToolPanels();
        return;
    }
    if (PlayerPrefs::GetInt(k::RoamPerson) == 1) {
        PlayerPrefs::SetInt(k::RoamPerson, 0);
        engine::SetEnabled(thisCam, false);
        Hide(ExitVehicle);
        Hide(Camerabtn);
        return;
    }
    levelData* l = ls.get();
    if (!l) return;
    const std::optional<Mode> current = mode();
    const bool CR = l->ControlRequired;
    Transform* spawn = l->spawnPos.get();
    const Vector3 at = spawn ? spawn->position() : Vector3();
    const Quaternion turn = spawn ? spawn->rotation() : Quaternion::identity();
    auto create = [&](const GO& t, bool autoStart) {
        CreateVehicle(t, at, turn);
        if (autoStart) AutoStart();
    };
    Truckcontroller* tc = nullptr;
    auto truck = [&](bool autoStart) {
        create(Truck, autoStart);
        HideDriveToolPanels();
        tc = TruckCtrlScript.get();
        return tc != nullptr;
    };
    auto withPipeHidden = [&](const GO& cargo) {
        Show(cargo);
        Hide(tc->trollypipe);
    };
    auto excavatorPanels = [&](bool showPanel) {
        SetActive(ExcavatorCtrls, showPanel);
        Hide(ForkliftCtrls);
        Hide(loaderCtrls);
    };
    auto forkliftRow = [&](bool autoStart) {
        create(forklift, autoStart);
        Hide(ExcavatorCtrls);
        SetActive(ForkliftCtrls, CR);
        Hide(loaderCtrls);
    };
    auto loaderRow = [&](bool autoStart) {
        create(loader, autoStart);
        Hide(ExcavatorCtrls);
        Hide(ForkliftCtrls);
        SetActive(loaderCtrls, CR);
        Hide(CraneCtrls);
        ShowStonePacks(false);
    };
    auto craneRow = [&](bool showPanel) {
        create(Crane, false);
        HideDriveToolPanels();
        SetActive(CraneCtrls, showPanel);
        if (CR) CraneCameraSetup();
    };
    auto pipesOnly = [&] {
        Hide(tc->trollypipe);
        Show(tc->pipes);
        Hide(tc->Container);
    };
    auto pipesAsE = [&] {
        if (l->containerbool) {
            Show(tc->Container);
            Hide(tc->pipes);
        } else if (l->pipesbool) {
            pipesOnly();
        }
    };
    auto trolleyStones = [&] {
        Hide(tc->stones);
        Show(tc->trolley);
        SetActive(tc->stones, l->fullstones);
    };

    if (current == Mode::AutoExcavator) {
        if (l->Truck == 1) {
            if (!truck(true)) return;
            if (l->dummyecxcavator) {
                withPipeHidden(tc->dummyexcvator);
            } else if (l->craneTo_Load) {
                withPipeHidden(tc->CraneToLoad);
            } else if (l->trolley) {
                Hide(tc->dummyexcvator);
                Hide(tc->CraneToLoad);
                Hide(tc->fullsand);
                Show(tc->trolley);
                SetActive(tc->fullsand, l->Fullsand);
            }
            if (levelselected == 2) Hide(tc->trollypipe);
        } else if (l->Excavator == 1) {
            create(Excavator, true);
            excavatorPanels(CR && !l->dummyecxcavator);
        }
    } else if (current == Mode::ManualExcavator) {
        if (l->Truck == 1) {
            if (!truck(true)) return;
            if (l->dummyecxcavator) {
                Hide(tc->stones);
                Hide(tc->trolley);
                withPipeHidden(tc->dummyexcvator);
            } else if (l->trolley) {
                Hide(tc->dummyexcvator);
                Hide(tc->stones);
                Show(tc->trolley);
                SetActive(tc->stones, l->fullstones);
            }
        } else if (l->ManualExcvtr == 1) {
            create(Excavator, true);
            excavatorPanels(CR && !l->dummyecxcavator);
            ShowStonePacks(false);
        }
    } else if (current == Mode::Forklift) {
        if (l->Truck == 1) {
            if (!truck(true)) return;
            if (l->forkliftbool)
                Show(tc->forklift);
            else if (l->cementpack)
                withPipeHidden(tc->cementpack);
            else if (l->constructionpacks)
                Show(tc->constructionpacks);
            else if (l->concretepack)
                Show(tc->concretepack);
            else if (l->palsterpack)
                Show(tc->plasterpack);
        } else if (l->Forklift == 1) {
            forkliftRow(true);
        }
    } else if (current == Mode::Loader || current == Mode::SteerExcavator || current == Mode::SteerLoader) {
        if (l->Truck == 1) {
            if (!truck(true)) return;
            if (l->trolley) trolleyStones();
        } else if (current == Mode::SteerExcavator && l->ManualExcvtr == 1) {
            create(Excavator, true);
            excavatorPanels(CR && !l->dummyecxcavator);
            ShowStonePacks(false);
        } else if (current != Mode::SteerExcavator && l->loader == 1) {
            loaderRow(true);
        }
    } else if (current == Mode::Crane) {
        if (l->Truck == 1) {
            if (!truck(true)) return;
            Hide(CraneCtrls);
            pipesAsE();
        } else if (l->Crane == 1) {
            craneRow(CR);
        }
    } else if (current == Mode::HouseConstruction) {
        if (l->Truck == 1) {
            if (!truck(false)) return;
            if (l->dummyecxcavator)
                withPipeHidden(tc->dummyexcvator);
            else if (l->dummyloader)
                withPipeHidden(tc->dummyloader);
            else if (l->dummyroller)
                withPipeHidden(tc->dummyroller);
            else if (l->dummypaver)
                withPipeHidden(tc->dummyRoadpaver);
            else if (l->dummyroadpainter)
                withPipeHidden(tc->dummyPainter);
            else if (l->craneTo_Load)
                withPipeHidden(tc->CraneToLoad);
            else if (l->constructionpacks)
                Show(tc->constructionpacks);
            else if (l->trolley) {
                Hide(tc->stones);
                Show(tc->trolley);
                SetActive(tc->fullsand, l->Fullsand);
                SetActive(tc->stones, l->fullstones);
            } else if (l->pipesbool)
                pipesOnly();
        } else if (l->Forklift == 1) {
            forkliftRow(false);
        } else if (l->loader == 1) {
            loaderRow(false);
        } else if (l->ManualExcvtr == 1) {
            create(Excavator, false);
            excavatorPanels(CR && !l->dummyecxcavator);
            ShowStonePacks(false);
        } else if (l->Excavator == 1) {
            create(Excavator, false);
            excavatorPanels(CR && !l->dummyecxcavator);
        } else if (l->Crane == 1) {
            craneRow(CR && levelselected != 6);
        }
    } else if (current == Mode::RoadConstruction) {
        if (l->Truck == 1) {
            if (!truck(false)) return;
            if (l->dummypaver)
                withPipeHidden(tc->dummyRoadpaver);
            else if (l->dummyroller)
                withPipeHidden(tc->dummyroller);
            else if (l->dummyloader)
                withPipeHidden(tc->dummyloader);
            else if (l->dummyecxcavator) {
                withPipeHidden(tc->dummyexcvator);
                if (levelselected == 3) {
                    Hide(tc->Bucket);
                    Show(tc->Drill);
                }
            } else if (l->craneTo_Load)
                withPipeHidden(tc->CraneToLoad);
            else if (l->constructionpacks)
                Show(tc->constructionpacks);
            else if (l->trolley) {
                Hide(tc->stones);
                Show(tc->trolley);
                SetActive(tc->DebrisObj, l->Fullsand);
                SetActive(tc->stones, l->fullstones);
            } else if (l->pipesbool)
                pipesOnly();
            else if (l->dummyroadpainter)
                withPipeHidden(tc->dummyPainter);
        } else if (l->Forklift == 1) {
            forkliftRow(false);
        } else if (l->loader == 1) {
            loaderRow(false);
        } else if (l->ManualExcvtr == 1) {
            create(Excavator, false);
            excavatorPanels(CR);
            ShowStonePacks(false);
        } else if (l->Excavator == 1) {
            create(Excavator, false);
            Hide(ForkliftCtrls);
            Hide(loaderCtrls);
            if (CR && !l->Drill)
                Show(ExcavatorCtrls);
            else if (CR && l->Drill)
                Hide(bucketSlider);
            else
                Hide(ExcavatorCtrls);
        } else if (l->Crane == 1) {
            craneRow(CR);
        } else if (l->Paver == 1 || l->Roller == 1 || l->Painter == 1) {
            create(l->Paver == 1 ? RoadPaver : l->Roller == 1 ? RoadRoller : RoadPainter, false);
            Hide(ExcavatorCtrls);
        }
    } else if (current == Mode::Stunt) {
        create(StuntTruck, true);
        HideDriveToolPanels();
        Hide(Timepanel);
        Hide(stonecountPanel);
        Hide(Vdxcam);
        Show(StuntCam);
    }
}

}  // namespace game
