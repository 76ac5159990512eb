#pragma once
#include <string>
#include <vector>

#include "engine/Script.h"

namespace game {

/// Steps an animated model through its clips pose by pose, one pose per tap: `numsteps` evenly
/// spaced poses of a clip, then on to the first pose of the next clip.
class AnimStepper : public engine::Behaviour {
    CSIM_CLASS(AnimStepper, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> target;
    int numsteps = 7;
    int cranim = 0;
    int crstep = -1;
    std::string crname;
    float crtime = 0;
    engine::Ref<engine::Animation> anim;
    std::vector<std::string> clips;

    void Start() override;
    void Update() override;
    void StepNext();

private:
    void Pose();
};

}  // namespace game
