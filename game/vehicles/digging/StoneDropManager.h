#pragma once
#include "engine/Script.h"

namespace game {

/// Two guide paths: to the stones while the bucket is empty, to the drop while it holds one.
class StoneDropManager : public engine::Behaviour {
    CSIM_CLASS(StoneDropManager, engine::Behaviour)
public:
    static engine::Ref<StoneDropManager> Static;
    engine::Ref<engine::GameObject> path1, path2;

    void Awake() override;
    void path1Complete();
    void path2Complete();
};

}  // namespace game
