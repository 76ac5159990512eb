// Free roam: the mode entrances, the mission offers and getting in and out of the vehicle.
#include "game/level/GamanagerScript.h"

#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Modes.h"
#include "game/core/Scenes.h"
#include "game/roam/Level9.h"

namespace game {

using namespace engine;
namespace k = keys;

// Writes 1 to the matching entry and 0 to all others, so an earlier choice can't remain set beside
// the new one. A key that belongs to no listed mode clears them all. The menu scene loads after
// the keys are written.
void GamanagerScript::WriteFreeRoamEntry(std::string_view key) {
    for (Mode m : FreeRoamEntryOrder()) {
        const std::string_view entry = ModeOf(m).freeRoamEntryKey;
        PlayerPrefs::SetInt(entry, entry == key ? 1 : 0);
    }
    SceneManager::LoadScene(scenes::kMainMenu);
}

// This button and the ones after it differ just in the key they pass, which has to be the
// freeRoamEntryKey of a mode in FreeRoamEntryOrder.
void GamanagerScript::ForkLiftButton() {
    WriteFreeRoamEntry(k::ForkliftModeSt);
}
void GamanagerScript::AutoExcButton() {
    WriteFreeRoamEntry(k::AutoExcavatorModeSt);
}
void GamanagerScript::ManualExcButton() {
    WriteFreeRoamEntry(k::ExcavatorModeSt);
}
void GamanagerScript::CraneButton() {
    WriteFreeRoamEntry(k::CraneModeSt);
}
void GamanagerScript::LoaderButton() {
    WriteFreeRoamEntry(k::LoaderModeSt);
}
void GamanagerScript::RoadButton() {
    WriteFreeRoamEntry(k::RoadConstructionModeSt);
}
void GamanagerScript::HouseButton() {
    WriteFreeRoamEntry(k::HouseConstructionModeSt);
}
void GamanagerScript::StuntButton() {
    WriteFreeRoamEntry(k::StuntModeSt);
}

// Mission launch buttons of the free-roam offer panels: the pending "Mission" picks the first
// level of the run; the menu launches it.
void GamanagerScript::LaunchMission(int modeIndex) {
    // The cast is unchecked, so callers must pass the integer value of a real Mode.
    const Mode mode = static_cast<Mode>(modeIndex);
    Show(LoadingScrn);
    PlayerPrefs::SetInt(ModeOf(mode).selectionFlag, 1);
    // The first table entry of this mode becomes the fallback mission; with no entry it stays
    // empty.
    std::string_view first;
    for (const MissionInfo& m : Missions())
        if (m.mode == mode) {
            first = m.id;
            break;
        }
    // The fallback applies when no mission is saved. A saved mission of another mode fails the
    // check below and leaves MissionNum unchanged.
    const std::string mission = PlayerPrefs::GetString(k::Mission, first);
    if (const MissionInfo* m = FindMission(mission); m && m->mode == mode)
        PlayerPrefs::SetInt(k::MissionNum, m->levelLaunched);
    // The loading screen shown above stays up for these two seconds before the menu scene replaces
    // this one.
    StartCoroutine(LoadMenuAfter(2));
}

Coroutine GamanagerScript::LoadMenuAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    SceneManager::LoadScene(scenes::kMainMenu);
}

void GamanagerScript::LoaderMission() {
    LaunchMission(static_cast<int>(Mode::Loader));
}
void GamanagerScript::ForkLiftMission() {
    LaunchMission(static_cast<int>(Mode::Forklift));
}
void GamanagerScript::AutoExcMission() {
    LaunchMission(static_cast<int>(Mode::AutoExcavator));
}
void GamanagerScript::ManualExcMission() {
    LaunchMission(static_cast<int>(Mode::ManualExcavator));
}
void GamanagerScript::CraneMission() {
    LaunchMission(static_cast<int>(Mode::Crane));
}

// Declining an offer sets the mission to FreeRoam, the value that makes Nextbuttonfunction skip
// its mission check. All offer panels are hidden because the method does not know which one was
// open.
void GamanagerScript::Back() {
    PlayerPrefs::SetString(k::Mission, k::FreeRoam);
    for (const GO& offer : {ForkLiftMissionEnterMenu, AutoExcMissionEnterMenu, ManualExcMissionEnterMenu,
                            LoaderMissionEnterMenu, CraneMissionEnterMenu, RoadConstructionModeEnterMenu,
                            HouseConstuctionModeEnterMenu, StuntModeEnterMenu})
        Hide(offer);
    for (const GO& locked : LockedMenu) Hide(locked);
}

// The two roam keys are written as a pair, vehicle 1 and person 0, before the switch is made.
void GamanagerScript::EnterVehicleListner() {
    if (PlayerPrefs::GetInt(k::FirstTimePlaying) == 0) PlayerPrefs::SetInt(k::FirstTimePlaying, 1);
    PlayerPrefs::SetInt(k::RoamVehicle, 1);
    PlayerPrefs::SetInt(k::RoamPerson, 0);
    // The person leaves the enter zone by vanishing; the button must not outlive it.
    Hide(EnterVehicleButton);
    // Without a live roam level there is nothing to switch in place, so the menu scene is loaded
    // instead.
    if (Level9* roam = Level9::instance.get())
        roam->SwitchToVehicle();
    else
        SceneManager::LoadScene(scenes::kMainMenu);
}

void GamanagerScript::ExitVehicleListner() {
    PlayerPrefs::SetInt(k::RoamPerson, 1);
    // The position is read before the vehicle is destroyed because the person is placed there
    // afterwards. Without a Player, tempLoc keeps its previous value.
    if (Player) {
        tempLoc = Player->transform()->position();
        Destroy(Player.get());
    }
    if (Level9* roam = Level9::instance.get()) roam->SwitchToPerson(tempLoc);
}

}  // namespace game
