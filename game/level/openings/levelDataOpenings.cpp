// The openings of house and road levels, their cut-scene ends and the level's task helpers.
#include "game/core/Keys.h"
#include "game/level/GamanagerScript.h"
#include "game/level/levelData.h"
#include "game/level/openings/OpeningSteps.h"
#include "game/roam/PlayerScript.h"

namespace game {

using namespace engine;
using namespace openings;
namespace k = keys;

namespace {

// Runs a level's opening as a timed sequence. An opening method picks a case by the manager's
// selected level, hides what the player must not use yet, and either starts play or queues two
// delayed calls: one swaps the chase camera for the cut-scene object, the later one,
// LevelCutScene, undoes that and hands over play. The camera delay must stay shorter than the
// cut-scene delay, or the cut-scene object would appear after LevelCutScene had hidden it. House
// and road levels reuse the same numbers, so LevelCutScene works out the mode again when it fires.
constexpr float kCamDelayHouse = 2;  ///< the cut-scene camera takes over this long after the opening
constexpr float kCamDelayRoad = 3;

int Quality() {
    return PlayerPrefs::GetInt(k::QuailitySetting);
}
// Splits the stored setting into 1 to 3 here and 4 to 5 in HighQuality. Any other value, such as
// 0, matches neither, so a road level that chooses by quality then takes no branch.
bool LowQuality(int q) {
    return q >= 1 && q <= 3;
}
bool HighQuality(int q) {
    return q == 4 || q == 5;
}

void PlayThunder(GamanagerScript& m) {
    if (AudioSource* a = m.Thundersound.get()) a->Play();
}

/// The bulldozer seat of the scene's walking player, when the free-roam scripts are there.
void ShowBulldozerSeat(levelData& l) {
    if (PlayerScript* ps = l.PS.get()) Show(ps->PlayerBulldozerSit);
}

}  // namespace

// Prepares the screen for the selected house level and queues its later steps through the two
// lambdas. Does nothing without a manager, since the level number and the buttons come from it.
void levelData::HouseOpening() {
    GamanagerScript* mp = gm.get();
    if (!mp) return;
    GamanagerScript& m = *mp;
    auto cutAfter = [this](float s) { Invoke(&levelData::LevelCutScene, s); };
    auto camAfter = [this] { Invoke(&levelData::delayCamCon, kCamDelayHouse); };
    switch (m.levelselected) {
        case 1:
            Show(CutScenelevel1);
            Hide(m.Controls);
            // With the dummy excavator set, the chase camera stays on and the return skips
            // cutAfter, so this path queues no LevelCutScene.
            if (dummyecxcavator) {
                Camera(m, true);
                Show(m.Redbtn);
                return;
            }
            Camera(m, false);
            Hide(m.Redbtn);
            Hide(m.Greenbtn);
            cutAfter(5);
            break;
        case 2:
            // The chase camera stays in view until the delayed swap. Here the swap comes at 2 s
            // and LevelCutScene at 5 s, which leaves the cut-scene object on screen for 3 s.
            camAfter();
            Hide(m.Redbtn);
            Hide(m.Greenbtn);
            cutAfter(5);
            break;
        case 3:
            camAfter();
            Hide(m.Controls);
            Hide(m.loaderCtrls);
            Hide(m.Redbtn);
            Hide(m.Greenbtn);
            cutAfter(4);
            SetVehicle(m, 1300, 250);
            break;
        case 4:
            Hide(m.Controls);
            SetVehicle(m, 1400, 100);
            cutAfter(4);
            break;
        case 5:
            camAfter();
            // LevelCutScene does not show this again for level 5; it brings on the walking person
            // instead, and GamanagerScript::VdxCamOn shows the start object later.
            Hide(Level1Start);
            Hide(m.Redbtn);
            Hide(m.Greenbtn);
            Hide(m.Controls);
            cutAfter(4);
            break;
        case 6:
        case 7:
            camAfter();
            Hide(m.Controls);
            cutAfter(5);
            break;
        case 9:
        case 10:
        case 17:
            m.DialogueBoxActivate();
            break;
        case 11:
            // The cut scene starts at once here, so no delayed camera swap is queued and it runs
            // for the full 5 s.
            Camera(m, false);
            Show(CutScenelevel1);
            Hide(m.Controls);
            cutAfter(5);
            break;
        case 12:
        case 16:
            camAfter();
            Hide(m.Controls);
            cutAfter(4);
            break;
        case 13:
            camAfter();
            Hide(m.Controls);
            cutAfter(6);
            break;
        case 14:
            Camera(m, false);
            Hide(m.Controls);
            // This level starts on foot: the person is shown straight away, and with no
            // LevelCutScene queued nothing here restores the chase camera or the controls.
            Show(Playerthird);
            break;
        case 15:
            cutAfter(2);
            break;
        default:  // level 8 and unknown levels open straight into play
            break;
    }
}

// Prepares the selected road level. Levels 1, 2, 5 and 6 choose by quality: the low range goes
// straight to play with the engine button and controls, the high range hides the controls and
// queues the cut scene. The other levels ignore the quality setting.
void levelData::RoadOpening() {
    GamanagerScript* mp = gm.get();
    if (!mp) return;
    GamanagerScript& m = *mp;
    const int q = Quality();
    auto cutAfter = [this](float s) { Invoke(&levelData::LevelCutScene, s); };
    auto camAfter = [this] { Invoke(&levelData::delayCamRoadCon, kCamDelayRoad); };
    switch (m.levelselected) {
        case 1:
            if (dummyloader) {
                Camera(m, true);
                Ready(m);
            } else if (LowQuality(q)) {
                Ready(m);
            } else if (HighQuality(q)) {
                PlayThunder(m);
                // The cut-scene object is already shown below, so this delayed call merely repeats
                // the swap at 3 s; LevelCutScene ends it at 8 s.
                camAfter();
                Show(CutScenelevel1);
                Hide(m.Controls);
                Hide(m.Redbtn);
                Sky(m.Skycolordark);
                Camera(m, false);
                cutAfter(8);
            }
            break;
        case 2:
            if (LowQuality(q)) {
                m.DialogueBoxActivate();
                Ready(m);
            } else if (HighQuality(q)) {
                camAfter();
                Hide(m.Controls);
                cutAfter(8);
            }
            break;
        case 3:
            Show(Level1Start);
            m.DialogueBoxActivate();
            break;
        case 4:
            m.DialogueBoxActivate();
            // Distance and pitch are left out, so they stay NAN and the camera keeps its own
            // values for them.
            Frame(m, {.height = 2.89f, .offsetX = -3.53f, .offsetY = 3.33f});
            break;
        case 5:
            if (LowQuality(q)) {
                m.DialogueBoxActivate();
                Ready(m);
                Frame(m, {.height = 0.19f, .distance = 10.69f, .offsetX = 1.75f, .offsetY = 3.96f});
            } else if (HighQuality(q)) {
                camAfter();
                Hide(m.Controls);
                cutAfter(8);
            }
            break;
        case 6:
            if (LowQuality(q)) {
                Ready(m);
            } else if (HighQuality(q)) {
                Hide(m.Controls);
                camAfter();
                cutAfter(6);
            }
            break;
        case 7:
        case 10:
        case 11:
        case 12:
        case 14:
        case 15:
            m.DialogueBoxActivate();
            break;
        case 9:
            m.DialogueBoxActivate();
            Frame(m, {.height = 2.68f, .distance = 13.81f, .offsetX = -3.02f, .offsetY = 2.11f});
            break;
        case 13:
            m.DialogueBoxActivate();
            Frame(m, {.height = -1.57f, .distance = 14.1f, .offsetX = 1.66f, .offsetY = 5.05f});
            break;
        default:  // level 8 and levels outside the mode have no opening
            break;
    }
}

// Hides the chase camera before showing the cut-scene object. Without a manager the object is
// still shown.
void levelData::delayCamCon() {
    if (GamanagerScript* m = gm.get()) Camera(*m, false);
    Show(CutScenelevel1);
}

void levelData::delayCamRoadCon() {
    if (GamanagerScript* m = gm.get()) Camera(*m, false);
    Show(CutScenelevel1);
}

// Ends a cut scene: it hides the cut-scene object and restores what the opening took away. It is
// reached by a delayed call, so it reads the manager, level and mode afresh instead of relying on
// values from the opening.
void levelData::LevelCutScene() {
    GamanagerScript* mp = gm.get();
    if (!mp) return;
    GamanagerScript& m = *mp;
    const int level = m.levelselected;
    // The stored house flag is tested first and its branch returns, so the road cases are reached
    // only when the flag is not 1 and road mode is selected.
    if (PlayerPrefs::GetInt(k::ConstrcutionLevels) == 1) {
        switch (level) {
            case 1:
                Frame(m, {.height = 2.4f, .pitch = 15, .offsetY = 5});
                Camera(m, true);
                Hide(CutScenelevel1);
                EngineOffButton(m);
                Show(Level1Start);
                Show(m.Controls);
                m.DialogueBoxActivate();
                break;
            case 2:
                Camera(m, true);
                Hide(CutScenelevel1);
                Show(Level1Start);
                EngineOffButton(m);
                m.DialogueBoxActivate();
                // Must come after EngineOffButton, which shows the red button that customTut hides
                // again. The player gets the customize button alone until
                // GamanagerScript::customTutOFF restores the controls.
                customTut();
                break;
            case 3:
                Hide(CutScenelevel1);
                // Play continues on foot, so the chase camera, hidden by delayCamCon at 2 s, stays
                // off and the vehicle buttons are hidden.
                Show(Playerthird);
                Hide(m.Redbtn);
                Hide(m.Greenbtn);
                Hide(m.Controls);
                break;
            case 4:
                m.DialogueBoxActivate();
                Show(m.Controls);
                Camera(m, true);
                EngineOffButton(m);
                Show(Level1Start);
                break;
            case 5:
                Hide(CutScenelevel1);
                Show(Playerthird);
                Hide(m.Controls);
                break;
            case 6:
                Camera(m, true);
                m.DialogueBoxActivate();
                // This level is played with the crane's controls, so the ordinary ones stay
                // hidden.
                Show(m.CraneCtrls);
                Hide(m.Controls);
                Hide(CutScenelevel1);
                break;
            case 7:
                m.DialogueBoxActivate();
                Camera(m, true);
                Hide(CutScenelevel1);
                Show(m.Controls);
                break;
            case 11:
            case 12:
            case 13:
                Camera(m, true);
                Hide(CutScenelevel1);
                Show(m.Controls);
                break;
            case 15:
                m.DialogueBoxActivate();
                break;
            case 16:
                Camera(m, true);
                Hide(CutScenelevel1);
                // The opening hid the controls and nothing else brings them back: without this
                // the level could not be played.
                Show(m.Controls);
                break;
            default:
                break;
        }
        return;
    }
    if (!IsModeSelected(Mode::RoadConstruction)) return;
    switch (level) {
        case 1:
            // Undoes the high-quality opening: the thunder and the dark sky would otherwise carry
            // on into play.
            if (AudioSource* a = m.Thundersound.get()) a->Stop();
            Sky(m.Skycolor);
            Camera(m, true);
            Hide(CutScenelevel1);
            EngineOffButton(m);
            Show(Level1Start);
            Show(m.Controls);
            Hide(m.Skipp);
            m.DialogueBoxActivate();
            ShowBulldozerSeat(*this);
            break;
        case 2:
            Hide(CutScenelevel1);
            Camera(m, true);
            m.DialogueBoxActivate();
            EngineOffButton(m);
            Show(m.Controls);
            ShowBulldozerSeat(*this);
            break;
        case 5:
            Hide(CutScenelevel1);
            // Sets the height to 2.4, where the low-quality opening uses 0.19; distance and
            // offsets are the same in both. Framing is applied before the camera is shown.
            Frame(m, {.height = 2.4f, .distance = 10.69f, .offsetX = 1.75f, .offsetY = 3.96f});
            Camera(m, true);
            EngineOffButton(m);
            Show(m.Controls);
            m.DialogueBoxActivate();
            ShowBulldozerSeat(*this);
            break;
        case 6:
            Hide(CutScenelevel1);
            Camera(m, true);
            EngineOffButton(m);
            Show(m.Controls);
            m.DialogueBoxActivate();
            break;
        default:
            break;
    }
}

// A second entry to the road levels, with its own delays and fewer quality checks: only level 1
// chooses by quality. It returns unless road mode is active, a test RoadOpening leaves out.
void levelData::RoadConstruction() {
    GamanagerScript* mp = gm.get();
    if (!mp || !mp->Is(Mode::RoadConstruction)) return;
    GamanagerScript& m = *mp;
    const int q = Quality();
    switch (m.levelselected) {
        case 1:
            if (LowQuality(q)) {
                Show(Level1Start);
                Show(m.DialoguePanel);
                // The first boss line is shown directly instead of through DialogueBoxActivate.
                // Each step is checked because the dialogue list, its first record and that
                // record's lines may each be empty or unset.
                if (!m.LevelDialogue.empty())
                    if (LevelDialogues* r = m.LevelDialogue[0].get()) {
                        Show(r->DialogueBoxBoss);
                        if (!r->ConversationBRoad.empty()) Show(r->ConversationBRoad[0]);
                    }
                Sky(m.Skycolor);
                Ready(m);
            } else if (HighQuality(q)) {
                PlayThunder(m);
                // Uses 5 s rather than the usual 3 s; with LevelCutScene at 10 s the cut-scene
                // object is shown for 5 s.
                Invoke(&levelData::delayCamRoadCon, 5);
                Hide(m.Controls);
                Hide(m.Redbtn);
                Sky(m.Skycolordark);
                Camera(m, false);
                Invoke(&levelData::LevelCutScene, 10);
            }
            break;
        case 2:
            Invoke(&levelData::delayCamRoadCon, kCamDelayRoad);
            Hide(m.Controls);
            Camera(m, false);
            Invoke(&levelData::LevelCutScene, 8);
            break;
        case 3:
            Show(Level1Start);
            m.DialogueBoxActivate();
            break;
        case 4:
        case 7:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            m.DialogueBoxActivate();
            break;
        case 5:
            Frame(m, {.height = 0.19f, .distance = 10.69f, .offsetX = 1.75f, .offsetY = 3.96f});
            m.DialogueBoxActivate();
            break;
        case 6:
            Camera(m, false);
            Show(CutScenelevel1);
            Invoke(&levelData::LevelCutScene, 5);
            break;
        default:
            break;
    }
}

// Clears the loading objects before the continue prompt appears. The prompt belongs to the level,
// so it is shown even without a manager.
void levelData::TaskActivate() {
    if (GamanagerScript* m = gm.get()) {
        Hide(m->Loadmid);
        Hide(m->LoadingObj);
    }
    Show(TaskContinue);
}

void levelData::TaskActivateForklift() {
    TaskActivate();
}

void levelData::ThirdpersonTask() {
    TaskActivate();
}

// Leaves the loading objects up for 3 s before TaskActivate replaces them with the prompt.
void levelData::InvokeTask() {
    Invoke(&levelData::TaskActivate, 3);
}

void levelData::InvokeTaskForklift() {
    Invoke(&levelData::TaskActivateForklift, 3);
}

void levelData::thirdPersonOn() {
    Show(Playerthird);
}

// Hides exactly what GamanagerScript::customTutOFF shows again, so a control added to one must be
// added to the other.
void levelData::customTut() {
    GamanagerScript* m = gm.get();
    if (!m) return;
    Show(m->Customizebtn);
    Hide(m->Controls);
    Hide(m->Redbtn);
    Hide(m->ExcavatorCtrls);
}

}  // namespace game
