/*
 * Forwards voice control to the mixer, with both play calls first fetching a shared sample copy
 * from a cache keyed by clip handle.
 */
#include "app/window/MixerAudioHook.h"

#include "app/window/AudioOutput.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace app {

std::shared_ptr<const std::vector<float>> MixerAudioHook::SamplesOf(const engine::AudioClip& clip) {
    // Sweeps out entries whose clip no longer resolves; erase() returns the next iterator, so the
    // loop stays valid.
    for (auto it = cache_.begin(); it != cache_.end();)
        it = it->second.clip.get() ? std::next(it) : cache_.erase(it);
    // A clip without samples is not cached, and the null goes on to output_.play().
    if (clip.samples().empty()) return nullptr;
    const engine::Ref<const engine::AudioClip> handle(&clip);
    Cached& entry = cache_[{handle.rawIndex(), handle.rawGeneration()}];
    // Copied on the first play only, so later changes to a live clip's samples do not reach this
    // copy.
    if (!entry.samples) {
        entry.clip = handle;
        entry.samples = std::make_shared<const std::vector<float>>(clip.samples());
    }
    return entry.samples;
}

int MixerAudioHook::Play(const engine::AudioClip& clip, float volume, bool loop) {
    return output_.play(SamplesOf(clip), clip.frequency(), volume, loop);
}

int MixerAudioHook::PlayOneShot(const engine::AudioClip& clip, float volume) {
    return output_.play(SamplesOf(clip), clip.frequency(), volume, false);
}

void MixerAudioHook::Pause(int voice) {
    output_.pause(voice);
}
void MixerAudioHook::Resume(int voice) {
    output_.resume(voice);
}
void MixerAudioHook::Stop(int voice) {
    output_.stop(voice);
}
void MixerAudioHook::SetVolume(int voice, float volume) {
    output_.setVolume(voice, volume);
}
void MixerAudioHook::SetPitch(int voice, float pitch) {
    output_.setPitch(voice, pitch);
}

}  // namespace app
