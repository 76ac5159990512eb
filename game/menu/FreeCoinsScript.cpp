/*
 * Keeps the due time of the next reward in PlayerPrefs and counts down to it in a coroutine. Timer
 * reads the due time once, sends the remaining time to the panel every second and raises
 * RewardBool at the end, which FreeCoinsUI takes down again. GetReward stores a new due time and
 * restarts the countdown.
 */
#include "game/menu/FreeCoinsScript.h"

#include "game/core/Keys.h"
#include "game/menu/FreeCoinsUI.h"
#include "game/menu/MenuScript.h"

namespace game {

using namespace engine;
namespace k = keys;

CSIM_REFLECT(FreeCoinsScript) {
    CSIM_FIELD(RewardBool);
    CSIM_FIELD(FCU);
    CSIM_FIELD(MS);
    CSIM_METHOD(delayMenu);
    CSIM_METHOD(GetReward);
    CSIM_METHOD(Timer);
}

namespace {
constexpr double kWaitMinutes = 1440;
}

void FreeCoinsScript::Start() {
    FCU = FindObjectOfType<FreeCoinsUI>();
    Invoke(&FreeCoinsScript::delayMenu, 3.0f);
    StartCoroutine(&FreeCoinsScript::Timer);
}

void FreeCoinsScript::delayMenu() {
    MS = FindObjectOfType<MenuScript>();
}

void FreeCoinsScript::GetReward() {
    StoreDate(Clock::Now() + Seconds(kWaitMinutes * 60));
    // The running Timer holds its due time in a local, so only a restart picks up the new date.
    // Without the stop, two countdowns would write to the panel.
    StopCoroutine(&FreeCoinsScript::Timer);
    StartCoroutine(&FreeCoinsScript::Timer);
}

Coroutine FreeCoinsScript::Timer() {
    const DateTime due = StoredDate();
    RemaningTime = due - Clock::Now();
    // With no stored date, due is a moment before now, so the reward is ready at once and the loop
    // is skipped.
    if (TotalMinutes(RemaningTime) <= 0) RewardBool = true;
    while (TotalMinutes(RemaningTime) > 0) {
        RemaningTime = due - Clock::Now();
        if (FreeCoinsUI* ui = FCU.get()) ui->ShowTimeRemaining(CountdownText(RemaningTime));
        co_await WaitForSeconds(1.0f);
    }
    RewardBool = true;
}

std::string FreeCoinsScript::CountdownText(TimeSpan span) {
    // The last tick may land just past the due time: it reads 0:0:0, not a negative time.
    const TimeSpanParts p = Parts(span < TimeSpan::zero() ? TimeSpan::zero() : span);
    // Three hours, five minutes and nine seconds read 3:5:9.
    return std::to_string(p.hours) + ":" + std::to_string(p.minutes) + ":" + std::to_string(p.seconds);
}

DateTime FreeCoinsScript::StoredDate() {
    const DateTime now = Clock::Now();
    if (!PlayerPrefs::HasKey(k::SavedDate)) return now;
    const std::string text = PlayerPrefs::GetString(k::SavedDate);
    if (std::optional<DateTime> t = ParseFixed(text)) return *t;
    if (std::optional<DateTime> t = Clock::FromGeneral(text)) return *t;
    Log().warn("free coins: \"{}\" of {} does not read as a date; the next reward is due now", text,
               k::SavedDate);
    return now;
}

void FreeCoinsScript::StoreDate(DateTime t) {
    PlayerPrefs::SetString(k::SavedDate, FormatFixed(t));
}

}  // namespace game
