#include "game/menu/MenuScript.h"

#include "engine/core/Helpers.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Facades.h"
#include "engine/ui/UiHelpers.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/DeviceClass.h"
#include "game/core/Keys.h"

namespace game {

using namespace engine;

CSIM_REFLECT(MenuScript) {
    CSIM_FIELD(Mainmenu);
    CSIM_FIELD(Settingspanel);
    CSIM_FIELD(QuitPanel);
    CSIM_FIELD(arrowpointr);
    CSIM_FIELD(steerpointr);
    CSIM_FIELD(TiltPointr);
    CSIM_FIELD(Menubackgroundmusic);
    CSIM_FIELD(BtnSound);
    CSIM_FIELD(soundimg);
    CSIM_FIELD(musicimg);
    CSIM_FIELD(soundOn);
    CSIM_FIELD(soundOff);
    CSIM_FIELD(musicOn);
    CSIM_FIELD(musicOff);
    CSIM_FIELD(SoundONText);
    CSIM_FIELD(SoundOFFText);
    CSIM_FIELD(MusicONText);
    CSIM_FIELD(MusicOFFText);
    CSIM_FIELD(soundval);
    CSIM_FIELD(musicval);
    CSIM_METHOD(checksettings);
    CSIM_METHOD(setquality_withMemorysize);
    CSIM_METHOD(buttonsound);
    CSIM_METHOD(soundONOFF);
    CSIM_METHOD(MusicONOFF);
    CSIM_METHOD(Arrows);
    CSIM_METHOD(steering);
    CSIM_METHOD(Tilt);
    CSIM_METHOD(Settings_click);
    CSIM_METHOD(ShowQuitPAnel);
    CSIM_METHOD(QuitGame);
}

Ref<MenuScript> MenuScript::instance;

void MenuScript::Awake() {
    instance = this;
}

void MenuScript::Start() {
    Handheld::StopActivityIndicator();
    setquality_withMemorysize();
    checksettings();
}

void MenuScript::setquality_withMemorysize() {
    DeviceClass c = DeviceClassForMemory(SystemInfo::systemMemorySize());
    QualitySettings::SetQualityLevel(c.qualityLevel, true);
    Application::SetTargetFrameRate(c.targetFrameRate);
    PlayerPrefs::SetInt(keys::QuailitySetting, c.qualitySetting);
}

void MenuScript::ShowInputMark(int setcontrols) {
    // 1 = steering wheel, else 2 = tilt, else arrows: any other stored number shows the arrows.
    engine::SetEnabled(arrowpointr, setcontrols != 1 && setcontrols != 2);
    engine::SetEnabled(steerpointr, setcontrols == 1);
    engine::SetEnabled(TiltPointr, setcontrols == 2);
}

void MenuScript::checksettings() {
    ShowInputMark(PlayerPrefs::GetInt(keys::setcontrols));
    if (PlayerPrefs::GetInt(keys::music) != 0) {
        SetSprite(musicimg, musicOff);
        if (AudioSource* m = Menubackgroundmusic.get()) m->Stop();
    } else {
        musicval = 1;
        SetSprite(musicimg, musicOn);
        if (AudioSource* m = Menubackgroundmusic.get()) m->Play();
    }
    if (PlayerPrefs::GetInt(keys::sound) != 0) {
        SetSprite(soundimg, soundOff);
    } else {
        SetSprite(soundimg, soundOn);
        soundval = 1;
    }
}

void MenuScript::buttonsound() {
    if (PlayerPrefs::GetInt(keys::sound) == 0)
        if (AudioSource* s = BtnSound.get()) s->Play();
}

void MenuScript::soundONOFF() {
    bool wasOn = soundval == 1;
    soundval = wasOn ? 0 : 1;
    if (wasOn) {
        SetSprite(soundimg, soundOff);
        Hide(SoundONText);
        Show(SoundOFFText);
        PlayerPrefs::SetInt(keys::sound, 1);
    } else {
        SetSprite(soundimg, soundOn);
        Show(SoundONText);
        Hide(SoundOFFText);
        PlayerPrefs::SetInt(keys::sound, 0);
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
        PlayerPrefs::SetInt(keys::music, 1);
        if (AudioSource* m = Menubackgroundmusic.get()) m->Pause();
    } else {
        SetSprite(musicimg, musicOn);
        Show(MusicONText);
        Hide(MusicOFFText);
        PlayerPrefs::SetInt(keys::music, 0);
        if (AudioSource* m = Menubackgroundmusic.get()) m->Play();
    }
    buttonsound();
}

void MenuScript::Arrows() {
    VehicleController::SetInputMode(VehicleInputMode::TouchButtons);
    PlayerPrefs::SetInt(keys::setcontrols, 0);
    ShowInputMark(0);
    buttonsound();
}

void MenuScript::steering() {
    VehicleController::SetInputMode(VehicleInputMode::SteeringWheel);
    PlayerPrefs::SetInt(keys::setcontrols, 1);
    ShowInputMark(1);
    buttonsound();
}

void MenuScript::Tilt() {
    VehicleController::SetInputMode(VehicleInputMode::Tilt);
    PlayerPrefs::SetInt(keys::setcontrols, 2);
    ShowInputMark(2);
    buttonsound();
}

}  // namespace game

namespace game {

void MenuScript::Settings_click() {
    engine::Hide(Mainmenu);
    engine::Show(Settingspanel);
    buttonsound();
}

void MenuScript::ShowQuitPAnel() {
    engine::Show(QuitPanel);
    buttonsound();
}

void MenuScript::QuitGame() {
    engine::Application::Quit();
}

}  // namespace game
