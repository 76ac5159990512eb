#pragma once
#include "engine/core/World.h"

namespace game {

/// The start-up scene: keeps the screen awake in landscape, then after 4 seconds either loads the
/// menu or, until the player has accepted it once, shows the privacy notice.
class SplashScript : public engine::Behaviour {
    CSIM_CLASS(SplashScript, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> privacyPanel;

    void Start() override;
    void loadmenu();
    void StartGame();
    void PrivacyDecision();
    void Privacypolicy_call();
};

}  // namespace game
