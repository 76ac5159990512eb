// The running level's HUD: the timer, the loading bar, pause and the mid-level task steps.
#include "game/level/GamanagerScript.h"

#include <cmath>

#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Modes.h"
#include "game/core/Scenes.h"

namespace game {

using namespace engine;
namespace k = keys;

// Runs three independent jobs, each behind its own flag: tipping the truck bed (rotatstart),
// filling the loading bar (StartLoading) and counting down (usetimerGM). All of them scale with
// the frame time.
void GamanagerScript::Update() {
    const float dt = Time::deltaTime();
    if (rotatstart)
        if (Truckcontroller* tc = TruckCtrlScript.get())
            if (GameObject* bed = tc->trolley.get()) {
                // fmod keeps the sign, so a pitch of -30 becomes 330 after the correction and
                // passes the test below. The bed then turns 30 degrees a second and stops near
                // 300, about one second later.
                float pitch = std::fmod(bed->transform()->localEulerAngles().x, 360.0f);
                if (pitch < 0) pitch += 360;
                if (pitch > 300) bed->transform()->Rotate(Vector3::right(), -30 * dt, Space::Self);
            }
    if (StartLoading) {
        if (loadingnumber < 98) {
            // At 60 frames a second this adds 2 per frame and the image fills by 0.02, so from 0
            // both reach 98 percent after 49 frames.
            loadingnumber += std::nearbyint(dt * 120);
            SetText(loadingText, Format("{0}", Mathf::ToInt(loadingnumber)) + "%");
            if (Image* img = LoadingImg.get()) img->SetFillAmount(img->fillAmount + dt * 0.02f * 60);
        } else {
            StartLoading = false;
        }
    }
    if (usetimerGM) {
        levelData* l = ls.get();
        // A running timer without a level counts as expired. The value may drop just below zero;
        // the display clamps it to 00:00 and the next frame fails the level.
        if (l && l->CarBustedtimer > 0) {
            l->CarBustedtimer -= dt;
        } else {
            Failed_call();
        }
        // A level's timer comes from content: a huge one shows as the longest, not as garbage.
        const int whole = l ? Mathf::ToInt(std::max(l->CarBustedtimer, 0.0f)) : 0;
        minutes = whole / 60;
        seconds = whole % 60;
        SetText(TimeShow, Format("{0:00}:{1:00}", minutes, seconds));
    }
}

// Setting the time scale to 0 also holds the countdown, since Update subtracts scaled frame time.
// Resume_click has to undo the scale, the banners and the panel.
void GamanagerScript::pause_click() {
    Analytics::LogEvent("Paused");
    buttonsound();
    ShowBothbanners();
    if (PlayerPrefs::GetInt(k::FreeRoamMode) != 0)
        Show(PausePanelFreeRoam);
    else
        Show(Pausepanel);
    Time::SetTimeScale(0);
    // Exactly one of the two restart buttons is active in loader mode, with level 8 using
    // newRestart.
    if (Is(Mode::Loader)) {
        SetActive(newRestart, levelselected == 8);
        SetActive(oldRestart_forAll, levelselected != 8);
    }
}

// Hides both pause panels, so it need not know which one pause_click opened.
void GamanagerScript::Resume_click() {
    Time::SetTimeScale(1);
    HideBothbanners();
    Hide(Pausepanel);
    Hide(PausePanelFreeRoam);
    buttonsound();
}

// A stored 0 lets the click play; any other value mutes it.
void GamanagerScript::buttonsound() {
    if (PlayerPrefs::GetInt(k::sound) == 0)
        if (AudioSource* s = soundbtngame.get()) s->Play();
}

void GamanagerScript::OffCompleteparkingslot() {
    if (levelData* l = ls.get()) Hide(l->lvlcompltparkslot);
}

// A kinematic body no longer reacts to forces, so the vehicle stays put behind the loading cover.
void GamanagerScript::StartLoadingBar() {
    if (Rigidbody* rb = PlayerRB.get()) rb->SetIsKinematic(true);
    Show(LoadingObj);
    StartLoading = true;
    OffCompleteparkingslot();
}

void GamanagerScript::LoadingOff() {
    Hide(LoadingScrn);
    HideBothbanners();
}

void GamanagerScript::thirdperson_show() {
    OffCompleteparkingslot();
    if (Rigidbody* rb = PlayerRB.get()) rb->SetIsKinematic(true);
}

// The steps are staggered: the cover comes up now, Loadmid after 1 second, the player and
// TaskClose vanish at 1.5, and the engine button and controls return at 2.5. The swap therefore
// happens behind the cover.
void GamanagerScript::Task_resume() {
    if (Rigidbody* rb = PlayerRB.get()) rb->SetIsKinematic(true);
    Show(LoadingObj);
    StartLoading = true;
    OffCompleteparkingslot();
    Invoke(&GamanagerScript::Delay_loading, 1);
    Invoke(&GamanagerScript::DelayTask, 1.5f);
    Invoke(&GamanagerScript::DelayEngineBtn, 2.5f);
}

// Unlike Task_resume, this hides the player at once and starts no loading bar or delayed steps.
void GamanagerScript::Task_resumeConstruction() {
    if (Rigidbody* rb = PlayerRB.get()) rb->SetIsKinematic(true);
    Hide(Player);
    OffCompleteparkingslot();
}

void GamanagerScript::Delay_loading() {
    Show(Loadmid);
}

void GamanagerScript::DelayTask() {
    Hide(Player);
    if (levelData* l = ls.get()) Hide(l->TaskClose);
}

void GamanagerScript::DelayEngineBtn() {
    Show(EngineBtn);
    Show(Controls);
    Show(Redbtn);
    Hide(Greenbtn);
}

void GamanagerScript::rateUs_call() {
    Hide(RateUspanel);
}

}  // namespace game
