/*
 * Ticks the registered audio sources once per late frame and provides an output hook that records
 * plays instead of sounding them. Sources join through AddSource; OnLateFrame advances them and
 * then drops the references that no longer resolve. The recorder keeps two lists joined by voice
 * id: a log of plays that grows until Clear, and the live voices, which Stop removes.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace engine {

// ---- recording hook -----------------------------------------------------------------------------

int RecordingAudioOutput::Play(const AudioClip& clip, float volume, bool loop) {
    // Ids count up from 1 and are shared with one-shots, so 0 stays free to mean "not playing".
    const int id = next_++;
    plays_.push_back({clip.name(), volume, loop, false, id});
    active_.push_back({id, false, volume});
    return id;
}

int RecordingAudioOutput::PlayOneShot(const AudioClip& clip, float volume) {
    const int id = next_++;
    plays_.push_back({clip.name(), volume, false, true, id});
    active_.push_back({id, false, volume});
    return id;
}

RecordingAudioOutput::Voice* RecordingAudioOutput::Find(int voice) {
    for (auto& v : active_)
        if (v.id == voice) return &v;
    return nullptr;
}
const RecordingAudioOutput::Voice* RecordingAudioOutput::Find(int voice) const {
    for (const auto& v : active_)
        if (v.id == voice) return &v;
    return nullptr;
}

void RecordingAudioOutput::Pause(int voice) {
    if (Voice* v = Find(voice)) v->paused = true;
}
void RecordingAudioOutput::Resume(int voice) {
    if (Voice* v = Find(voice)) v->paused = false;
}
void RecordingAudioOutput::Stop(int voice) {
    active_.erase(
        std::remove_if(active_.begin(), active_.end(), [&](const Voice& v) { return v.id == voice; }),
        active_.end());
}
void RecordingAudioOutput::SetVolume(int voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

int RecordingAudioOutput::CountPlays(std::string_view clipName) const {
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(), [&](const PlayRecord& p) { return p.clip == clipName; }));
}

bool RecordingAudioOutput::IsVoicePaused(int voice) const {
    const Voice* v = Find(voice);
    return v && v->paused;
}

float RecordingAudioOutput::VoiceVolume(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

void RecordingAudioOutput::Clear() {
    // Only the log is emptied. Live voices and the id counter stay, so voices started earlier can
    // still be paused or stopped.
    plays_.clear();
}

// ---- system -------------------------------------------------------------------------------------

AudioSystem* AudioSystem::Current() {
    World* w = World::current();
    return w ? &w->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetMasterVolume(float v) {
    masterVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSystem::SetPaused(bool p) {
    // An unchanged value returns here so that sources hear only real transitions, not a second
    // pause or resume.
    if (p == paused_) return;
    paused_ = p;
    for (auto& ref : sources_)
        if (AudioSource* s = ref.get()) s->OnGlobalPause(p);
}

void AudioSystem::OnLateFrame(World& world) {
    if (paused_) return;
    const float dt = world.time().unscaledDeltaTime;
    // The index and the fresh size check keep the loop valid if a Tick adds a source and the
    // vector reallocates. Dead entries are erased afterwards so that no index shifts under the
    // loop.
    for (size_t i = 0; i < sources_.size(); ++i)
        if (AudioSource* s = sources_[i].get()) s->Tick(dt);
    sources_.erase(
        std::remove_if(sources_.begin(), sources_.end(), [](const Ref<AudioSource>& r) { return !r.get(); }),
        sources_.end());
}

void AudioSystem::AddSource(AudioSource* s) {
    sources_.emplace_back(s);
}

}  // namespace engine
