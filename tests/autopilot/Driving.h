#pragma once
// Driving a wheeled vehicle as a player does: the drive keys only (W, S, A, D), steering for a
// point seen from the driver's seat. Shared by the loader and forklift strategies.
#include <functional>

#include "autopilot/Autopilot.h"
#include "engine/core/Transform.h"

namespace autopilot {

class Driving {
public:
    explicit Driving(Pilot& pilot) : p_(pilot) {}

    engine::Transform* Vehicle() const;
    /// The level's countdown ran out: the failed panel is up and the game stands still.
    bool TimeUp() const;
    /// Fails the run at `step`, saying so when the countdown is what stopped it.
    bool Stuck(const std::string& step);
    /// Speed along the vehicle's heading, m/s; negative when reversing.
    float ForwardSpeed() const;
    /// Advances the game with the controls as they are.
    bool Pause(float seconds);
    /// Lets go of the drive keys.
    void Coast();
    /// Brakes to a standstill.
    void Halt();
    void BackUp(float seconds);
    /// Drives until `point` (the vehicle itself by default) is within `stopAt` of `target`, or
    /// `done` holds; false when `seconds` pass first. A timeout is not a failure: the caller may
    /// back off and try again.
    /// `halt`: brake to a standstill there; otherwise roll on into the next leg.
    bool DriveTo(engine::Vector3 target, float stopAt, float seconds, engine::Transform* point = nullptr,
                 const std::function<bool()>& done = {}, bool halt = true);
    /// Drives along `waypoints` in turn, the last one to within `stopAt`.
    bool Follow(const std::vector<engine::Vector3>& waypoints, float stopAt, float seconds,
                engine::Transform* point = nullptr, const std::function<bool()>& done = {});

    /// One steering decision: turn the heading toward `heading` (horizontal), hold about `speed`
    /// m/s, and play the frames until the next decision.
    void Toward(engine::Vector3 heading, float speed);

    /// Turns on the spot (a tracked machine's skid steer) until the heading is within `tolerance`
    /// radians of `heading`; false when `seconds` pass first.
    bool Face(engine::Vector3 heading, float tolerance, float seconds);

    /// Drives along the line x = `x` towards +z until the vehicle reaches `zEnd` or `done` holds,
    /// aiming a few metres ahead on the line so that it settles square onto it.
    bool Along(float x, float zEnd, float speed, float seconds, const std::function<bool()>& done = {});

    /// Top speed on open legs, m/s; close in or turning hard it drives at walking pace.
    void SetCruise(float speed) { cruise_ = speed; }
    /// A tracked machine: turns on the spot where a wheeled one would back and fill.
    void SetSpotTurns(bool on) { spotTurns_ = on; }

private:
    float cruise_ = 4.0f;
    bool spotTurns_ = false;
    void Keys(bool w, bool s, bool a, bool d);
    Pilot& p_;
};

}  // namespace autopilot
