#pragma once
#include <string>
#include <vector>

#include "engine/Script.h"

namespace game {

class CoinAddingAnimMenu;
class FreeCoinsScript;
class MenuScript;

/// The free-coins panel: seven day buttons, each collectable, waiting or collected, the countdown
/// of the next day and the badge on the menu's free-coins button.
class FreeCoinsUI : public engine::Behaviour {
    CSIM_CLASS(FreeCoinsUI, engine::Behaviour)
public:
    using SceneObject = engine::Ref<engine::GameObject>;
    using SceneObjects = std::vector<SceneObject>;

    SceneObject InternetMsg, FreeCoinsDialogue, NotificatoionVec;
    engine::Ref<FreeCoinsScript> FreeCoinsssScript;
    SceneObjects CollectDayCoinBtn, CollectDayWaitingBtn;
    std::vector<engine::Ref<engine::Text>> TimeShow;
    /// The panel's balance; counts up again after a coin reward.
    engine::Ref<CoinAddingAnimMenu> CoinsCountUp;
    bool InitBool = false;
    engine::Ref<MenuScript> MS;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void FreeCoinsBtn_Click();
    void FreeCoins_CrossBtn_Click();
    void RewardedAdShow_1(int unused);
    void GetFreeCoinsRewards();
    void ShowTimeRemaining(std::string text);
    /// The collected days as the store has them, at menu start.
    void RestoreRewardDays();
    /// Countdown texts 1 to 6 (index 0 is never a countdown).
    void HideCountdowns();
    void ShowCountdown(int day);
    void ShowCollected(int day);
};

}  // namespace game
