#pragma once
#include <optional>
#include <string>

#include "engine/Script.h"

namespace game {

class FreeCoinsUI;
class MenuScript;

/// The 24-hour wait between daily rewards. The next reward's time lives in "SavedDate", so the
/// wait survives restarts; the countdown is recomputed from it every second.
class FreeCoinsScript : public engine::Behaviour {
    CSIM_CLASS(FreeCoinsScript, engine::Behaviour)
public:
    engine::TimeSpan RemaningTime{0};  ///< time left until the next reward
    bool RewardBool = false;           ///< the wait is over and the panel has not shown the next day yet
    engine::Ref<FreeCoinsUI> FCU;
    engine::Ref<MenuScript> MS;

    void Start() override;
    void delayMenu();
    /// Starts the next 24-hour wait from now.
    void GetReward();
    engine::Coroutine Timer();

    /// "H:M:S" of the span's hours, minutes and seconds (whole days left out), without leading zeros.
    static std::string CountdownText(engine::TimeSpan span);
    /// When the next reward is due. Written in the fixed form; read in that form or in the device
    /// locale's general form (older saves). Absent reads as now; an unreadable text is logged and
    /// read as now, so the reward is offered rather than lost.
    static engine::DateTime StoredDate();
    static void StoreDate(engine::DateTime t);
};

}  // namespace game
