/*
 * Drives the daily-reward panel from the stored RewardDay, which is the number of days collected
 * and so also the index of the next one. LateUpdate waits for the timer's RewardBool and then
 * turns that day's button collectable. MenuScript restores the collected days at start and calls
 * back here when a reward is taken, which restarts the timer.
 */
#include "game/menu/FreeCoinsUI.h"

#include "game/core/Keys.h"
#include "game/menu/CoinAddingAnimMenu.h"
#include "game/menu/FreeCoinsScript.h"
#include "game/menu/MenuScript.h"

namespace game {

using namespace engine;
namespace k = keys;

CSIM_REFLECT(FreeCoinsUI) {
    CSIM_FIELD(InternetMsg);
    CSIM_FIELD(FreeCoinsDialogue);
    CSIM_FIELD(NotificatoionVec);
    CSIM_FIELD(FreeCoinsssScript);
    CSIM_FIELD(CollectDayCoinBtn);
    CSIM_FIELD(CollectDayWaitingBtn);
    CSIM_FIELD(TimeShow);
    CSIM_FIELD(CoinsCountUp);
    CSIM_FIELD(InitBool);
    CSIM_FIELD(MS);
    CSIM_METHOD(FreeCoinsBtn_Click);
    CSIM_METHOD(FreeCoins_CrossBtn_Click);
    CSIM_METHOD(RewardedAdShow_1);
    CSIM_METHOD(GetFreeCoinsRewards);
    CSIM_METHOD(ShowTimeRemaining);
    CSIM_METHOD(RestoreRewardDays);
}

namespace {

constexpr int kDays = 7;

template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
    // A negative index, one past the end or an empty slot all give null, so lists shorter than
    // seven are accepted.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}

}  // namespace

void FreeCoinsUI::Awake() {
    FreeCoinsssScript = FindObjectOfType<FreeCoinsScript>();
}

void FreeCoinsUI::Start() {
    MS = FindObjectOfType<MenuScript>();
    InitBool = true;
}

void FreeCoinsUI::LateUpdate() {
    if (!InitBool) return;
    FreeCoinsScript* timer = FreeCoinsssScript.get();
    const int day = PlayerPrefs::GetInt(k::RewardDay);
    // Waits for the timer's signal. Days 0 and 7 pass this test but have no button to switch, so
    // for them only the flag is cleared.
    if (day > kDays || !timer || !timer->RewardBool) return;
    if (day >= 1 && day <= 6) {
        Show(SceneObject(At(CollectDayCoinBtn, day)));
        Hide(SceneObject(At(CollectDayWaitingBtn, day)));
        Show(NotificatoionVec);
    }
    // The signal is used up here, so the buttons are switched once per finished wait and not every
    // frame.
    timer->RewardBool = false;
}

void FreeCoinsUI::FreeCoinsBtn_Click() {
    Show(FreeCoinsDialogue);
}

void FreeCoinsUI::FreeCoins_CrossBtn_Click() {
    Hide(FreeCoinsDialogue);
}

void FreeCoinsUI::RewardedAdShow_1(int) {
    Show(InternetMsg);
}

void FreeCoinsUI::GetFreeCoinsRewards() {
    if (FreeCoinsScript* timer = FreeCoinsssScript.get()) {
        timer->GetReward();
        // From now on the menu's Start calls RestoreRewardDays; until the first reward the panel
        // keeps its scene state.
        PlayerPrefs::SetInt(k::PlayerRewardReload, 1);
    }
}

void FreeCoinsUI::ShowTimeRemaining(std::string text) {
    const int day = PlayerPrefs::GetInt(k::RewardDay);
    if (day >= 1 && day <= 6) SetText(Ref<Text>(At(TimeShow, day)), text);
}

void FreeCoinsUI::RestoreRewardDays() {
    const int r = PlayerPrefs::GetInt(k::RewardDay);
    // Every day before r was collected, not only the last one: day 1 starts collectable in the
    // scene and must not be offered a second time.
    for (int i = 0; i < r && i < kDays; ++i) ShowCollected(i);
    // With r = 3, days 0, 1 and 2 show as collected and the countdown text of day 3 comes on.
    if (r >= 1 && r <= 6) ShowCountdown(r);
}

void FreeCoinsUI::HideCountdowns() {
    for (int i = 1; i < static_cast<int>(TimeShow.size()); ++i)
        engine::SetEnabled(TimeShow[static_cast<size_t>(i)], false);
}

void FreeCoinsUI::ShowCountdown(int day) {
    engine::SetEnabled(Ref<Text>(At(TimeShow, day)), true);
}

void FreeCoinsUI::ShowCollected(int day) {
    Hide(SceneObject(At(CollectDayCoinBtn, day)));
    Show(SceneObject(At(CollectDayWaitingBtn, day)));
}

}  // namespace game
