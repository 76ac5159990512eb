#pragma once
// Plays loader and forklift levels headless as a player would: it looks at the scene (where the
// vehicle, the pallets and the marked places are) and acts only through the drive keys, the
// on-screen sliders and the fork joystick of the automation driver, so a covered or hidden
// control cannot be used. A run ends finished, or stuck with the level and the step named.
#include <functional>
#include <string>

#include "app/Automation.h"
#include "engine/core/World.h"
#include "game/core/Modes.h"

namespace autopilot {

struct Outcome {
    bool finished = false;
    std::string where;  ///< "forklift level 3, pallet 2: reach the pallet" when stuck
};

class Pilot {
public:
    explicit Pilot(engine::World& world) : world_(world), driver_(world) {}

    /// Loads scene 2 with the menu's keys for the level and plays it to completion.
    Outcome Play(game::Mode mode, int level);

private:
    Outcome Forklift(int level);
    Outcome Loader(game::Mode mode, int level);
    /// Drives the player vehicle until `reached` holds or `seconds` pass; steers for the point.
    bool DriveTo(engine::Vector3 target, float stopAt, float seconds, engine::Transform* point = nullptr,
                 const std::function<bool()>& done = {});
    bool BackUp(float seconds);
    void Halt();
    float ForwardSpeed();
    bool Hold(std::string_view key, float seconds);
    void Stop();
    engine::Transform* Vehicle();

    engine::World& world_;
    app::Automation driver_;
    std::string step_;
};

}  // namespace autopilot
