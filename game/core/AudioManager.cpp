/*
 * Plays interface sounds and switches music and sound on or off. Start finds or creates the music
 * source and brings the button pictures and soundBool in line with the stored settings. After that
 * the two button handlers change the stored value, the picture and the playing state together, so
 * the three must be kept in step.
 */
#include "game/core/AudioManager.h"

#include "engine/core/Reflect.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UiHelpers.h"
#include "game/core/Keys.h"
#include "game/core/Tags.h"

namespace game {

using namespace engine;

CSIM_REFLECT(AudioManager) {
    CSIM_FIELD(musicGo);
    CSIM_FIELD(soundGo);
    CSIM_FIELD(buttonClick);
    CSIM_FIELD(ErrorSound);
    CSIM_FIELD(loadNextLvlSound);
    CSIM_FIELD(musicPrefab);
    CSIM_FIELD(soundBool);
    CSIM_FIELD(soundImage);
    CSIM_FIELD(musicImage);
    CSIM_FIELD(soundOn);
    CSIM_FIELD(soundOff);
    CSIM_FIELD(musicOn);
    CSIM_FIELD(musicOff);
    CSIM_METHOD(clickSound);
    CSIM_METHOD(ErrorSoundFun);
    CSIM_METHOD(loadNextLvlSoundFun);
    CSIM_METHOD(soundBtnClick);
    CSIM_METHOD(musicBtnClick);
}

Ref<AudioManager> AudioManager::Static;

void AudioManager::Awake() {
    Static = this;
}

void AudioManager::Start() {
    // The Image components are looked up once here and reused by the button handlers.
    if (GameObject* g = soundImage.get()) soundImg_ = g->GetComponent<Image>();
    if (GameObject* g = musicImage.get()) musicImg_ = g->GetComponent<Image>();

    bool created = false;
    // A tagged source already present is preferred, so a second one is not instantiated beside it.
    // The prefab is not tried when the tagged object lacks an AudioSource.
    if (GameObject* tagged = GameObject::FindWithTag(tags::Music)) {
        musicGo = tagged->GetComponent<AudioSource>();
    } else if (GameObject* prefab = musicPrefab.get()) {
        if (GameObject* copy = Instantiate(prefab)) {
            musicGo = copy->GetComponent<AudioSource>();
            created = true;
        }
    }
    if (PlayerPrefs::GetInt(keys::BG) != 0) {
        SetSprite(musicImg_, musicOff);
        // Only a copy made just now is paused; a source that was found keeps the state it is in.
        if (created)
            if (AudioSource* m = musicGo.get()) m->Pause();
    } else {
        SetSprite(musicImg_, musicOn);
    }
    if (PlayerPrefs::GetInt(keys::Sounds) != 0) {
        SetSprite(soundImg_, soundOff);
        soundBool = 0;
    } else {
        SetSprite(soundImg_, soundOn);
        soundBool = 1;
    }
}

// Common path of the three sound methods. It tests soundBool rather than the settings store, so a
// change to the stored key made elsewhere has no effect here until Start runs again.
void AudioManager::PlayOnce(const Ref<AudioClip>& clip) {
    if (soundBool == 0) return;
    if (AudioSource* s = soundGo.get()) s->PlayOneShot(clip.get(), 1.0f);
}

void AudioManager::clickSound() {
    PlayOnce(buttonClick);
}
void AudioManager::ErrorSoundFun() {
    PlayOnce(ErrorSound);
}
void AudioManager::loadNextLvlSoundFun() {
    PlayOnce(loadNextLvlSound);
}

// The stored value and soundBool run opposite ways: stored 1 means off and goes with soundBool 0.
void AudioManager::soundBtnClick() {
    if (PlayerPrefs::GetInt(keys::Sounds) != 0) {
        PlayerPrefs::SetInt(keys::Sounds, 0);
        SetSprite(soundImg_, soundOn);
        soundBool = 1;
    } else {
        PlayerPrefs::SetInt(keys::Sounds, 1);
        SetSprite(soundImg_, soundOff);
        soundBool = 0;
    }
}

void AudioManager::musicBtnClick() {
    if (PlayerPrefs::GetInt(keys::BG) != 0) {
        PlayerPrefs::SetInt(keys::BG, 0);
        SetSprite(musicImg_, musicOn);
        // The source may be missing, yet the setting and picture still change.
        if (AudioSource* m = musicGo.get()) m->Play();
    } else {
        PlayerPrefs::SetInt(keys::BG, 1);
        SetSprite(musicImg_, musicOff);
        if (AudioSource* m = musicGo.get()) m->Pause();
    }
}

}  // namespace game
