#pragma once
// Keyframed animation of a hierarchy: each track drives one property of the animated object or of
// a descendant found by its relative path ("Arm/Bucket"). Values between keys are interpolated
// linearly (rotations spherically); the active flag and events are steps.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class GameObject;
class Transform;

/// Numbered as scene files store them. Default means Once.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

enum class AnimProperty {
    LocalPosition,
    LocalEulerAngles,
    LocalRotation,  ///< keys hold quaternions (x, y, z, w)
    LocalScale,
    Active,  ///< key x above 0.5 is active
    Field,   ///< a reflected float, int or bool field of a component: `component`.`field`, key x
};

struct AnimationKey {
    float time = 0;
    Vector4 value;
};

struct AnimationTrack {
    std::string path;  ///< empty: the animated object itself
    AnimProperty property = AnimProperty::LocalPosition;
    std::string component, field;    ///< for Field tracks
    std::vector<AnimationKey> keys;  ///< ascending time

    /// The value at `time`, clamped to the first and last key.
    Vector4 Evaluate(float time) const;
    /// Steps (no interpolation) for the active flag and for int and bool fields.
    bool stepped() const { return property == AnimProperty::Active; }
};

/// Calls `function` by name (SendMessage) on the animated object when playback passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string function;
    Arg argument;
};

class AnimationClip : public Object {
    CSIM_CLASS(AnimationClip, Object)
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string_view clipName) { name_ = clipName; }

    /// `length` when set, else the time of the last key or event.
    float duration() const;
    bool looping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
    /// Playback time `t` mapped into the clip by the wrap mode.
    float WrapTime(float t) const;

    AnimationTrack& AddTrack(std::string_view path, AnimProperty property);
    /// Keys of a vector track (position, Euler angles, scale) or a rotation track (quaternions).
    AnimationClip& AddKey(std::string_view path, AnimProperty property, float time, Vector3 value);
    AnimationClip& AddRotationKey(std::string_view path, float time, Quaternion value);
    AnimationClip& AddActiveKey(std::string_view path, float time, bool active);
    AnimationClip& AddFieldKey(std::string_view path, std::string_view component, std::string_view field,
                               float time, float value);
    AnimationClip& AddEvent(float time, std::string_view function, Arg argument = {});

    /// Applies the pose at `time` (wrapped) to `root` and its descendants at full weight.
    void SampleAnimation(GameObject* root, float time) const;

    float length = 0;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

/// Parses the clip format of content/animations/<name>.json; throws std::runtime_error with the
/// reason when the text is not a valid clip.
void ParseAnimationClip(std::string_view jsonText, AnimationClip& out);

}  // namespace engine
