#pragma once
#include <string>
#include <vector>

#include "engine/Script.h"

namespace game {

/// Level marker: one per level of a mode, normally inactive. Activated, it adds its level scene.
class leveldata1 : public engine::Behaviour {
    CSIM_CLASS(leveldata1, engine::Behaviour)
public:
    std::string Name;  ///< the level scene added on top of scene 2
    engine::Ref<engine::GameObject> CameraPos;
    std::vector<engine::Ref<engine::GameObject>> Rocks;

    void Start() override;
    void CamPosOn();
};

/// Environment pieces of the first two auto-excavator levels, removed in the level that lacks them.
class CheckENVIRONMENT : public engine::Behaviour {
    CSIM_CLASS(CheckENVIRONMENT, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> M1L1;
    void Start() override;
};

}  // namespace game
