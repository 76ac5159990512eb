/*
 * Plays one level by writing the preferences that select it, loading the shared scene and handing
 * over to a forklift or a loader routine. Both routines work out ground targets from scene objects
 * and pass them to DriveTo, which steers with the drive keys in short steps of simulated time.
 * Success is read from the game's own counters, tags and saved preferences rather than from the
 * vehicle's position alone. Keys and fork axes stay as last set, so each manoeuvre has to release
 * what it pressed.
 */
#include "autopilot_loader/Autopilot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/Script.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Keys.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/forklift/LifterController.h"
#include "game/vehicles/loader/loaderstonecounter.h"

namespace autopilot {

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60;
}

// Looked up afresh on each call, so callers test for null instead of keeping the pointer across a
// drive.
Transform* Pilot::Vehicle() {
    VehicleController* v = VehicleController::activePlayerVehicle();
    return v ? v->transform() : nullptr;
}

// Releases the four drive keys without braking, so the vehicle may roll on; the fork axis is left
// as it is.
void Pilot::Stop() {
    for (const char* k : {"W", "S", "A", "D"}) driver_.Key(k, false);
}

bool Pilot::Hold(std::string_view key, float seconds) {
    driver_.Key(key, true);
    driver_.Wait(seconds);
    driver_.Key(key, false);
    return true;
}

// Projects the velocity onto the vehicle's forward direction in the ground plane: positive
// forwards, negative in reverse, 0 without a vehicle or rigid body.
float Pilot::ForwardSpeed() {
    Transform* v = Vehicle();
    auto* rb = v ? v->GetComponent<Rigidbody>() : nullptr;
    if (!rb) return 0;
    const Vector3 vel = rb->velocity();
    const Vector3 f = v->forward();
    return vel.x * f.x + vel.z * f.z;
}

// Presses the key against the motion, S when rolling forwards and W when rolling back, and
// measures again every 3 frames. It gives up after 40 rounds, 120 frames, so a vehicle that keeps
// sliding cannot hang the run.
void Pilot::Halt() {
    Stop();
    // Brake only while rolling: the brake at a standstill would engage reverse.
    for (int i = 0; i < 40; ++i) {
        const float s = ForwardSpeed();
        if (std::fabs(s) < 0.3f) break;
        driver_.Key("S", s > 0);
        driver_.Key("W", s < 0);
        driver_.Frames(3);
    }
    Stop();
}

bool Pilot::BackUp(float seconds) {
    Stop();
    driver_.Key("S", true);
    driver_.Wait(seconds);
    Halt();
    return true;
}

// Returns true once `done` holds or the ground distance is within `stopAt`, false on timeout or
// without a vehicle. With `point` given, distance and direction are measured from that object
// while the heading still comes from the vehicle, which is how a carried or pushed load is steered
// onto its place.
bool Pilot::DriveTo(Vector3 target, float stopAt, float seconds, Transform* point,
                    const std::function<bool()>& done) {
    // Each round stands for 3 frames, 0.05 s, matching the Frames(3) at its end.
    for (float t = 0; t < seconds; t += kFrame * 3) {
        Transform* v = Vehicle();
        if (!v) return false;
        if (done && done()) {
            Halt();
            return true;
        }
        Vector3 to = target - (point ? point->position() : v->position());
        to.y = 0;
        const float dist = to.magnitude();
        if (dist <= stopAt) {
            Halt();
            return true;
        }
        Vector3 fwd = v->forward();
        // With forward (0, 0, 1) and the target at (-1, 0, 1) from here, cross and dot are both 1,
        // the angle is about 0.79 and A is pressed.
        const float cross = fwd.x * to.z - fwd.z * to.x;  // > 0: target to the left
        const float dot = fwd.x * to.x + fwd.z * to.z;
        const float angle = std::atan2(cross, dot);
        const float speed = ForwardSpeed();
        if (std::getenv("AUTOPILOT_TRACE") && static_cast<int>(t * 20) % 20 == 0)
            std::fprintf(stderr, "  drive to %.1f %.1f from %.1f %.1f angle %.2f speed %.1f\n", target.x,
                         target.z, v->position().x, v->position().z, angle, speed);
        if (std::fabs(angle) > 1.6f && dist < 12) {
            // Behind and close: too tight to turn forwards; back up steering the other way.
            Halt();
            driver_.Key("D", angle > 0);
            driver_.Key("A", angle < 0);
            driver_.Key("S", true);
            driver_.Wait(1.5f);
            Halt();
            // Charges the reversing and both halts to the time limit; with the loop's own step
            // that is 2.05 s a turn, so a 20 s drive allows at most ten of them.
            t += 2;
            continue;
        }
        driver_.Key("A", angle > 0.05f);
        driver_.Key("D", angle < -0.05f);
        // Slow when close or turning hard. W is pressed below the limit and S only above limit +
        // 1, so at a limit of 4 the vehicle coasts between 4 and 5 instead of switching between
        // throttle and brake.
        const float limit = (dist < 5 || std::fabs(angle) > 0.5f) ? 1.5f : 4.0f;
        driver_.Key("W", speed < limit);
        driver_.Key("S", speed > limit + 1.0f);
        driver_.Frames(3);
    }
    Halt();
    return false;
}

