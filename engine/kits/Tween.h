#pragma once
// Time-based interpolation of one property of one object: rotate a transform to given angles, fade
// a colour. Tweens advance after Update on scaled time (a paused game pauses them), land exactly
// on the target value, and a new tween of the same property of the same object replaces the old.
#include <concepts>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/World.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine };

/// Eased progress for t in [0, 1]; every curve maps 0 to 0 and 1 to 1.
float ApplyEase(Ease ease, float t);

/// Names a running tween; stays valid (and inert) after the tween ends or its world goes away.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}
    /// Stops the tween where it is; the property keeps its current value.
    void Kill() const;
    /// Jumps to the end value and finishes (the completion callback runs).
    void Complete() const;
    bool active() const;
    /// Called once when the tween reaches its target (not when killed or replaced).
    const TweenHandle& OnComplete(std::function<void()> fn) const;
    const TweenHandle& SetEase(Ease ease) const;
    uint64_t id() const { return id_; }

private:
    uint64_t id_ = 0;
};

template <class C>
concept ColorAccessors = requires(C& c, const C& cc, Color k) {
    { cc.color() } -> std::convertible_to<Color>;
    c.SetColor(k);
};
template <class C>
concept ColorMember = requires(C& c) {
    { c.color } -> std::convertible_to<Color>;
};

struct Tween {
    /// Turns t to eulerTarget (degrees) over seconds. Each angle goes the short way round to the
    /// target, plus the whole turns the target holds beyond +-360: (0, 360, 0) from rest spins once
    /// about y, (0, -360, 0) spins once the other way.
    static TweenHandle RotateTo(Transform* t, Vector3 eulerTarget, float seconds, bool local = true);

    /// Fades the colour of a sprite renderer, an image or any component with color()/SetColor() or
    /// a public `color` member, from its current colour to target over seconds.
    template <class C>
    requires(ColorAccessors<C> || ColorMember<C>) static TweenHandle
        FadeSpriteColor(C* target, Color to, float seconds) {
        if (!target) return {};
        if constexpr (ColorAccessors<C>) {
            return FadeColor(
                target, [target] { return Color(target->color()); },
                [target](Color c) { target->SetColor(c); }, to, seconds);
        } else {
            return FadeColor(
                target, [target] { return Color(target->color); }, [target](Color c) { target->color = c; },
                to, seconds);
        }
    }

    /// Generic colour fade; get/set are only called while owner is alive.
    static TweenHandle FadeColor(Object* owner, std::function<Color()> get, std::function<void(Color)> set,
                                 Color to, float seconds);

    /// Kills every tween on the object.
    static void Kill(const Object* target);
    /// Tweens running in the current world.
    static int activeCount();
};

/// Runs the tweens of one world after Update.
class TweenSystem : public WorldSystem {
public:
    FramePhase framePhase() const override { return FramePhase::Animation; }
    explicit TweenSystem(World&) {}
    int priority() const override { return 50; }
    void OnAfterUpdate(World& world) override;

    enum class Property { Rotation, Color };
    struct Entry {
        uint64_t id = 0;
        Ref<Object> target;
        Property property = Property::Rotation;
        float duration = 0;
        float elapsed = 0;
        Ease ease = Ease::Linear;
        std::function<void(float)> apply;  ///< eased progress in [0, 1]; 1 sets the exact target
        std::function<void()> onComplete;
    };
    uint64_t Add(Entry e);
    Entry* Find(uint64_t id);
    void Remove(uint64_t id);
    void Finish(uint64_t id);
    void RemoveTarget(const Object* target);
    void RemoveProperty(const Object* target, Property property);
    int count() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
