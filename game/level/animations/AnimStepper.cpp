/*
 * Holds a model on one pose and moves it on when the left mouse button is released. Start collects
 * the clip names, StepNext picks the clip and time, and Pose applies them. Update samples the
 * chosen pose again each frame.
 */
#include "game/level/animations/AnimStepper.h"

#include <algorithm>

namespace game {

using namespace engine;

CSIM_REFLECT(AnimStepper) {
    CSIM_FIELD(target);
    CSIM_FIELD(numsteps);
    CSIM_FIELD(cranim);
    CSIM_FIELD(crstep);
    CSIM_FIELD(crname);
    CSIM_FIELD(crtime);
    CSIM_FIELD(anim);
    CSIM_FIELD(clips);
    CSIM_METHOD(StepNext);
}

void AnimStepper::Start() {
    if (!target) return;
    anim = target->GetComponent<Animation>();
    if (!anim) return;
    for (const AnimationState& s : anim->states()) clips.push_back(s.name);
}

void AnimStepper::StepNext() {
    if (!anim || clips.empty()) return;
    // From the initial -1 the first tap lands on pose 0. With numsteps 7, pose 3 sits at 3/6 = 0.5
    // of the clip, and the eighth tap reaches 7 and moves to the next clip.
    crstep += 1;
    if (crstep >= numsteps) {
        if (AnimationState* s = anim->state(crname)) {
            // Without this the old clip would keep its weight and blend into the new pose.
            s->weight = 0;
            s->enabled = false;
        }
        cranim = (cranim + 1) % static_cast<int>(clips.size());
        crstep = 0;
    }
    // cranim is a public field, so it is brought into range before it indexes clips.
    cranim = std::clamp(cranim, 0, static_cast<int>(clips.size()) - 1);
    crname = clips[static_cast<size_t>(cranim)];
    // One step (or none) is the clip's start; otherwise the poses span the clip end to end.
    crtime = numsteps > 1
                 ? std::clamp(static_cast<float>(crstep) / static_cast<float>(numsteps - 1), 0.0f, 1.0f)
                 : 0.0f;
    if (AnimationState* s = anim->state(crname)) {
        s->weight = 1;
        s->enabled = true;
        s->speed = 0;  // held at the chosen pose, not played on
    }
    Pose();
}

void AnimStepper::Update() {
    if (!target || !anim || clips.empty()) return;
    if (Input::GetMouseButtonUp(0)) StepNext();
    if (!crname.empty()) Pose();
}

void AnimStepper::Pose() {
    AnimationState* s = anim ? anim->state(crname) : nullptr;
    if (!s) return;
    s->SetNormalizedTime(crtime);
    anim->Sample();
}

}  // namespace game
