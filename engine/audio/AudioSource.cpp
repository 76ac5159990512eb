/*
 * Plays one main clip and overlapping one-shots, keeping its own clock for each and mirroring them
 * to an output hook when there is one. Since Tick decides from these clocks when a sound has
 * ended, isPlaying also works without output. A voice id of 0 means the hook has no voice for that
 * sound. There are two pauses, the source's own paused_ and the audio system's, and a voice is
 * resumed only when neither holds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(AudioSource) {
    CSIM_FIELD(clip);
    CSIM_FIELD(volume);
    CSIM_FIELD(pitch);
    CSIM_FIELD(loop);
    CSIM_FIELD(playOnAwake);
    CSIM_FIELD(mute);
    CSIM_METHOD(Play);
    CSIM_METHOD(Pause);
    CSIM_METHOD(UnPause);
    CSIM_METHOD(Stop);
}
CSIM_REFLECT(AudioListener) {}

// Only settings are copied. Sharing a voice id would let one source stop or alter the sound of the
// other.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute) {}

AudioSystem* AudioSource::system() {
    GameObject* go = gameObject();
    if (!go || !go->world()) return nullptr;
    AudioSystem& s = go->world()->GetSystem<AudioSystem>();
    // The source registers itself on first use rather than when enabled, and only once.
    if (!registered_) {
        registered_ = true;
        s.AddSource(this);
    }
    return &s;
}

float AudioSource::EffectiveVolume(float scale) const {
    if (mute) return 0;
    const GameObject* go = gameObject();
    const AudioSystem* s = go && go->world() ? go->world()->FindSystem<AudioSystem>() : nullptr;
    // Only `volume` is clamped here. A volume of 1.5 with a scale of 0.5 and a master volume of
    // 0.8 gives 0.4.
    return std::clamp(volume, 0.0f, 1.0f) * scale * (s ? s->masterVolume() : 1.0f);
}

void AudioSource::Play() {
    AudioClip* c = clip.get();
    if (!c) return;
    if (!isActiveAndEnabled()) {
        Log().warn("AudioSource on {}: cannot play while disabled",
                   gameObject() ? gameObject()->path() : "?");
        return;
    }
    AudioSystem* s = system();
    AudioOutputHook* out = s ? s->output() : nullptr;
    // A source has a single main voice, so a restart ends the previous one; one-shots keep
    // sounding.
    if (out && mainVoice_) out->Stop(mainVoice_);
    mainVoice_ = 0;
    // The started clip is remembered separately, so assigning another `clip` during playback does
    // not change when this one ends.
    playingClip_ = c;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    // Recording what was sent lets SyncVolumes call the hook only after a change.
    sentVolume_ = EffectiveVolume(1);
    sentPitch_ = pitch;
    if (out) {
        mainVoice_ = out->Play(*c, sentVolume_, loop);
        if (mainVoice_ && pitch != 1) out->SetPitch(mainVoice_, pitch);
        // A sound started during a system-wide pause is held at once, and OnGlobalPause resumes it
        // later.
        if (mainVoice_ && s->paused()) out->Pause(mainVoice_);
    }
}

void AudioSource::Pause() {
    // When nothing is playing, paused_ stays false; otherwise Tick would skip this source for no
    // reason.
    if (paused_ || (!playing_ && oneShots_.empty())) return;
    paused_ = true;
    AudioSystem* s = system();
    if (AudioOutputHook* out = s ? s->output() : nullptr) {
        if (mainVoice_) out->Pause(mainVoice_);
        for (auto& v : oneShots_)
            if (v.hookId) out->Pause(v.hookId);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioSystem* s = system();
    // While the whole system is paused the voices stay held. As paused_ is now false,
    // OnGlobalPause will resume them when that pause ends.
    if (AudioOutputHook* out = s && !s->paused() ? s->output() : nullptr) {
        if (mainVoice_) out->Resume(mainVoice_);
        for (auto& v : oneShots_)
            if (v.hookId) out->Resume(v.hookId);
    }
}

void AudioSource::StopVoices() {
    const GameObject* go = gameObject();
    // FindSystem is used here instead of system(), so stopping or destroying a source does not
    // register it.
    AudioSystem* s = go && go->world() ? go->world()->FindSystem<AudioSystem>() : nullptr;
    if (AudioOutputHook* out = s ? s->output() : nullptr) {
        if (mainVoice_) out->Stop(mainVoice_);
        for (auto& v : oneShots_)
            if (v.hookId) out->Stop(v.hookId);
    }
    mainVoice_ = 0;
    oneShots_.clear();
    playing_ = false;
    paused_ = false;
}

void AudioSource::Stop() {
    StopVoices();
    time_ = 0;
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c) return;
    if (!isActiveAndEnabled()) {
        Log().warn("AudioSource on {}: cannot play a one-shot while disabled",
                   gameObject() ? gameObject()->path() : "?");
        return;
    }
    AudioSystem* s = system();
    Voice v;
    v.clip = c;
    v.volumeScale = volumeScale;
    if (AudioOutputHook* out = s ? s->output() : nullptr) {
        v.hookId = out->PlayOneShot(*c, EffectiveVolume(volumeScale));
        if (v.hookId && pitch != 1) out->SetPitch(v.hookId, pitch);
        // Either pause holds the new voice, so it resumes along with the others.
        if (v.hookId && (paused_ || s->paused())) out->Pause(v.hookId);
    }
    // The voice is stored even without a hook id, so that Tick can time it and isPlaying reports
    // it.
    oneShots_.push_back(std::move(v));
}

void AudioSource::PlayClipAtPoint(AudioClip* c, Vector3 position, float vol) {
    World* w = World::current();
    if (!c || !w) return;
    GameObject* go = w->CreateGameObject("One shot audio");
    go->transform()->SetPosition(position);
    auto* src = go->AddComponent<AudioSource>();
    // With playOnAwake off, the explicit Play below is what starts the sound, after clip and
    // volume are set.
    src->playOnAwake = false;
    src->clip = c;
    src->volume = vol;
    src->Play();
    // The object outlives the clip by a small margin: a 2 second clip is removed after 2.05
    // seconds.
    w->Destroy(go, c->length() + 0.05f);
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::SyncVolumes() {
    const GameObject* go = gameObject();
    AudioSystem* s = go && go->world() ? go->world()->FindSystem<AudioSystem>() : nullptr;
    AudioOutputHook* out = s ? s->output() : nullptr;
    const float v = EffectiveVolume(1);
    // This one comparison also serves the one-shots: they share volume, mute and master volume
    // with the main voice, and their own scale is fixed when they start.
    if (v != sentVolume_) {
        sentVolume_ = v;
        if (out && mainVoice_) out->SetVolume(mainVoice_, v);
        if (out)
            for (auto& o : oneShots_)
                if (o.hookId) out->SetVolume(o.hookId, EffectiveVolume(o.volumeScale));
    }
    if (pitch != sentPitch_) {
        sentPitch_ = pitch;
        if (out && mainVoice_) out->SetPitch(mainVoice_, pitch);
    }
}

void AudioSource::Tick(float dt) {
    if (paused_) return;
    SyncVolumes();
    // A negative pitch still moves the clock forward: -2 with a dt of 0.1 adds 0.2, so the clip
    // reaches its end.
    const float step = dt * std::fabs(pitch);
    const GameObject* go = gameObject();
    AudioSystem* s = go && go->world() ? go->world()->FindSystem<AudioSystem>() : nullptr;
    AudioOutputHook* out = s ? s->output() : nullptr;
    if (playing_) {
        const AudioClip* c = playingClip_.get();
        const float len = c ? c->length() : 0;
        time_ += step;
        if (c && time_ >= len && loop) {
            // At 2.3 in a 2 second clip the clock wraps to 0.3. The voice is left alone because
            // Play already passed `loop` to the hook. The length check avoids fmod by zero.
            time_ = len > 0 ? std::fmod(time_, len) : 0;
        } else if (!c || time_ >= len) {
            // Reached when the clip has ended or its reference has become null.
            if (out && mainVoice_) out->Stop(mainVoice_);
            mainVoice_ = 0;
            playing_ = false;
            time_ = 0;
        }
    }
    for (auto& v : oneShots_) v.time += step;
    // This predicate also stops the voice. remove_if applies it exactly once per element, so each
    // finished one-shot is stopped a single time.
    auto done = [&](const Voice& v) {
        const AudioClip* c = v.clip.get();
        if (c && v.time < c->length()) return false;
        if (out && v.hookId) out->Stop(v.hookId);
        return true;
    };
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), done), oneShots_.end());
}

void AudioSource::OnGlobalPause(bool pausedNow) {
    // A source paused on its own already has its voices held, and the end of the system-wide pause
    // must not resume them.
    if (paused_) return;
    const GameObject* go = gameObject();
    AudioSystem* s = go && go->world() ? go->world()->FindSystem<AudioSystem>() : nullptr;
    AudioOutputHook* out = s ? s->output() : nullptr;
    if (!out) return;
    auto apply = [&](int id) {
        if (!id) return;
        if (pausedNow)
            out->Pause(id);
        else
            out->Resume(id);
    };
    apply(mainVoice_);
    for (auto& v : oneShots_) apply(v.hookId);
}

void AudioSource::OnEnableChanged(bool nowEnabled) {
    if (nowEnabled) {
        if (playOnAwake && clip) Play();
    } else {
        // Stop also resets the time, so enabling again starts the clip from its beginning.
        Stop();
    }
}

void AudioSource::OnDestroyInternal() {
    StopVoices();
}

// ---- listener statics ---------------------------------------------------------------------------

float AudioListener::volume() {
    // With no current audio system, the getters report full volume and not paused, and the setters
    // do nothing.
    AudioSystem* s = AudioSystem::Current();
    return s ? s->masterVolume() : 1.0f;
}
void AudioListener::SetVolume(float v) {
    if (AudioSystem* s = AudioSystem::Current()) s->SetMasterVolume(v);
}
bool AudioListener::pause() {
    AudioSystem* s = AudioSystem::Current();
    return s && s->paused();
}
void AudioListener::SetPause(bool p) {
    if (AudioSystem* s = AudioSystem::Current()) s->SetPaused(p);
}

}  // namespace engine
