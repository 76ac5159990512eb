#pragma once
// Headless audio: sources keep their own play position, advanced with unscaled frame time (so music
// keeps going while a pause menu sets the time scale to 0). A platform mixer hears about every voice
// through an AudioOutputHook; tests install a RecordingAudioOutput to see what played.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

/// The mixer side of audio. Voice ids are the hook's own; 0 means "not playing".
class AudioOutputHook {
public:
    virtual ~AudioOutputHook() = default;
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    /// A fire-and-forget voice; the default plays it like any non-looping voice.
    virtual int PlayOneShot(const AudioClip& clip, float volume) { return Play(clip, volume, false); }
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPitch(int voice, float pitch) {
        (void)voice;
        (void)pitch;
    }
};

/// Records every play for assertions; keeps no audio.
class RecordingAudioOutput : public AudioOutputHook {
public:
    struct PlayRecord {
        std::string clip;
        float volume = 1;
        bool loop = false;
        bool oneShot = false;
        int voice = 0;
    };

    int Play(const AudioClip& clip, float volume, bool loop) override;
    int PlayOneShot(const AudioClip& clip, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;

    const std::vector<PlayRecord>& plays() const { return plays_; }
    /// How many times a clip of that name started (one-shots included).
    int CountPlays(std::string_view clipName) const;
    /// Voices started and not yet stopped.
    int activeVoices() const { return static_cast<int>(active_.size()); }
    bool IsVoicePaused(int voice) const;
    float VoiceVolume(int voice) const;
    void Clear();

private:
    struct Voice {
        int id;
        bool paused;
        float volume;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;

    std::vector<PlayRecord> plays_;
    std::vector<Voice> active_;
    int next_ = 1;
};

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World&) {}
    int priority() const override { return 200; }
    void OnLateFrame(World& world) override;

    /// The current world's system (created on first use); null without a world.
    static AudioSystem* Current();

    /// Where voices go; null keeps audio headless. Set it before sources start playing; the hook
    /// must outlive the world (sources stop their voices when they are destroyed).
    void SetOutput(AudioOutputHook* hook) { output_ = hook; }
    AudioOutputHook* output() const { return output_; }

    /// Multiplies every voice's volume.
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float v);
    /// While paused no source advances and every voice is paused at the hook.
    bool paused() const { return paused_; }
    void SetPaused(bool p);

    void AddSource(AudioSource* s);

private:
    std::vector<Ref<AudioSource>> sources_;
    AudioOutputHook* output_ = nullptr;
    float masterVolume_ = 1;
    bool paused_ = false;
};

}  // namespace engine
