#pragma once
// Mixes the poses of several clips by weight and writes the result to a hierarchy. Used by the
// Animation and Animator components and by AnimationClip::SampleAnimation.
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Component;

class PoseBlender {
public:
    explicit PoseBlender(GameObject* root) : root_(root) {}

    /// Adds `clip` sampled at `clipTime` (already wrapped) with `weight`.
    void Add(const AnimationClip& clip, float clipTime, float weight);
    /// Writes each animated property: the weighted mean of the clips, mixed with the current value
    /// when the weights add up to less than 1.
    void Apply();

private:
    struct Target {
        GameObject* object = nullptr;
        const AnimationTrack* track = nullptr;  ///< the first track that named this target
        Vector4 sum;
        float weight = 0;
        Vector4 best;
        float bestWeight = -1;
    };
    Target& TargetFor(GameObject* object, const AnimationTrack& track);
    void ApplyTarget(Target& t);

    GameObject* root_;
    std::vector<Target> targets_;
};

}  // namespace engine
