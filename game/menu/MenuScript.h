#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace game {

/// The main menu controller. This part holds the sound, music, input and device-class settings
/// that the menu applies on every start.
class MenuScript : public engine::Behaviour {
    CSIM_CLASS(MenuScript, engine::Behaviour)
public:
    static engine::Ref<MenuScript> instance;

    // Panels (set in the scene).
    engine::Ref<engine::GameObject> Mainmenu, Settingspanel, QuitPanel;

    // Settings panel (set in the scene).
    engine::Ref<engine::Image> arrowpointr, steerpointr, TiltPointr;
    engine::Ref<engine::AudioSource> Menubackgroundmusic;
    engine::Ref<engine::AudioSource> BtnSound;
    engine::Ref<engine::Image> soundimg, musicimg;
    engine::Ref<engine::Sprite> soundOn, soundOff, musicOn, musicOff;
    engine::Ref<engine::GameObject> SoundONText, SoundOFFText, MusicONText, MusicOFFText;
    int soundval = 0;  ///< 1 = sounds on; set from the store on start
    int musicval = 0;  ///< 1 = music on

    void Awake() override;
    void Start() override;

    void checksettings();
    void setquality_withMemorysize();
    void buttonsound();
    void soundONOFF();
    void MusicONOFF();
    void Arrows();
    void steering();
    void Tilt();

    // Main menu buttons.
    void Settings_click();
    void ShowQuitPAnel();
    void QuitGame();

private:
    void ShowInputMark(int setcontrols);
};

}  // namespace game
