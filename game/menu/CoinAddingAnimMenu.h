#pragma once
#include "engine/Script.h"

namespace game {

/// A number label that counts up from its shown value for two seconds, then settles on the
/// balance.
class CoinAddingAnimMenu : public engine::Behaviour {
    CSIM_CLASS(CoinAddingAnimMenu, engine::Behaviour)
public:
    engine::Ref<engine::Text> txt;  ///< its own label when not set in the scene
    int Score = 0;
    engine::Ref<engine::GameObject> CoindAddingSoundd;

    void OnEnable() override;
    void OnDisable() override;
    engine::Coroutine Counting();
    void DelayDisable();
};

}  // namespace game
