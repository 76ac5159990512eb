#pragma once
// The clip-list animation player: named states over its clips, each with its own time, speed,
// weight and enabled flag. Enabled states advance with game time every frame (after Update,
// before LateUpdate) and their weighted poses are written to the object and its children.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimationState {
    std::string name;
    Ref<AnimationClip> clip;
    float time = 0;  ///< seconds, not wrapped
    float speed = 1;
    float weight = 1;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;  ///< the clip's unless the player or a script sets one

    float length() const;
    /// time / length (0 for an empty clip).
    float normalizedTime() const;
    void SetNormalizedTime(float t);

    float fadeTarget = -1;  ///< CrossFade: weight goal (-1 when not fading)
    float fadeRate = 0;     ///< weight change per second
};

class Animation : public Component {
    CSIM_CLASS(Animation, Component)
public:
    Animation() = default;
    /// Copies the clips and settings; playback state starts afresh.
    Animation(const Animation& other);

    /// Plays the named state (the default clip when empty), stopping the others. A state that is
    /// already playing keeps its time. Unknown names are logged and ignored.
    void Play(std::string_view stateName = {});
    /// Fades the named state in and the others out over `fadeLength` seconds.
    void CrossFade(std::string_view stateName, float fadeLength = 0.3f);
    /// Stops and rewinds the named state, or all states when empty.
    void Stop(std::string_view stateName = {});
    void Rewind(std::string_view stateName = {});
    bool IsPlaying(std::string_view stateName) const;
    bool isPlaying() const;
    /// Applies the pose of the enabled states at their current times, now.
    void Sample();

    /// The state of a clip by name; null when there is none.
    AnimationState* state(std::string_view stateName);
    AnimationState* operator[](std::string_view stateName) { return state(stateName); }
    const std::vector<AnimationState>& states();
    void AddClip(AnimationClip* newClip, std::string_view stateName = {});
    int GetClipCount();

    /// Advances the enabled states by `dt` seconds and applies the pose (the animation system calls it).
    void Tick(float dt);

    Ref<AnimationClip> clip;  ///< default clip
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  ///< Default keeps each clip's own

protected:
    void OnEnableChanged(bool nowEnabled) override;

private:
    void SyncStates();
    void ApplyPose();
    WrapMode EffectiveWrap(const AnimationState& s) const;

    std::vector<AnimationState> states_;
    bool registered_ = false;
};

}  // namespace engine