Outcome Pilot::Play(game::Mode mode, int level) {
    using game::ModeOf;
    for (game::Mode m : game::SharedSceneModes())
        if (m != game::Mode::FreeRoam) PlayerPrefs::SetInt(ModeOf(m).selectionFlag, m == mode ? 1 : 0);
    PlayerPrefs::SetInt(game::keys::FreeRoamMode, 0);
    PlayerPrefs::SetInt(game::keys::QuailitySetting, 4);
    PlayerPrefs::SetInt(ModeOf(mode).levelStartKey, level);
    auto r = world_.GetSystem<SceneSystem>().LoadNow(2);
    if (!r.ok) return {false, "scene 2: " + r.ErrorText()};
    driver_.Wait(3);  // the level opens and the engine starts by itself
    if (mode == game::Mode::Forklift) return Forklift(level);
    if (mode == game::Mode::Loader || mode == game::Mode::SteerLoader) return Loader(mode, level);
    return {false, std::string(ModeOf(mode).name) + " level " + std::to_string(level) + ": no strategy"};
}

namespace {
// Prints only when AUTOPILOT_TRACE is set; a null vehicle shows as position zero.
void Trace(const char* what, Transform* v) {
    if (!std::getenv("AUTOPILOT_TRACE")) return;
    const Vector3 p = v ? v->position() : Vector3{};
    std::fprintf(stderr, "%s: vehicle %.2f %.2f %.2f at %.2f s\n", what, p.x, p.y, p.z, Time::time());
}
}  // namespace

// Handles the pallets in list order, pairing Pallets[i] with palletdestination[i], so the first
// list must be at least as long as the second.
Outcome Pilot::Forklift(int level) {
    auto* gm = game::GamanagerScript::instance.get();
    game::levelData* l = gm ? gm->ls.get() : nullptr;
    const std::string at = "forklift level " + std::to_string(level);
    if (!l) return {false, at + ": no level"};
    auto* lifter = FindObjectOfType<game::LifterController>();
    if (!lifter) return {false, at + ": no lifter on the forklift"};
    const int total = static_cast<int>(l->palletdestination.size());
    for (int i = 0; i < total; ++i) {
        const std::string job = at + ", pallet " + std::to_string(i + 1);
        GameObject* pallet = l->Pallets[static_cast<size_t>(i)].get();
        if (!pallet) return {false, job + ": no pallet"};
        const Vector3 p = pallet->transform()->position();
        if (std::getenv("AUTOPILOT_TRACE")) {
            Transform* v0 = Vehicle();
            std::fprintf(stderr, "pallet %g %g %g vehicle %p %g %g %g time %g\n", p.x, p.y, p.z, (void*)v0,
                         v0 ? v0->position().x : 0, v0 ? v0->position().y : 0, v0 ? v0->position().z : 0,
                         Time::time());
        }
        // Forks to the pallet's height: lift from the bottom while the stack is taller.
        if (!driver_.Axis("VerticalFork", -1).ok) return {false, job + ": fork joystick"};
        // Lowering for a fixed time first gives the timed lift below a known starting height.
        driver_.Wait(3.5f);
        driver_.Axis("VerticalFork", 0);
        if (p.y > 0.2f) {
            driver_.Axis("VerticalFork", 1);
            // Height divided by lift rate gives the holding time: 1.2 up at a rate of 0.6 takes 2
            // s. Pallets at 0.2 or lower are taken with the forks left down.
            driver_.Wait(p.y / lifter->upDownRate);
            driver_.Axis("VerticalFork", 0);
        }
        Trace("line up", Vehicle());
        // Line up 5 m in front of the pallet, then slide the forks in.
        if (!DriveTo({p.x, 0, p.z - 6}, 1.0f, 40)) return {false, job + ": reach the pallet's front"};
        Trace("slide in", Vehicle());
        // The counter decides whether the pallet was picked up; DriveTo's result is ignored
        // because reaching the point does not prove it.
        const int picked = l->destinationcounter;
        DriveTo({p.x, 0, p.z + 1}, 0.2f, 20, nullptr, [&] { return l->destinationcounter != picked; });
        Stop();
        if (l->destinationcounter == picked) return {false, job + ": slide the forks under"};
        Trace("lift", Vehicle());
        driver_.Axis("VerticalFork", 1);
        driver_.Wait(0.6f);
        driver_.Axis("VerticalFork", 0);
        // Back out, then carry it to its place.
        Transform* v = Vehicle();
        if (!v) return {false, job + ": vehicle gone"};
        BackUp(2.5f);
        // Carry it low, as a driver would.
        driver_.Axis("VerticalFork", -1);
        driver_.Wait(3.5f);
        driver_.Axis("VerticalFork", 0);
        GameObject* dest = l->palletdestination[static_cast<size_t>(i)].get();
        if (!dest) return {false, job + ": no destination"};
        const Vector3 d = dest->transform()->position();
        Trace("carry", Vehicle());
        const int delivered = l->palletcounter;
        // The pallet rides ahead of the forklift: steer the pallet onto the place.
        Transform* load = pallet->transform();
        if (!DriveTo({d.x, 0, d.z - 5}, 1.0f, 60, load)) return {false, job + ": reach the destination"};
        // Again the counter is the proof, this time palletcounter, compared with its value before
        // the approach.
        DriveTo({d.x, 0, d.z + 0.5f}, 0.2f, 20, load, [&] { return l->palletcounter != delivered; });
        Trace("set down", Vehicle());
        Stop();
        if (l->palletcounter == delivered) return {false, job + ": set the pallet down on its place"};
        v = Vehicle();
        // Backs clear of the delivered pallet before the next round lowers the forks and turns
        // away.
        BackUp(2.5f);
    }
    driver_.Wait(1.5f);
    // Success means the saved progress has reached this level; the text is filled in either way.
    return {PlayerPrefs::GetInt(game::keys::forkliftlevelsplayed) >= level, at + ": completion"};
}

