#pragma once
// Steps the players of a world: Animation and Animator after Update and the delayed calls (before
// LateUpdate), particle systems after LateUpdate. All use game (scaled) time.
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/World.h"

namespace engine {

class AnimationSystem : public WorldSystem {
public:
    FramePhase framePhase() const override { return FramePhase::Animation; }
    explicit AnimationSystem(World&) {}
    int priority() const override { return 100; }
    void OnAfterUpdate(World& world) override;
    void OnLateFrame(World& world) override;

    void AddPlayer(Component* c) { players_.emplace_back(c); }
    void AddParticles(Component* c) { particles_.emplace_back(c); }

    /// Sends the events of `clip` that playback passes going from `from` to `to` seconds (not
    /// wrapped; a looping clip repeats its events every cycle) to `target`, in time order.
    /// `includeEnd` also fires events exactly at `to` (the last frame of a clip that stops).
    static void FireEvents(GameObject* target, const AnimationClip& clip, float from, float to, bool loop,
                           bool includeEnd);

private:
    std::vector<Ref<Component>> players_;
    std::vector<Ref<Component>> particles_;
};

}  // namespace engine
