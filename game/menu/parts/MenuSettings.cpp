// The menu's settings (sound, music, input style, quality) and its main-menu navigation.
#include "game/menu/MenuScript.h"

#include "game/core/DeviceClass.h"
#include "game/core/Keys.h"
#include "game/core/Scenes.h"
#include "game/menu/parts/MenuParts.h"

namespace game {

using namespace engine;
namespace k = keys;
using namespace menu_parts;

// ---- settings -----------------------------------------------------------------------------------

void MenuScript::setquality_withMemorysize() {
    // One lookup by memory size supplies all three values, so the quality level, the frame rate
    // and the stored setting belong to the same device class.
    DeviceClass c = DeviceClassForMemory(SystemInfo::systemMemorySize());
    QualitySettings::SetQualityLevel(c.qualityLevel, true);
    Application::SetTargetFrameRate(c.targetFrameRate);
    PlayerPrefs::SetInt(k::QuailitySetting, c.qualitySetting);
}

void MenuScript::ShowInputMark(int setcontrols) {
    // 1 = steering wheel, else 2 = tilt, else arrows: any other stored number shows the arrows.
    engine::SetEnabled(arrowpointr, setcontrols != 1 && setcontrols != 2);
    engine::SetEnabled(steerpointr, setcontrols == 1);
    engine::SetEnabled(TiltPointr, setcontrols == 2);
}

void MenuScript::ShowSettingLabels() {
    // The ON/OFF labels are scene objects that start as ON; they follow the stored settings.
    const bool soundIsOn = PlayerPrefs::GetInt(k::sound) == 0;
    // The stored numbers run opposite to the fields: in PlayerPrefs 0 means on, while soundval and
    // musicval use 1 for on.
    SetActive(SoundONText, soundIsOn);
    SetActive(SoundOFFText, !soundIsOn);
    const bool musicIsOn = PlayerPrefs::GetInt(k::music) == 0;
    SetActive(MusicONText, musicIsOn);
    SetActive(MusicOFFText, !musicIsOn);
}

// Brings icons, labels, music and the two toggle fields in line with the stored settings. It has
// to run before the toggles are used, because soundONOFF and MusicONOFF decide by soundval and
// musicval and not by PlayerPrefs. Only the on branches write those fields.
void MenuScript::checksettings() {
    ShowInputMark(PlayerPrefs::GetInt(k::setcontrols));
    if (PlayerPrefs::GetInt(k::music) != 0) {
        SetSprite(musicimg, musicOff);
        if (AudioSource* m = Menubackgroundmusic.get()) m->Stop();
    } else {
        musicval = 1;
        SetSprite(musicimg, musicOn);
        if (AudioSource* m = Menubackgroundmusic.get()) m->Play();
    }
    if (PlayerPrefs::GetInt(k::sound) != 0) {
        SetSprite(soundimg, soundOff);
    } else {
        SetSprite(soundimg, soundOn);
        soundval = 1;
    }
    ShowSettingLabels();
}

// Reads the stored setting and not soundval, so a caller that changes the sound setting must store
// it before calling this.
void MenuScript::buttonsound() {
    if (PlayerPrefs::GetInt(k::sound) == 0)
        if (AudioSource* s = BtnSound.get()) s->Play();
}

// Example: with soundval 1 a press makes it 0 and stores 1, and the switch to off stays silent.
// The next press makes it 1 and stores 0.
void MenuScript::soundONOFF() {
    bool wasOn = soundval == 1;
    soundval = wasOn ? 0 : 1;
    if (wasOn) {
        SetSprite(soundimg, soundOff);
        Hide(SoundONText);
        Show(SoundOFFText);
        PlayerPrefs::SetInt(k::sound, 1);
    } else {
        SetSprite(soundimg, soundOn);
        Show(SoundONText);
        Hide(SoundOFFText);
        PlayerPrefs::SetInt(k::sound, 0);
        // Comes after the store, because buttonsound would still find the old 1 there and stay
        // quiet.
        buttonsound();
    }
}

void MenuScript::MusicONOFF() {
    bool wasOn = musicval == 1;
    musicval = wasOn ? 0 : 1;
    if (wasOn) {
        SetSprite(musicimg, musicOff);
        Show(MusicOFFText);
        Hide(MusicONText);
        PlayerPrefs::SetInt(k::music, 1);
        // Pause keeps the position in the track, so switching music back on goes on from there;
        // checksettings uses Stop instead.
        if (AudioSource* m = Menubackgroundmusic.get()) m->Pause();
    } else {
        SetSprite(musicimg, musicOn);
        Show(MusicONText);
        Hide(MusicOFFText);
        PlayerPrefs::SetInt(k::music, 0);
        if (AudioSource* m = Menubackgroundmusic.get()) m->Play();
    }
    // The click follows the sound setting alone, so it can be heard with music off.
    buttonsound();
}

// The three input handlers switch the controller at once and store a number for later. That number
// must match the one given to ShowInputMark, as checksettings rebuilds the mark from the stored
// value: 0 arrows, 1 wheel, 2 tilt.
void MenuScript::Arrows() {
    VehicleController::SetInputMode(VehicleInputMode::TouchButtons);
    PlayerPrefs::SetInt(k::setcontrols, 0);
    ShowInputMark(0);
    buttonsound();
}

void MenuScript::steering() {
    VehicleController::SetInputMode(VehicleInputMode::SteeringWheel);
    PlayerPrefs::SetInt(k::setcontrols, 1);
    ShowInputMark(1);
    buttonsound();
}

void MenuScript::Tilt() {
    VehicleController::SetInputMode(VehicleInputMode::Tilt);
    PlayerPrefs::SetInt(k::setcontrols, 2);
    ShowInputMark(2);
    buttonsound();
}

// ---- main menu and navigation -------------------------------------------------------------------

void MenuScript::Settings_click() {
    Hide(Mainmenu);
    Show(Settingspanel);
    // Read again at each opening, so the labels match the stored settings whatever changed them.
    ShowSettingLabels();
    buttonsound();
}

void MenuScript::ShowQuitPAnel() {
    Show(QuitPanel);
    buttonsound();
}

void MenuScript::QuitGame() {
    Application::Quit();
}

void MenuScript::MenuNext() {
    Hide(Mainmenu);
    Show(modeslctn);
    // Ends the customization state: the shop's CustomizeOpen turns false, and its purchases may
    // show the play button again.
    Customize = 0;
    if (GameObject* cam = MainCamera.get()) {
        // Only the height changes. The position is copied, edited and written back, which keeps x
        // and z.
        Vector3 p = cam->transform()->position();
        p.y = 1.89f;
        cam->transform()->SetPosition(p);
    }
    buttonsound();
}

void MenuScript::ModeSelectionBack() {
    // Forgets that steering modes were entered from the main mode list, so their handlers go back
    // to the other back button.
    CheckIfSteerModesInMainMenu = 0;
    Hide(modeslctn);
    Show(Mainmenu);
    GameObject* cam = MainCamera.get();
    GameObject* home = mainmenuCampos.get();
    if (cam && home) {
        cam->transform()->SetPositionAndRotation(home->transform()->position(),
                                                 home->transform()->rotation());
        // Must follow the move to the home pose: the local position is derived from it, and
        // setting the local height first would be overwritten. Without a camera or a home object
        // the camera stays where it is.
        Vector3 local = cam->transform()->localPosition();
        local.y = 0;
        cam->transform()->SetLocalPosition(local);
    }
    buttonsound();
}

}  // namespace game