Outcome Pilot::Loader(game::Mode mode, int level) {
    const std::string at = std::string(game::ModeOf(mode).name) + " level " + std::to_string(level);
    auto* counter = FindObjectOfType<game::loaderstonecounter>();
    if (!counter) return {false, at + ": no stone counter"};
    const Vector3 bay = counter->transform()->position();
    const int coins = PlayerPrefs::GetInt(game::keys::totalcoins);
    // Applies to Loader mode only; level 7 of SteerLoader goes through the stone loop.
    if (mode == game::Mode::Loader && level == 7) {
        // The drive-in bay: driving in opens the next level.
        if (!DriveTo({bay.x, 0, bay.z - 1}, 1.0f, 60)) return {false, at + ": drive into the bay"};
        driver_.Wait(4.5f);
        return {PlayerPrefs::GetInt(game::keys::loaderlevelstart) == 8, at + ": level 8 opened"};
    }
    // Counts pushes, not stones: one stone may need several, and the limit of 40 ends a run that
    // makes no progress.
    for (int n = 0; n < 40 && !counter->Oncecomplete; ++n) {
        // The nearest stone still to be delivered.
        GameObject* stone = nullptr;
        float best = 1e9f;
        Transform* v = Vehicle();
        if (!v) return {false, at + ": vehicle gone"};
        for (GameObject* s : GameObject::FindGameObjectsWithTag("stone")) {
            const float d = (s->transform()->position() - v->position()).magnitude();
            if (d < best) best = d, stone = s;
        }
        const std::string job = at + ", stone " + std::to_string(n + 1);
        if (stone && std::getenv("AUTOPILOT_TRACE"))
            std::fprintf(stderr, "%s at %.1f %.1f %.1f, loader at %.1f %.1f\n", job.c_str(),
                         stone->transform()->position().x, stone->transform()->position().y,
                         stone->transform()->position().z, v->position().x, v->position().z);
        if (!stone) return {false, job + ": no stone left"};
        Vector3 s = stone->transform()->position();
        // For a stone at the origin and the bay at (0, 0, 10), dir is (0, 0, 1): the loader lines
        // up at (0, 0, -4.5) and pushes towards (0, 0, 10.5).
        Vector3 dir = bay - s;
        dir.y = 0;
        dir = dir.normalized();
        // Behind the stone on the line to the bay, then push it through into the bay.
        if (!DriveTo(s - dir * 4.5f, 1.0f, 60)) {
            BackUp(2.0f);  // boxed in by a wall: back off and try again
            if (!DriveTo(s - dir * 4.5f, 1.5f, 60)) return {false, job + ": get behind the stone"};
        }
        // Push: steer so that the stone, not the loader, heads for the bay.
        const bool counted = DriveTo(bay + dir * 0.5f, 0.4f, 30, stone->transform(), [&] {
            // Counted, or slid off the blade: then line up again.
            Transform* now = Vehicle();
            // Losing the "stone" tag is taken as delivery. More than 8 m between stone and loader
            // also ends the push, so DriveTo returns true in both cases.
            return !stone->CompareTag("stone") ||
                   (now && (stone->transform()->position() - now->position()).magnitude() > 8);
        });
        // A push that timed out fails the level only when no tagged stone remains; otherwise the
        // next round picks the nearest one again.
        if (!counted && GameObject::FindGameObjectsWithTag("stone").empty())
            return {false, job + ": push it in"};
        BackUp(2.0f);
    }
    driver_.Wait(1.5f);
    // Needs both the counter's completion flag and at least 200 more coins than at the start, for
    // example 700 after starting with 500.
    const bool done = counter->Oncecomplete && PlayerPrefs::GetInt(game::keys::totalcoins) >= coins + 200;
    return {done, at + (counter->Oncecomplete ? ": completion" : ": stones delivered")};
}

}  // namespace autopilot
