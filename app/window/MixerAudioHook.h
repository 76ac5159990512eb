#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// AudioSystem.h makes Ref<AudioSource> from a pointer inline, which needs the complete class.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Ref.h"

namespace app {

class AudioOutput;

/// Plays the engine's audio sources through the window's mixer. A clip's samples are copied once
/// and shared by every voice playing it, so a voice keeps sounding even if the clip is unloaded
/// under it; copies of clips that are gone are dropped on the next play.
class MixerAudioHook final : public engine::AudioOutputHook {
public:
    explicit MixerAudioHook(AudioOutput& output) : output_(output) {}

    int Play(const engine::AudioClip& clip, float volume, bool loop) override;
    int PlayOneShot(const engine::AudioClip& clip, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetPitch(int voice, float pitch) override;

private:
    std::shared_ptr<const std::vector<float>> SamplesOf(const engine::AudioClip& clip);

    struct Cached {
        engine::Ref<const engine::AudioClip> clip;
        std::shared_ptr<const std::vector<float>> samples;
    };
    AudioOutput& output_;
    std::map<std::pair<uint32_t, uint32_t>, Cached> cache_;  // by the clip's handle
};

}  // namespace app
