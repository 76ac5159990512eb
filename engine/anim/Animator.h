#pragma once
// A state player: one state per clip, named like the clip. The current state plays with game time
// times `speed`; looping clips repeat, the others hold their last pose. Enabling the component
// starts the default state from its beginning. Parameters are stored for scripts and tests.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float length = 0;
    float normalizedTime = 0;  ///< grows past 1 for looping states
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
    CSIM_CLASS(Animator, Component)
public:
    Animator() = default;
    /// Copies the states and settings; playback and parameters start afresh.
    Animator(const Animator& other);

    /// Switches to the state at `normalizedTime` of its length. `layer` is accepted for source
    /// compatibility; there is one layer. Unknown names are logged and ignored.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    /// Play with the defaults, for UI events and animation events.
    void PlayState(std::string stateName) { Play(stateName); }
    /// Back to the default state at its beginning.
    void Rebind();

    const std::string& currentStateName() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
    bool HasState(std::string_view stateName) const { return FindClip(stateName) != nullptr; }

    void SetTrigger(std::string name) { triggers_[std::move(name)] = true; }
    void ResetTrigger(std::string name) { triggers_[std::move(name)] = false; }
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int v) { ints_[std::string(name)] = v; }
    int GetInteger(std::string_view name) const;

    /// Advances the current state by `dt` seconds and applies its pose (the animation system calls it).
    void Tick(float dt);

    std::vector<Ref<AnimationClip>> clips;
    std::string defaultState;  ///< empty: the first clip
    float speed = 1;
    bool applyRootMotion = false;
    /// Keeps the current state and time across disable and enable.
    bool keepStateOnDisable = false;

protected:
    void OnEnableChanged(bool nowEnabled) override;

private:
    AnimationClip* FindClip(std::string_view stateName) const;
    AnimationClip* current() const { return current_.get(); }

    Ref<AnimationClip> current_;
    std::string currentName_;
    float time_ = 0;
    bool started_ = false;
    bool registered_ = false;
    std::map<std::string, bool, std::less<>> triggers_, bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
};

}  // namespace engine
