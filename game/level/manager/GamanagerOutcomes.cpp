// Level outcomes: complete and fail, progress and their events, and the scene changes after.
#include "game/level/GamanagerScript.h"

#include "game/ads/ShowReviewManager.h"
#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Modes.h"
#include "game/core/Scenes.h"

namespace game {

using namespace engine;
namespace k = keys;

// Pays the reward, brings up the loading cover and leaves the results to CompleteLoading one
// second later.
void GamanagerScript::complete_call() {
    // A finished level is not timed any more: the countdown must not fail it afterwards.
    usetimerGM = false;
    // Every call adds 200, replays included: 350 coins become 550. It must therefore run once per
    // finished level.
    PlayerPrefs::SetInt(k::totalcoins, PlayerPrefs::GetInt(k::totalcoins) + 200);
    levelData* l = ls.get();
    if (Is(Mode::AutoExcavator)) {
        if (l && l->picksand_fillholes)
            useexcvatorctrls();
        else
            StartLoadingBar();
    }
    // Stunt mode gets the cover and the progress bar but not the rest of StartLoadingBar: its body
    // is not made kinematic and the parking slot is not hidden.
    if (!Is(Mode::Stunt)) {
        StartLoadingBar();
    } else {
        Show(LoadingObj);
        StartLoading = true;
    }
    // From 0 the bar needs about 0.8 seconds to reach 98, so the one-second delay lets it fill
    // before the panel appears.
    Invoke(&GamanagerScript::CompleteLoading, 1);
}

// Without mode info the review card, progress and events are skipped, but the banners and the
// panel still come.
void GamanagerScript::CompleteLoading() {
    const int lvl = levelselected;
    const ModeInfo* info = modeInfo();
    // The card is asked for after levels 4, 8, 12 and 16, and just in modes that enable it.
    if (info && info->reviewCard && (lvl == 4 || lvl == 8 || lvl == 12 || lvl == 16)) {
        if (!RM) RM = FindLive<ShowReviewManager>();
        CallOn(RM.get(), &ShowReviewManager::showReviewCard, "review");
    }
    if (info) {
        const ModeEvents& e = info->events;
        ApplyProgressRule(info->levelsPlayedKey, lvl);
        if (!e.firstClearMarker.empty()) {
            const std::string marker = LevelEvent(e.firstClearMarker, lvl);
            // The marker is kept per level, so the first-clear event is sent once. It records the
            // first clear, not a clear at the first try: earlier failures don't prevent it. The
            // marker is written even when the mode has no event name for it.
            if (PlayerPrefs::GetInt(marker) == 0) {
                if (!e.firstClear.empty())
                    Analytics::LogEvent(LevelEvent(e.firstClear, lvl, "clear_1stAttempt"));
                PlayerPrefs::SetInt(marker, 1);
            }
        }
        if (!e.completed.empty()) Analytics::LogEvent(LevelEvent(e.completed, lvl));
    }
    ShowBothbanners();
    Show(Completepanel);
    // Ends the bed rotation that unloadtruck started.
    rotatstart = false;
}

void GamanagerScript::Failed_call() {
    // The first failure ends the countdown, so the panel, the event and the frozen time come once.
    usetimerGM = false;
    ShowBothbanners();
    Show(Failedpanel);
    // A mode without a fail event name still fails normally; just the log entry is left out.
    if (const ModeInfo* info = modeInfo(); info && !info->events.fail.empty())
        Analytics::LogEvent(LevelEvent(info->events.fail, levelselected, "_FAIL"));
    Time::SetTimeScale(0);
}

void GamanagerScript::LoadingScreenAndLoad(int buildIndex) {
    // Whatever froze time (pause, failure), the next scene starts at normal speed.
    Time::SetTimeScale(1);
    Show(LoadingScrn);
    SceneManager::LoadScene(buildIndex);
}

// Time is restored here and not left to LoadingScreenAndLoad, because the advert break waits one
// second before that method is reached. Next, Menu and FreeRoamFunction do the same.
void GamanagerScript::ReStart() {
    Time::SetTimeScale(1);
    HideBothbanners();
    ShowInterstitial(2);
}

// Reloading the active scene with the saved keys unchanged starts the same level again.
void GamanagerScript::Restartfunction() {
    buttonsound();
    LoadingScreenAndLoad(SceneManager::GetActiveScene().buildIndex);
}

void GamanagerScript::Next() {
    Time::SetTimeScale(1);
    HideBothbanners();
    buttonsound();
    ShowInterstitial(3);
}

void GamanagerScript::Menu() {
    Time::SetTimeScale(1);
    HideBothbanners();
    ShowInterstitial(1);
}

void GamanagerScript::FinishTheGotoMenuFunction() {
    buttonsound();
    LoadingScreenAndLoad(scenes::kMainMenu);
}

void GamanagerScript::FreeRoamFunction() {
    Time::SetTimeScale(1);
    HideBothbanners();
    ShowInterstitial(4);
}

// Clears the selection flags of the other modes sharing the scene before setting the free-roam
// keys; otherwise an earlier mode would remain selected beside free roam.
void GamanagerScript::GoBackToRoam() {
    Show(LoadingScrn);
    PlayerPrefs::SetInt(k::excvatorlevelstart, 0);
    for (Mode m : SharedSceneModes())
        if (m != Mode::FreeRoam) PlayerPrefs::SetInt(ModeOf(m).selectionFlag, 0);
    PlayerPrefs::SetInt(k::FreeRoamMode, 1);
    PlayerPrefs::SetInt(k::FreeRoamModeBack, 2);
    LoadingScreenAndLoad(scenes::kGameplay);
}

void GamanagerScript::LevelSelectFunction() {
    HideBothbanners();
    PlayerPrefs::SetInt(k::LevelSelection, 1);
    LoadingScreenAndLoad(scenes::kMainMenu);
}

void GamanagerScript::CustomizationPanelFunc() {
    PlayerPrefs::SetInt(k::CustomizationtutPanel, 1);
    LoadingScreenAndLoad(scenes::kMainMenu);
}

void GamanagerScript::ConstructionTutExcavator() {
    Time::SetTimeScale(1);
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
}

void GamanagerScript::ReStartNew() {
    // Loader level 8's own restart button restarts that level like every other restart: swapping
    // level scenes in place left the old level loaded under a loading cover nothing lifted.
    ReStart();
}

// Tries three destinations in order: back to free roam when a mission target is reached, the next
// level if there is one, and otherwise the menu.
void GamanagerScript::Nextbuttonfunction() {
    Show(LoadingScrn);
    const std::string mission = PlayerPrefs::GetString(k::Mission);
    if (mission != k::FreeRoam && !mission.empty())
        if (const MissionInfo* m = FindMission(mission); m && IsMissionTargetReached(*m)) {
            // Two records are kept: a general flag that a mission was completed and one for this
            // mission, found by its doneIndex. FreeRoamFunction then passes through the advert
            // hand-off with code 4.
            PlayerPrefs::SetInt(k::MissionCompleted, 1);
            PlayerPrefs::SetInt(k::MissionDone(m->doneIndex), 1);
            FreeRoamFunction();
            return;
        }
    if (const Markers* markers = ActiveMarkers();
        markers && levelselected < static_cast<int>(markers->size()) - 1) {
        // With 17 markers, level 15 advances to 16 and level 16 goes to the menu. The size is cast
        // to int before 1 is subtracted, so an empty list gives -1 instead of wrapping. A mode
        // with active markers must also have a ModeInfo, which is dereferenced directly.
        const ModeInfo& info = *modeInfo();
        // The next level is saved before the reload because the same scene is loaded again. The
        // event carries the level just finished.
        PlayerPrefs::SetInt(info.levelStartKey, levelselected + 1);
        Analytics::LogEvent(LevelEvent(info.events.next, levelselected));
        LoadingScreenAndLoad(SceneManager::GetActiveScene().buildIndex);
        return;
    }
    LoadingScreenAndLoad(scenes::kMainMenu);
}

// Setting rotatstart makes Update tip the bed while the widened camera watches. The vehicle is
// held still, and completion is scheduled to follow.
void GamanagerScript::unloadtruck() {
    rotatstart = true;
    if (VehicleCamera* cam = Vdxcam.get()) {
        cam->tpsHeight = 4.7f;
        cam->tpsDistance = 21;
    }
    if (Rigidbody* rb = PlayerRB.get()) rb->SetIsKinematic(true);
    float delay = 0.5f;
    Truckcontroller* tc = TruckCtrlScript.get();
    // With a visible load the effects need longer, so completion waits 3 seconds instead of 0.5.
    // CompleteLoading adds one more, putting the panel about 4 or 1.5 seconds after the button.
    if (tc && IsActive(tc->fullsand)) {
        if (Is(Mode::RoadConstruction)) {
            Show(tc->ParticleRoad);
            Show(tc->DebrisObj);
        } else {
            Show(tc->SandObject);
            Show(tc->Particles);
        }
        delay = 3;
    }
    Invoke(&GamanagerScript::complete_call, delay);
    if (tc) engine::SetEnabled(tc->trucksandobject, true);
    // The button has to go: a second press would schedule another complete_call and another 200
    // coins.
    Hide(UnloadTruckBtn);
}

// Replaces the vehicle camera with the final one for a look at the house. The completion panel is
// taken away for this and comes back after 7 seconds.
void GamanagerScript::ConstructionLastLevel() {
    engine::SetEnabled(Vdxcam, false);
    if (levelData* l = ls.get()) Hide(l->homeFinal);
    Show(HouseView);
    Hide(LoadingObj);
    if (Is(Mode::HouseConstruction)) Hide(Player);
    Hide(Completepanel);
    Show(Lastlevel_Camera);
    Invoke(&GamanagerScript::CompletePanel_delay, 7);
}

void GamanagerScript::CompletePanel_delay() {
    Show(Completepanel);
}

}  // namespace game
