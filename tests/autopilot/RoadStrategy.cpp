// The road-construction autopilot: wait out the opening, press the engine button, do the level's
// work as a player would, then drive up the road in the lane that puts the machine's tool over the
// work (the painter's nozzle hangs out to the side), holding short of each bollard until it has
// just sunk, on to the zone that ends the level; a truck hauling a machine stops square in the
// bay there instead and presses Unload. The drill is lowered, run and raised with its
// panel's key bindings; the loader pushes rocks and rubble with its blade. Drive keys, the engine
// button, the Unload button and the equipment panel's keys only; the level is over when its completion panel shows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "autopilot/Driving.h"
#include "engine/Script.h"
#include "game/level/GamanagerScript.h"
#include "game/level/levelData.h"
#include "game/vehicles/house/UnloadBay.h"
#include "game/vehicles/road/DrillScript.h"
#include "game/vehicles/road/RoadTaskZone.h"
#include "game/vehicles/road/RoadWork.h"
#include "game/vehicles/road/Roadblocker.h"
#include "game/vehicles/road/roadpaver.h"

namespace autopilot {
namespace {

using namespace engine;

constexpr const char* kEngineButton = "/Canvas/HUD/EngineBtn";
constexpr float kCruise = 5.0f;        // m/s on the open road
constexpr float kHoldShort = 7.0f;     // metres before a bollard to wait at
constexpr float kClearBollard = 4.5f;  // metres past a bollard before the next leg
constexpr float kBehind = 4.5f;        // the loader's centre behind a rock it is about to push
constexpr float kPushedOut = 6.5f;     // a rock pushed this far from the centre line leaves room

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

class RoadStrategy : public Strategy {
public:
    bool Play(Pilot& p) override {
        auto* gm = game::GamanagerScript::instance.get();
        if (!gm) return p.Stuck("level manager");
        // The opening (a cut scene on some levels) ends with the engine button up.
        if (!p.Step("wait for the engine button", 30,
                    [&] { return IsActive(gm->Redbtn) && IsActive(gm->Controls) && gm->Player; }))
            return false;
        p.Now("start the engine");
        if (!p.Check(p.driver().Click(kEngineButton, false))) return false;
        if (!p.Wait("engine starts", 1.5f)) return false;

        game::levelData* ld = gm->ls.get();
        if (!ld) return p.Stuck("level configuration");
        Driving drive(p);
        drive.SetCruise(kCruise);
        if (ld->Excavator == 1 || ld->loader == 1) drive.SetSpotTurns(true);
        Transform* v = drive.Vehicle();
        if (!v) return p.Stuck("player vehicle");
        const float lane = Lane(*v);

        std::vector<game::Roadblocker*> bollards;
        std::vector<game::RoadWork*> jobs;
        float end = 0;
        game::UnloadBay* bay = nullptr;
        GameObject* root = ld->gameObject();
        for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
            GameObject* go = t->gameObject();
            if (auto* b = go->GetComponent<game::Roadblocker>()) bollards.push_back(b);
            if (auto* w = go->GetComponent<game::RoadWork>()) jobs.push_back(w);
            if (go->GetComponent<game::RoadTaskZone>()) end = std::max(end, t->position().z);
            if (auto* b = go->GetComponent<game::UnloadBay>()) bay = b;
        }
        if (bay) end = bay->transform()->position().z;
        if (end <= 0) return p.Stuck("the level's end zone");
        std::sort(bollards.begin(), bollards.end(), [](auto* a, auto* b) {
            return a->transform()->position().z < b->transform()->position().z;
        });
        std::sort(jobs.begin(), jobs.end(), [](auto* a, auto* b) { return a->order < b->order; });
        auto complete = [&] { return p.Active("/Canvas/Completepanel") || IsActive(gm->TaskCompletePanel); };

        for (game::RoadWork* job : jobs) {
            if (job->job == "drill" && !Drill(p, drive, lane, *job, job->items)) return false;
            if (job->job == "clear" && !Shove(p, drive, *job, job->items, [](Vector3 s) { return Aside(s); },
                                              [](Vector3 s) { return std::fabs(s.x) >= kPushedOut; }))
                return false;
            if (job->job == "carry") {
                const Bounds dump = job->place->bounds();
                const float into = dump.min().z + 0.3f;
                if (!Shove(p, drive, *job, job->items, [&](Vector3) { return Vector3{0, 0, dump.center.z + 1}; },
                           [&](Vector3 s) { return s.z >= into && std::fabs(s.x) < dump.extents.x - 0.5f; }))
                    return false;
            }
            if (job->job == "pave" && !Pave(p, drive, lane, *job)) return false;
            // Paving and painting are finished on the way to the end.
            if (job->job != "pave" && !p.Step("work done: " + job->job, 3, [&] { return job->done; }))
                return false;
        }

