// Level start: the environment, the level marker, the input style and the hole layout.
#include "game/level/GamanagerScript.h"

#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Modes.h"
#include "game/core/Scenes.h"
#include "game/level/manager/ManagerParts.h"
#include "game/vehicles/digging/holesobjmanger.h"

namespace game {

using namespace engine;
namespace k = keys;
using manager::SetInteractable;

// Timeline from the start: 0.5 s shows the first hint, 3.5 s adds the reverse and forward hint,
// and 6.5 s hides that second one. The preference is cleared last, so a run cut short leaves it as
// it was.
Coroutine GamanagerScript::InstructionForSteerModes() {
    co_await WaitForSeconds(0.5f);
    Show(HandTut);
    Hide(ExcavatorCtrls);
    co_await WaitForSeconds(3);
    Show(HandTutforReverseFrwrd);
    co_await WaitForSeconds(3);
    Hide(HandTutforReverseFrwrd);
    PlayerPrefs::SetInt(k::FirstLevelOfSteerModes, 0);
}

// Loads the scenery scenes the level record asks for and sets the terrain for the mode's
// environment. The Road case depends on levelselected, so that must be set beforehand.
void GamanagerScript::setenvironment() {
    auto add = [](bool wanted, std::string_view scene) {
        // Additive loading keeps the current scene, and this manager with it, alongside the new
        // area.
        if (wanted) SceneManager::LoadScene(scene, LoadSceneMode::Additive);
    };
    const ModeInfo* info = modeInfo();
    if (!info) return;
    levelData* l = ls.get();
    switch (info->environment) {
        case Environment::Yard:
            if (l) {
                add(l->ExvtrArea, "ExcavatorArea");
                add(l->loadingArea, "loadingArea");
                add(l->truckArea, "truckparkingArea");
                add(l->CraneArea, scenes::CraneArea);
                add(l->forkliftArea, scenes::forkliftArea);
                add(l->TrafficObject, scenes::Traficlight_fences);
            }
            // The terrain is switched even when there is no level record; only the area scenes
            // depend on one.
            Hide(planeterrain);
            Show(outerterrain);
            break;
        case Environment::House:
            if (l) {
                add(l->ExvtrArea, "ExcavatorArea");
                add(l->loadingArea, "loadingArea");
                add(l->truckArea, "truckparkingArea");
                add(l->forkliftArea, scenes::forkliftArea);
                add(l->TrafficObject, scenes::Traficlight_fences);
                add(l->NewConstructionArea, scenes::NewConstructionModeAREA);
            }
            Show(planeterrain);
            Hide(outerterrain);
            break;
        case Environment::StuntTrack:
            for (const GO& g : Environment) Hide(g);
            Hide(planeterrain);
            Hide(outerterrain);
            SetInteractable(Camerabtn, false);
            Show(RestartVehicle);
            break;
        case Environment::Road:
            if (l) add(l->RoadConstructionArea, scenes::RoadConstructionMode);
            if (levelselected == 2 || levelselected == 4 || levelselected == 5 || levelselected == 9 ||
                levelselected == 11 || levelselected == 13) {
                // An index past the end yields an empty reference, so a shorter Environment list
                // does not cause an out-of-range read. Entry 2 is deliberately absent from the
                // calls below and keeps its state.
                auto item = [&](size_t i) { return i < Environment.size() ? Environment[i] : GO(); };
                Show(item(0));
                Hide(item(1));
                Hide(item(3));
                Hide(item(4));
            }
            Show(planeterrain);
            Hide(outerterrain);
            break;
        case Environment::FreeRoamWorld:
            // The roaming world is loaded unconditionally, with no flag from the level record.
            add(true, scenes::mode9);
            engine::SetEnabled(thisCam, false);
            Hide(VdxCtrls);
            Hide(ExcavatorCtrls);
            Hide(stonecountPanel);
            Hide(Timepanel);
            Hide(Camerabtn);
            for (const GO& g : obj) Hide(g);
            Show(map);
            break;
        case Environment::OwnScene:
            break;
    }
}

// Reads the chosen level from the mode's own preference key into levelselected, then shows that
// level's marker alone. A mode without a marker list returns early and leaves levelselected
// unchanged.
void GamanagerScript::Levelstrue() {
    const std::optional<Mode> m = mode();
    Markers GamanagerScript::*list = m ? FieldsOf(*m).markers : nullptr;
    if (!list) return;
    const ModeInfo& info = ModeOf(*m);
    levelselected = PlayerPrefs::GetInt(info.levelStartKey);
    Markers& markers = this->*list;
    // Hiding all markers first ensures that at most one is visible afterwards, and none when the
    // level is out of range.
    for (const auto& m : markers) Hide(m);
    // The negative test must precede the cast, which would turn -1 into a huge unsigned index. For
    // the log, a list of 11 entries is reported as levels 1 to 10.
    if (levelselected >= 0 && static_cast<size_t>(levelselected) < markers.size() && markers[levelselected]) {
        Show(markers[levelselected]);
    } else {
        Log().error("GamanagerScript: {} level {} has no level marker (the {} list holds levels 1 to {})",
                    info.name, levelselected, info.name, markers.empty() ? 0 : markers.size() - 1);
    }
}

// Applies the style SetControlStyle saved: 2 is tilt, 1 the steering wheel, and 0 or an unexpected
// value such as 7 gives touch buttons. The pointers use the same split, so exactly one is switched
// on.
void GamanagerScript::checkcontrols() {
    const int c = PlayerPrefs::GetInt(k::setcontrols);
    if (c == 2)
        VehicleController::SetInputMode(VehicleInputMode::Tilt);
    else if (c == 1)
        VehicleController::SetInputMode(VehicleInputMode::SteeringWheel);
    else
        VehicleController::SetInputMode(VehicleInputMode::TouchButtons);
    SetActive(tiltpntr, c == 2);
    SetActive(steerpntr, c == 1);
    SetActive(arrowpntr, c != 1 && c != 2);
}

// The layout depends on mode and level, so levelselected must already be right. A missing or empty
// layout returns early and leaves holeLayoutChosen as it was.
void GamanagerScript::holesSet() {
    const ModeInfo* info = modeInfo();
    const std::string_view layout = info ? HoleLayoutOf(*info, levelselected) : std::string_view();
    if (layout.empty()) return;
    holeLayoutChosen = std::string(layout);
    if (!holesmanagerScript) holesmanagerScript = FindLive<holesobjmanger>();
    // The layout is the mode table's data: the hole manager's method of that name.
    CallIfPresent(holesmanagerScript.get(), layout, {}, "holesSet");
}

// Picks the camera button. In Crane or HouseConstruction, Crane 1 without Truck gives the crane
// button, Crane and Truck both 1 give the ordinary one, and neither leaves both buttons alone.
// Other modes, or no level record, give the ordinary button.
void GamanagerScript::assighcranebtn() {
    levelData* l = ls.get();
    if ((Is(Mode::Crane) || Is(Mode::HouseConstruction)) && l) {
        if (l->Crane == 1 && l->Truck != 1) {
            Show(CraneCamBtn);
            Hide(vdxCamBtn);
            return;
        }
        if (l->Truck != 1 && l->Crane != 1) return;
    }
    Show(vdxCamBtn);
    Hide(CraneCamBtn);
}

}  // namespace game
