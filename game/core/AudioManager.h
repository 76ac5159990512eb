/*
 * Declares a component that offers sound and music handlers for buttons, with its sources, clips
 * and pictures held as references that may be empty. The static reference gives other scripts
 * access to it.
 */
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace game {

/// Stand-alone audio manager with its own sound and music toggles ("Sounds" and "BG").
class AudioManager : public engine::Behaviour {
    CSIM_CLASS(AudioManager, engine::Behaviour)
public:
    // Set in Awake, so the instance that woke last is the one found here.
    static engine::Ref<AudioManager> Static;

    engine::Ref<engine::AudioSource> musicGo;  ///< found or created on start
    // Plays all three clips below.
    engine::Ref<engine::AudioSource> soundGo;
    engine::Ref<engine::AudioClip> buttonClick, ErrorSound, loadNextLvlSound;
    engine::Ref<engine::GameObject> musicPrefab;
    // 1 plays sounds and 0 mutes them, the inverse of the stored "Sounds" value.
    int soundBool = 0;
    engine::Ref<engine::GameObject> soundImage, musicImage;
    engine::Ref<engine::Sprite> soundOn, soundOff, musicOn, musicOff;

    void Awake() override;
    void Start() override;
    void clickSound();
    void ErrorSoundFun();
    void loadNextLvlSoundFun();
    void soundBtnClick();
    void musicBtnClick();

private:
    void PlayOnce(const engine::Ref<engine::AudioClip>& clip);
    engine::Ref<engine::Image> soundImg_, musicImg_;
};

}  // namespace game
