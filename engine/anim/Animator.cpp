/*
 * Plays one clip at a time on a game object. Play and Rebind choose the clip and set time_; Tick
 * then advances time_, poses the hierarchy through PoseBlender and hands the covered span to
 * AnimationSystem::FireEvents. time_ is never wrapped when stored, so loop counts and event spans
 * can be derived from it. The parameter maps do not influence which state plays.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PoseBlend.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(Animator) {
    CSIM_FIELD(clips);
    CSIM_FIELD(defaultState);
    CSIM_FIELD(speed);
    CSIM_FIELD(applyRootMotion);
    CSIM_FIELD(keepStateOnDisable);
    // A member pointer carries no default arguments, so the one-argument PlayState is bound under
    // the name Play.
    r.method("Play", &Animator::PlayState);
    CSIM_METHOD(SetTrigger);
    CSIM_METHOD(ResetTrigger);
    CSIM_METHOD(Rebind);
}

// registered_ is left false as well, so the copy adds itself to the animation system when it is
// first enabled.
Animator::Animator(const Animator& other)
    : Component(other),
      clips(other.clips),
      defaultState(other.defaultState),
      speed(other.speed),
      applyRootMotion(other.applyRootMotion),
      keepStateOnDisable(other.keepStateOnDisable) {}

AnimationClip* Animator::FindClip(std::string_view stateName) const {
    // Null entries are skipped, and the first of several clips with the same name wins.
    for (const auto& c : clips)
        if (AnimationClip* p = c.get(); p && p->name() == stateName) return p;
    return nullptr;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    (void)layer;
    AnimationClip* c = FindClip(stateName);
    if (!c) {
        Log().warn("Animator on {}: no state \"{}\"", gameObject() ? gameObject()->path() : "?", stateName);
        // Leaving before any field changes lets the current state play on after a wrong name.
        return;
    }
    current_ = c;
    currentName_ = stateName;
    time_ = normalizedTime * c->duration();
    started_ = true;
}

void Animator::Rebind() {
    started_ = false;
    current_ = nullptr;
    currentName_.clear();
    time_ = 0;
    // If defaultState matches no clip, Play only logs; started_ stays false, so the next enable
    // tries again.
    if (!defaultState.empty()) {
        Play(defaultState);
    } else {
        for (const auto& c : clips)
            if (c) {
                Play(c->name());
                break;
            }
    }
}

const std::string& Animator::currentStateName() const {
    return currentName_;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    (void)layer;
    AnimatorStateInfo info;
    if (const AnimationClip* c = current()) {
        info.name = currentName_;
        info.length = c->duration();
        // 3 seconds into a looping 2 second clip gives 1.5; a clip of zero length reports 0
        // instead of dividing by it.
        info.normalizedTime = info.length > 0 ? time_ / info.length : 0;
        info.loop = c->looping();
    }
    return info;
}

// Reading does not consume a trigger: it stays set until ResetTrigger. Names that were never set
// read as false.
bool Animator::GetTrigger(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}
bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
int Animator::GetInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Animator::Tick(float dt) {
    AnimationClip* c = current();
    if (!c) return;
    const float from = time_;
    time_ += dt * speed;
    const float len = c->duration();
    const bool loop = c->looping();
    PoseBlender blender(gameObject());
    // Only the sampled time is wrapped or clamped. A 1 second clip that does not loop, going from
    // 0.9 to 1.1, is posed at 1.0.
    blender.Add(*c, loop ? c->WrapTime(time_) : Mathf::Clamp(time_, 0.0f, len), 1);
    blender.Apply();
    // Once `from` has reached the end of a clip that does not loop, nothing more fires, so its
    // last events are sent once. Running backwards sends none. Firing comes last, so a receiver
    // that calls Play keeps its new state and time.
    if (time_ > from && (loop || from < len))
        AnimationSystem::FireEvents(gameObject(), *c, from, loop ? time_ : std::min(time_, len), loop,
                                    !loop && time_ >= len);
}

void Animator::OnEnableChanged(bool nowEnabled) {
    if (!nowEnabled) return;
    // Registration happens once; while disabled, the entry stays in the list and is skipped there.
    if (!registered_) {
        registered_ = true;
        gameObject()->world()->GetSystem<AnimationSystem>().AddPlayer(this);
    }
    if (!keepStateOnDisable || !started_) Rebind();
}

}  // namespace engine
