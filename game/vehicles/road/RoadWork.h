#pragma once
#include "engine/Script.h"

namespace game {

/// One job of a road level, judged from the world: once every item is done it shows `arms` (the
/// zone that hands the level on, its arrow) and never takes them back. Jobs: "drill" (a piece's
/// drilled patch shows), "pave" (a piece's marking has turned white), "carry" (an item lies over
/// `place`), "clear" (an item lies wholly off the road, beyond `roadHalfWidth` of its centre line);
/// no job is done at once. The first unfinished job by `order` tells the player what to do in the
/// level's instruction line, `say` with "{done}" and "{count}" filled in; once all are done the
/// last one shows `sayDone`.
class RoadWork : public engine::Behaviour {
    CSIM_CLASS(RoadWork, engine::Behaviour)
public:
    std::string job;
    std::vector<engine::Ref<engine::GameObject>> items;
    engine::Ref<engine::Collider> place;
    float roadHalfWidth = 4.4f;
    std::vector<engine::Ref<engine::GameObject>> arms;
    int order = 0;
    std::string say;
    std::string sayDone;
    int doneCount = 0;  ///< items done at the last look
    bool done = false;

    void Start() override;
    void Update() override;

    bool ItemDone(engine::GameObject* item) const;

private:
    void Look();
    void Tell();
    std::string shown_;
};

}  // namespace game
