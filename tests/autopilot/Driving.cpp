/*
 * Drives the active player vehicle with the W, S, A and D keys. Each decision reads position,
 * heading and speed, sets the keys and runs a few frames. Keys stay down until they are set again,
 * so a manoeuvre has to end in Coast or Halt unless the next one takes over at once. Time limits
 * are counted in frames at 60 a second, and the loops also end once the Pilot has failed.
 */
#include "autopilot/Driving.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Script.h"
#include "game/level/GamanagerScript.h"

namespace autopilot {

using namespace engine;

namespace {
// Steering decisions every few frames, as a hand on the keys makes them.
constexpr int kDecisionFrames = 3;

// Radians from the vehicle's heading to `heading` (horizontal); positive to the left.
float HeadingError(const Transform& v, Vector3 heading) {
    const Vector3 fwd = v.forward();
    // The cross product gives the side and the dot product the front or back, so lengths cancel
    // out. Facing +z with a heading of -x gives atan2(1, 0), about 1.57: a quarter turn left.
    return std::atan2(fwd.x * heading.z - fwd.z * heading.x, fwd.x * heading.x + fwd.z * heading.z);
}
}  // namespace

// Looked up at each use, so a change of vehicle is followed; null while none is active.
Transform* Driving::Vehicle() const {
    VehicleController* v = VehicleController::activePlayerVehicle();
    return v ? v->transform() : nullptr;
}

bool Driving::TimeUp() const {
    auto* gm = game::GamanagerScript::instance.get();
    GameObject* panel = gm ? gm->Failedpanel.get() : nullptr;
    return panel && panel->activeInHierarchy();
}

bool Driving::Stuck(const std::string& step) {
    return p_.Stuck(TimeUp() ? step + ", the countdown ran out" : step);
}

// The part of the velocity along the heading: negative in reverse, and blind to sideways sliding.
// Without a vehicle or body it is 0, which Halt takes as standing.
float Driving::ForwardSpeed() const {
    Transform* v = Vehicle();
    auto* rb = v ? v->GetComponent<Rigidbody>() : nullptr;
    if (!rb) return 0;
    const Vector3 vel = rb->velocity();
    const Vector3 f = v->forward();
    return vel.x * f.x + vel.z * f.z;
}

bool Driving::Pause(float seconds) {
    return p_.Check(p_.driver().Wait(seconds));
}

// Sets all four keys each time, so one held by the previous decision cannot linger.
void Driving::Keys(bool w, bool s, bool a, bool d) {
    app::Automation& k = p_.driver();
    p_.Check(k.Key("W", w));
    p_.Check(k.Key("S", s));
    p_.Check(k.Key("A", a));
    p_.Check(k.Key("D", d));
}

void Driving::Coast() {
    Keys(false, false, false, false);
}

void Driving::Halt() {
    Coast();
    // Brake only while rolling: the brake at a standstill would engage reverse.
    for (int i = 0; i < 40 && !p_.failed(); ++i) {
        // At most 40 rounds of three frames, about 2 s. Rolling forward at 1 holds S, rolling back
        // at -1 holds W.
        const float s = ForwardSpeed();
        if (std::fabs(s) < 0.3f) break;
        Keys(s<0, s> 0, false, false);
        p_.Check(p_.driver().Frames(kDecisionFrames));
    }
    Coast();
}

void Driving::BackUp(float seconds) {
    Keys(false, true, false, false);
    Pause(seconds);
    Halt();
}

// True once within `stopAt` or when `done` holds. Distance is measured from `point` if given, such
// as a part ahead of the vehicle, but the heading is still the vehicle's own.
bool Driving::DriveTo(Vector3 target, float stopAt, float seconds, Transform* point,
                      const std::function<bool()>& done, bool halt) {
    const float frame = 1.0f / 60;
    for (float t = 0; t < seconds && !p_.failed(); t += frame * kDecisionFrames) {
        Transform* v = Vehicle();
        if (!v || TimeUp()) return false;
        if (done && done()) {
            Halt();
            return true;
        }
        Vector3 to = target - (point ? point->position() : v->position());
        to.y = 0;
        const float dist = to.magnitude();
        if (dist <= stopAt) {
            if (halt) Halt();
            return true;
        }
        const Vector3 fwd = v->forward();
        const float cross = fwd.x * to.z - fwd.z * to.x;  // > 0: target to the left
        const float dot = fwd.x * to.x + fwd.z * to.z;
        const float angle = std::atan2(cross, dot);
        const float speed = ForwardSpeed();
        if (std::getenv("AUTOPILOT_TRACE") && static_cast<int>(t * 20) % 20 == 0)
            std::fprintf(stderr, "  drive to %.1f %.1f from %.1f %.1f angle %.2f speed %.1f\n", target.x,
                         target.z, v->position().x, v->position().z, angle, speed);
        // Beyond 0.6 radians, about 34 degrees, such a vehicle stops and turns with A or D alone.
        if (spotTurns_ && std::fabs(angle) > 0.6f) {
            if (std::fabs(speed) > 0.5f) Halt();
            Keys(false, false, angle > 0, angle < 0);
            p_.Check(p_.driver().Frames(kDecisionFrames));
            continue;
        }
        if (std::fabs(angle) > 1.6f && dist < 12) {
            // Behind and close: too tight to turn forwards; back up steering the other way.
            Halt();
            // In reverse the steering acts the other way on the nose: a target to the left holds D
            // while backing.
            Keys(false, true, angle<0, angle> 0);
            Pause(1.5f);
            Halt();
            // Charges the manoeuvre to the time limit, since the loop itself adds only three
            // frames.
            t += 2;
            continue;
        }
        // At distance 7 and nearly straight the limit is 4: W below 4, coasting from 4 to 5, S
        // above 5. The gap keeps the keys from flickering between drive and brake.
        const float limit = (dist < 5 || std::fabs(angle) > 0.5f) ? 1.5f : dist < 10 ? 4.0f : cruise_;
        Keys(speed<limit, speed> limit + 1.0f, angle > 0.05f, angle < -0.05f);
        p_.Check(p_.driver().Frames(kDecisionFrames));
    }
    Halt();
    return false;
}

// A single decision; the keys stay down afterwards, so the caller repeats it or halts.
void Driving::Toward(Vector3 heading, float speed) {
    Transform* v = Vehicle();
    if (!v) return;
    const float angle = HeadingError(*v, heading);
    const float now = ForwardSpeed();
    Keys(now<speed, now> speed + 1.0f, angle > 0.05f, angle < -0.05f);
    p_.Check(p_.driver().Frames(kDecisionFrames));
}

bool Driving::Face(Vector3 heading, float tolerance, float seconds) {
    Halt();
    for (float t = 0; t < seconds && !p_.failed() && !TimeUp(); t += kDecisionFrames / 60.0f) {
        Transform* v = Vehicle();
        if (!v) return false;
        const float angle = HeadingError(*v, heading);
        if (std::fabs(angle) <= tolerance) {
            Coast();
            return true;
        }
        Keys(false, false, angle > 0, angle < 0);
        p_.Check(p_.driver().Frames(kDecisionFrames));
    }
    Coast();
    return false;
}

bool Driving::Along(float x, float zEnd, float speed, float seconds, const std::function<bool()>& done) {
    for (float t = 0; t < seconds && !p_.failed() && !TimeUp(); t += kDecisionFrames / 60.0f) {
        Transform* v = Vehicle();
        if (!v) return false;
        if ((done && done()) || v->position().z >= zEnd) {
            Halt();
            return true;
        }
        // Aims at a point on the line up to 4 ahead, for a gentle return: at x 9, z 20 for the
        // line x 10 it heads along (1, 4). Works towards +z only.
        const float ahead = std::min(v->position().z + 4.0f, zEnd + 2.0f);
        if (std::getenv("AUTOPILOT_TRACE"))
            std::fprintf(stderr, "  along x %.1f from %.1f %.1f speed %.1f\n", x, v->position().x,
                         v->position().z, ForwardSpeed());
        Toward(Vector3{x, 0, ahead} - v->position(), speed);
    }
    Halt();
    return false;
}

bool Driving::Follow(const std::vector<Vector3>& waypoints, float stopAt, float seconds, Transform* point,
                     const std::function<bool()>& done) {
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const bool last = i + 1 == waypoints.size();
        // Passes within 2 of the earlier waypoints without halting and stops only at the last. The
        // time limit applies to each waypoint anew, so three at 20 s may take 60 s.
        if (!DriveTo(waypoints[i], last ? stopAt : 2.0f, seconds, point, done, last)) return false;
        if (done && done()) return true;
    }
    return true;
}

}  // namespace autopilot
