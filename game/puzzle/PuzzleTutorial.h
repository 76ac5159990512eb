#pragma once
#include <vector>

#include "engine/Script.h"

namespace game {

/// The hand-pointer tutorial of the first puzzle: each placed piece unlocks the next one and
/// moves the hand on; step 2 shows a tip that the player closes (Tut3), which counts as a step.
class PuzzleTutorial : public engine::Behaviour {
    CSIM_CLASS(PuzzleTutorial, engine::Behaviour)
public:
    static engine::Ref<PuzzleTutorial> instance;

    std::vector<engine::Ref<engine::GameObject>> Hands;
    std::vector<engine::Ref<engine::GameObject>> Parts;
    std::vector<engine::Ref<engine::GameObject>> Tut3Parts;

    void Start() override;
    void OnDestroy() override;
    void Next(int Count);
    void Tut3();
};

}  // namespace game