        int n = 0;
        for (game::Roadblocker* b : bollards) {
            const std::string step = "bollard " + std::to_string(++n);
            const float z = b->transform()->position().z;
            if (drive.Vehicle()->position().z > z) continue;
            p.Now(step + ": drive up");
            if (!drive.Along(lane, z - kHoldShort, kCruise, 90, complete))
                return drive.Stuck(step + ": drive up");
            if (complete()) break;
            // Go the moment it reaches the bottom: it stays down four seconds.
            if (!p.Step(step + ": wait for it to sink", 20, [&] { return b->downanim || b->hit; }))
                return false;
            if (!p.Step(step + ": wait for it to sink", 10, [&] { return !b->downanim; })) return false;
            p.Now(step + ": pass");
            if (!drive.Along(lane, z + kClearBollard, kCruise, 30, complete))
                return drive.Stuck(step + ": pass");
        }
        if (bay) {
            if (!complete() && !Unload(p, drive, *gm, lane, end)) return false;
        } else {
            p.Now("drive to the end");
            if (!complete() && !drive.Along(lane, end + 3, kCruise, 150, complete)) {
                if (!complete()) return drive.Stuck("drive to the end");
            }
            drive.Halt();
        }
        const std::string played = LevelsPlayedKey(p.level());
        return p.Step("level complete", 10, [&] {
            return p.Active("/Canvas/Completepanel") && PlayerPrefs::GetInt(played) >= p.level().level;
        });
    }

private:
    // Up the road into the bay, stopped with the truck's centre at the bay's, then Unload once the
    // button is up; a truck that stopped short or past backs off and comes in again.
    static bool Unload(Pilot& p, Driving& drive, game::GamanagerScript& gm, float lane, float bay) {
        auto up = [&] { return IsActive(gm.UnloadTruckBtn); };
        for (int attempt = 0; attempt < 3 && !up(); ++attempt) {
            p.Now("drive into the bay");
            if (!drive.Along(lane, bay - 8, kCruise, 90)) return drive.Stuck("drive to the bay");
            if (!drive.Along(lane, bay, 1.5f, 30, up)) return drive.Stuck("drive into the bay");
            drive.Halt();
            if (drive.Pause(2) && up()) break;
            drive.BackUp(6);
        }
        if (!up()) return p.Stuck("the Unload button");
        p.Now("unload");
        return p.Check(p.driver().Click("/Canvas/HUD/UnloadTruckBtn", false));
    }

    // Drills every cracked piece: stop with the drill over it, lower it with the boom key, hold
    // the run key until the piece breaks, raise the drill, on to the next.
    static bool Drill(Pilot& p, Driving& drive, float lane, const game::RoadWork& job,
                      const std::vector<Ref<GameObject>>& items) {
        Transform* v = drive.Vehicle();
        game::DrillScript* drill = v->gameObject()->GetComponentInChildren<game::DrillScript>();
        if (!drill) return p.Stuck("the drill");
        auto key = [&](const char* k, bool down) { return p.Check(p.driver().Key(k, down)); };
        int n = 0;
        for (const Ref<GameObject>& piece : items) {
            const std::string step = "piece " + std::to_string(++n);
            GameObject* crack = piece.get();
            if (!crack) return p.Stuck(step + ": missing");
            const float reach = drill->transform()->position().z - v->position().z;
            p.Now(step + ": drive up");
            if (!drive.Along(lane, crack->transform()->position().z - reach - 0.3f, 1.5f, 60))
                return drive.Stuck(step + ": drive up");
            drive.Halt();
            p.Now(step + ": lower the drill");
            if (!key("I", true)) return false;
            const bool lowered = p.Step(step + ": lower the drill", 4, [&] {
                return drill->transform()->position().y < drill->biteHeight - 0.15f;
            });
            if (!key("I", false) || !lowered) return false;
            p.Now(step + ": run the drill");
            if (!key("B", true)) return false;
            const bool broke = p.Step(step + ": run the drill", 6, [&] { return job.ItemDone(crack); });
            if (!key("B", false) || !broke) return false;
            p.Now(step + ": raise the drill");
            if (!key("K", true)) return false;
            const bool raised = p.Step(step + ": raise the drill", 4, [&] {
                return drill->transform()->position().y > 1.0f;
            });
            if (!key("K", false) || !raised) return false;
        }
        return true;
    }

    // Steers the tool (the paver's screed, the painter's nozzle) over every piece in turn.
    static bool Pave(Pilot& p, Driving& drive, float lane, const game::RoadWork& job) {
        Transform* v = drive.Vehicle();
        Transform* tool = nullptr;
        if (auto* screed = v->gameObject()->GetComponentInChildren<game::roadpaver>()) tool = screed->transform();
        if (auto* nozzle = v->gameObject()->GetComponentInChildren<game::DrillScript>()) tool = nozzle->transform();
        if (!tool) return p.Stuck("the paving tool");
        const float lag = v->position().z - tool->position().z;
        int n = 0;
        for (const Ref<GameObject>& piece : job.items) {
            const std::string step = "piece " + std::to_string(++n);
            const Vector3 at = piece->transform()->position();
            p.Now(step + ": over it");
            if (!drive.Along(lane + at.x, at.z + lag + 1.5f, 2.5f, 60)) return drive.Stuck(step + ": over it");
        }
        return true;
    }

