#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AudioSystem;

/// Plays a clip (and any number of one-shots) on an object. Disabling the source or its object
/// stops it; enabling it again with playOnAwake plays the clip from the start.
class AudioSource : public Component {
    CSIM_CLASS(AudioSource, Component)
public:
    AudioSource() = default;
    /// Copies the settings; the copy is not playing.
    AudioSource(const AudioSource& other);

    /// Plays `clip` from the start (restarting it when already playing). Does nothing without a
    /// clip or while the source is disabled or inactive.
    void Play();
    void Pause();
    void UnPause();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Plays `c` once on top of whatever plays, at volume × volumeScale.
    void PlayOneShot(AudioClip* c, float volumeScale = 1);
    /// Plays a clip once at a point from a temporary object that removes itself afterwards.
    static void PlayClipAtPoint(AudioClip* c, Vector3 position, float volume = 1);

    /// The clip or a one-shot is playing (not while paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    /// Seconds into the clip.
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds < 0 ? 0 : seconds; }

    /// Advances playback by `dt` unscaled seconds (the audio system calls it).
    void Tick(float dt);

    Ref<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

protected:
    void OnEnableChanged(bool nowEnabled) override;
    void OnDestroyInternal() override;

private:
    friend class AudioSystem;
    struct Voice {
        Ref<AudioClip> clip;
        float time = 0;
        float volumeScale = 1;
        int hookId = 0;
    };
    AudioSystem* system();
    float EffectiveVolume(float scale) const;
    void SyncVolumes();
    void StopVoices();
    void OnGlobalPause(bool paused);

    Ref<AudioClip> playingClip_;
    int mainVoice_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    float sentPitch_ = 1;
    float sentVolume_ = -1;
    std::vector<Voice> oneShots_;
    bool registered_ = false;
};

/// Marks the object that hears; the statics set the volume and pause of the current world's audio.
class AudioListener : public Component {
    CSIM_CLASS(AudioListener, Component)
public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) = default;

    static float volume();
    static void SetVolume(float v);
    static bool pause();
    static void SetPause(bool p);
};

}  // namespace engine
