#pragma once
#include "engine/Script.h"

namespace game {

class levelData;
class GamanagerScript;

/// On-foot hand-over: takes the chase camera and controls away, then after a while hides itself
/// and brings on the level's walking person.
class ThisOFF : public engine::Behaviour {
    CSIM_CLASS(ThisOFF, engine::Behaviour)
public:
    engine::Ref<levelData> LD;
    engine::Ref<GamanagerScript> GM;

    void Start() override;
    engine::Coroutine CameraOffNextFrame();
    void CameraOff();
    void OffThis();
};

}  // namespace game