    // Where a rock of the landslide goes: off the near edge of the road, a little ahead.
    static Vector3 Aside(Vector3 s) { return {s.x < 0 ? -9.0f : 9.0f, 0, s.z + 3}; }

    // Pushes every item of the job with the blade: the nearest one still to go, lined up behind
    // on its way to `goal`, driven through until `placed`, until the game counts every one done.
    static bool Shove(Pilot& p, Driving& drive, const game::RoadWork& job, const std::vector<Ref<GameObject>>& items,
                      const std::function<Vector3(Vector3)>& goal, const std::function<bool(Vector3)>& placed) {
        std::vector<int> tries(items.size(), 0);
        for (int round = 0; round < 40; ++round) {
            Transform* v = drive.Vehicle();
            if (!v) return p.Stuck("vehicle");
            int pick = -1;
            float best = 1e9f;
            for (size_t i = 0; i < items.size(); ++i) {
                GameObject* it = items[i].get();
                if (!it || job.ItemDone(it)) continue;
                const float d = (Flat(it->transform()->position() - v->position())).magnitude() + 50.0f * tries[i];
                if (d < best) best = d, pick = static_cast<int>(i);
            }
            if (pick < 0) return true;
            const std::string step = "rock " + std::to_string(pick + 1);
            if (++tries[pick] > 6) return p.Stuck(step + ": will not go");
            GameObject& rock = *items[pick].get();
            const Vector3 s = rock.transform()->position();
            const Vector3 dir = Flat(goal(s) - s).normalized();
            if (std::getenv("AUTOPILOT_TRACE"))
                std::fprintf(stderr, "%s at %.1f %.1f %.1f, machine at %.1f %.1f, %.0f s\n", step.c_str(), s.x, s.y,
                             s.z, v->position().x, v->position().z, p.elapsed());
            if (std::getenv("AUTOPILOT_TRACE"))
                for (auto& it : items)
                    std::fprintf(stderr, "   item at %.1f %.1f %.1f\n", it->transform()->position().x,
                                 it->transform()->position().y, it->transform()->position().z);
            p.Now(step + ": get behind it");
            const Vector3 behind = s - dir * kBehind;
            if (Flat(v->position() - behind).magnitude() > 1.5f) {
                // Round it, not through it: first beside it on the loader's side.
                const Vector3 side{dir.z, 0, -dir.x};
                const Vector3 rel = v->position() - s;
                if (rel.x * dir.x + rel.z * dir.z > -kBehind + 1) {
                    const float sign = rel.x * side.x + rel.z * side.z >= 0 ? 1.0f : -1.0f;
                    drive.DriveTo(s + side * (3.5f * sign) - dir * 3.0f, 1.5f, 30, nullptr, {}, false);
                }
                if (!drive.DriveTo(behind, 1.0f, 40)) {
                    drive.BackUp(2.0f);
                    continue;
                }
            }
            p.Now(step + ": face it");
            drive.Face(Flat(rock.transform()->position() - drive.Vehicle()->position()), 0.08f, 8);
            p.Now(step + ": push it");
            Push(drive, rock, goal, placed);
            if (p.failed()) return false;
            drive.BackUp(1.5f);
        }
        return p.Stuck("the rocks: too many tries");
    }

    // Drives the blade through `rock` towards its goal, steering for a point just beyond it so a
    // rock sliding along the blade is caught again; stops once placed, off the blade or stalled.
    static void Push(Driving& drive, GameObject& rock, const std::function<Vector3(Vector3)>& goal,
                     const std::function<bool(Vector3)>& placed) {
        float stalled = 0;
        for (float t = 0; t < 60; t += 3.0f / 60) {
            Transform* v = drive.Vehicle();
            if (!v || drive.TimeUp()) break;
            const Vector3 s = rock.transform()->position();
            if (placed(s)) break;
            const Vector3 to = Flat(goal(s) - s);
            const float dist = to.magnitude();
            if (Flat(s - v->position()).magnitude() > 6.5f) break;  // slid off the blade
            stalled = std::fabs(drive.ForwardSpeed()) < 0.2f ? stalled + 3.0f / 60 : 0;
            if (stalled > 2) break;
            const Vector3 aim = Flat(s + to.normalized() * std::min(3.0f, std::max(dist, 1.0f)) - v->position());
            const Vector3 fwd = v->forward();
            const float turn = std::fabs(std::atan2(fwd.x * aim.z - fwd.z * aim.x, fwd.x * aim.x + fwd.z * aim.z));
            if (turn > 0.7f) break;  // no longer in front of the blade: line up again
            drive.Toward(aim, turn > 0.3f ? 0.8f : 1.8f);
        }
        drive.Halt();
    }

    // The painter's nozzle hangs out beside it: drive so that the nozzle runs down the centre.
    static float Lane(Transform& v) {
        for (auto* tool : v.gameObject()->GetComponentsInChildren<game::DrillScript>(true)) {
            const float out = tool->transform()->position().x - v.position().x;
            if (std::fabs(out) > 1) return -out;
        }
        return 0;
    }
};

const bool kRegistered = RegisterStrategy(11, [] { return std::make_unique<RoadStrategy>(); });

}  // namespace
}  // namespace autopilot
