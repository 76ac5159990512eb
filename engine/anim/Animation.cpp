/*
 * Keeps a playback state per clip name, advances the enabled ones and blends their weighted poses
 * onto the object. States are built lazily from the clip list and the default clip, so calls that
 * look up or change them sync first, while the const queries read what is already there. Play,
 * CrossFade and Stop leave the pose alone and set flags, times, weights and fade goals. Tick turns
 * those into motion, applies the pose, retires finished states and then fires events, last because
 * a receiver may change or destroy the player.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PoseBlend.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(Animation) {
    CSIM_FIELD(clip);
    CSIM_FIELD(clips);
    CSIM_FIELD(playAutomatically);
    CSIM_FIELD(wrapMode);
    CSIM_METHOD(Play);
    CSIM_METHOD(Stop);
    CSIM_METHOD(Rewind);
    CSIM_METHOD(Sample);
}

float AnimationState::length() const {
    const AnimationClip* c = clip.get();
    return c ? c->duration() : 0.0f;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? time / len : 0.0f;
}

// The value is not clamped: 1.5 on a 2 second clip stores 3 seconds, which a looping state samples
// at 1 second.
void AnimationState::SetNormalizedTime(float t) {
    time = t * length();
}

Animation::Animation(const Animation& other)
    : Component(other),
      clip(other.clip),
      clips(other.clips),
      playAutomatically(other.playAutomatically),
      wrapMode(other.wrapMode) {}

// Adds missing states but removes and resets none, so playback survives a change to the clip list.
// The name is the key: a second clip with the same name gets no state of its own. Adding a state
// can move the vector's storage, so AnimationState pointers held from earlier calls may dangle
// afterwards.
void Animation::SyncStates() {
    auto add = [this](AnimationClip* c, std::string_view stateName) {
        if (!c) return;
        std::string n(stateName.empty() ? std::string_view(c->name()) : stateName);
        for (auto& s : states_)
            if (s.name == n) {
                if (!s.clip) s.clip = c;
                return;
            }
        AnimationState s;
        s.name = std::move(n);
        s.clip = c;
        s.wrapMode = c->wrapMode;
        states_.push_back(std::move(s));
    };
    for (const auto& c : clips) add(c.get(), {});
    add(clip.get(), {});
}

const std::vector<AnimationState>& Animation::states() {
    SyncStates();
    return states_;
}

AnimationState* Animation::state(std::string_view stateName) {
    SyncStates();
    for (auto& s : states_)
        if (s.name == stateName) return &s;
    return nullptr;
}

// The clip gets a state under its own name from SyncStates, and a second one if stateName differs.
// A clip "walk" added as "stroll" thus has two states with separate times. A state that already
// uses the name is kept as it is.
void Animation::AddClip(AnimationClip* newClip, std::string_view stateName) {
    if (!newClip) return;
    if (std::find(clips.begin(), clips.end(), Ref<AnimationClip>(newClip)) == clips.end())
        clips.emplace_back(newClip);
    SyncStates();
    if (!stateName.empty() && !state(stateName)) {
        AnimationState s;
        s.name = stateName;
        s.clip = newClip;
        s.wrapMode = newClip->wrapMode;
        states_.push_back(std::move(s));
    }
}

int Animation::GetClipCount() {
    return static_cast<int>(states().size());
}

void Animation::Play(std::string_view stateName) {
    std::string n(stateName.empty() && clip ? std::string_view(clip->name()) : stateName);
    AnimationState* s = state(n);
    if (!s) {
        Log().warn("Animation on {}: no clip named \"{}\" to play", gameObject() ? gameObject()->path() : "?",
                   n);
        return;
    }
    for (auto& other : states_)
        if (&other != s) {
            other.enabled = false;
            other.time = 0;
            other.fadeTarget = -1;
        }
    // A state that is fading out is still enabled, so playing it again carries on from its current
    // time at full weight.
    if (!s->enabled) s->time = 0;
    s->enabled = true;
    s->weight = 1;
    s->fadeTarget = -1;
}

void Animation::CrossFade(std::string_view stateName, float fadeLength) {
    AnimationState* s = state(stateName);
    if (!s) {
        Log().warn("Animation on {}: no clip named \"{}\" to fade to",
                   gameObject() ? gameObject()->path() : "?", stateName);
        return;
    }
    if (fadeLength <= 0) {
        Play(stateName);
        return;
    }
    // The rate covers a full unit of weight: a 0.5 second fade gives 2 per second, so a state
    // already down to 0.4 reaches zero in 0.2 seconds.
    const float rate = 1.0f / fadeLength;
    for (auto& other : states_) {
        if (&other == s || !other.enabled) continue;
        other.fadeTarget = 0;
        other.fadeRate = rate;
    }
    // A state that is already playing keeps its time and weight and climbs from there, which
    // avoids a jump in the pose.
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
    }
    s->fadeTarget = 1;
    s->fadeRate = rate;
}

void Animation::Stop(std::string_view stateName) {
    SyncStates();
    for (auto& s : states_)
        if (stateName.empty() || s.name == stateName) {
            s.enabled = false;
            s.time = 0;
            s.fadeTarget = -1;
        }
}

void Animation::Rewind(std::string_view stateName) {
    SyncStates();
    for (auto& s : states_)
        if (stateName.empty() || s.name == stateName) s.time = 0;
}

// Does not sync, being const; a clip that has no state yet simply reads as not playing.
bool Animation::IsPlaying(std::string_view stateName) const {
    for (const auto& s : states_)
        if (s.name == stateName) return s.enabled;
    return false;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

// The state's mode, first copied from the clip, wins over the player's. Default in both behaves
// like Once: ApplyPose clamps it and Tick ends it.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    return wrapMode;
}

void Animation::ApplyPose() {
    PoseBlender blender(gameObject());
    for (const auto& s : states_) {
        const AnimationClip* c = s.clip.get();
        if (!s.enabled || s.weight <= 0 || !c) continue;
        const float len = c->duration();
        float t = s.time;
        // Wrapping affects the sampled time, not the stored one. With 3.5 seconds on a 2 second
        // clip, Loop samples 1.5, PingPong 0.5 and the clamped modes 2.
        switch (EffectiveWrap(s)) {
            case WrapMode::Loop:
                t = Mathf::Repeat(t, len);
                break;
            case WrapMode::PingPong:
                t = Mathf::PingPong(t, len);
                break;
            default:
                t = Mathf::Clamp(t, 0.0f, len);
                break;
        }
        blender.Add(*c, t, s.weight);
    }
    blender.Apply();
}

void Animation::Sample() {
    SyncStates();
    ApplyPose();
}

void Animation::Tick(float dt) {
    SyncStates();
    struct Passed {
        Ref<AnimationClip> clip;
        float from, to;
        bool loop, end;
    };
    // Ranges and clip references are copied out of the states, because event receivers may alter
    // or free the states during the last loop.
    std::vector<Passed> passed;
    std::vector<size_t> finished;
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        const AnimationClip* c = s.clip.get();
        if (!s.enabled || !c) continue;
        if (s.fadeTarget >= 0) {
            s.weight = Mathf::MoveTowards(s.weight, s.fadeTarget, s.fadeRate * dt);
            if (s.weight == s.fadeTarget) {
                if (s.fadeTarget <= 0) finished.push_back(i);
                s.fadeTarget = -1;
            }
        }
        const float from = s.time;
        s.time += dt * s.speed;
        const WrapMode wrap = EffectiveWrap(s);
        const bool loop = wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
        const float len = c->duration();
        // ClampForever stays enabled and holds its last pose, and reverse playback does not end
        // here.
        const bool ends = !loop && wrap != WrapMode::ClampForever && s.speed >= 0 && s.time >= len;
        // An ending state's range stops at the clip's end: from 0.9 with a 0.25 second step on a 1
        // second clip, it is 0.9 to 1, not 1.15. Reverse or halted playback passes no events.
        if (s.speed >= 0 && s.time > from) passed.push_back({s.clip, from, ends ? len : s.time, loop, ends});
        if (ends) finished.push_back(i);
    }
    // Must run before the finished states are disabled, or their closing pose would be skipped.
    ApplyPose();
    for (size_t i : finished) {
        states_[i].enabled = false;
        states_[i].time = 0;
        // A fade-out leaves the weight at 0; restoring 1 lets the state show again if a script
        // merely enables it.
        states_[i].weight = 1;
    }
    // A receiver may destroy this player; hold the object by reference.
    Ref<GameObject> owner(gameObject());
    for (const auto& p : passed)
        if (const AnimationClip* c = p.clip.get(); c && owner)
            AnimationSystem::FireEvents(owner.get(), *c, p.from, p.to, p.loop, p.end);
}

void Animation::OnEnableChanged(bool nowEnabled) {
    if (nowEnabled) {
        // Disabling does not clear the flag, so enabling again does not add the player to the
        // system twice.
        if (!registered_) {
            registered_ = true;
            gameObject()->world()->GetSystem<AnimationSystem>().AddPlayer(this);
        }
        if (playAutomatically && clip) Play();
    } else {
        Stop();
    }
}

}  // namespace engine
