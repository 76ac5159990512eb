// The house-construction autopilot: each house level is played with the machine it gives the
// player. The opening runs first (a flight on most levels); then the engine button is pressed, as
// house machines never start by themselves, and the machine's own strategy does the job. A truck
// drives to the zone that ends its level. Where a level starts on foot the worker walks first: to
// the machine's boarding zone, or to the zone that ends a level played on foot. Drive keys,
// on-screen buttons and levers only.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "autopilot/Autopilot.h"
#include "autopilot/Driving.h"
#include "engine/Script.h"
#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
#include "game/level/levelData.h"
#include "game/vehicles/house/AreaClearance.h"
#include "game/vehicles/house/UnloadBay.h"
#include "game/vehicles/loader/loaderstonecounter.h"
#include "game/vehicles/road/RoadTaskZone.h"

namespace autopilot {
namespace {

using namespace engine;

constexpr const char* kEngineButton = "/Canvas/HUD/EngineBtn";

class HouseStrategy : public Strategy {
public:
    bool Play(Pilot& p) override {
        auto* gm = game::GamanagerScript::instance.get();
        if (!gm) return p.Stuck("level manager");
        if (!p.Step("level configuration", 3, [&] { return gm->ls && (gm->Player || gm->ls->Playerthird); }))
            return false;
        game::levelData& l = *gm->ls;
        if (l.Crane == 1) {
            // The crane works from its own panel and needs no engine.
            if (!p.Step("crane panel shown", 15, [&] { return IsActive(gm->CraneCtrls); })) return false;
            if (!MakeCraneStrategy()->Play(p)) return false;
            // The last level ends on the finished house.
            return !l.homeFinal || p.Step("the finished house shows", 3, [&] {
                return !IsActive(l.homeFinal) && IsActive(gm->HouseView) &&
                       p.Active("/" + p.level().Name() + "/FinishedHouse");
            });
        }
        if (l.Playerthird) {
            if (!p.Step("the worker shows", 30, [&] { return IsActive(l.Playerthird); })) return false;
            if (Transform* board = Zone(l, game::tags::Bulldozerthird)) {
                if (!Walk(p, *l.Playerthird->transform(), board->position(),
                          [&] { return !IsActive(l.Playerthird); }))
                    return p.Stuck("walk to the machine");
            } else {
                auto complete = [&] { return IsActive(gm->TaskCompletePanel); };
                // The points to walk to first, each shown once the one before is reached.
                for (int i = 1;; ++i) {
                    GameObject* point = p.Find("/" + p.level().Name() + "/Point" + std::to_string(i));
                    if (!point) break;
                    if (!p.Step("point " + std::to_string(i) + " shows", 2,
                                [&] { return point->activeInHierarchy(); }))
                        return false;
                    if (!Walk(p, *l.Playerthird->transform(), point->transform()->position(),
                              [&] { return !point->activeInHierarchy(); }))
                        return p.Stuck("walk to point " + std::to_string(i));
                }
                Transform* finish = Zone(l, game::tags::levelfinishConstruction);
                if (!finish) return p.Stuck("the level's finish zone");
                if (!Walk(p, *l.Playerthird->transform(), finish->position(), complete))
                    return p.Stuck("walk to the finish zone");
                return LevelPlayed(p);
            }
        }
        // The opening ends with the controls and the engine button up.
        if (!p.Step("wait for the engine button", 30,
                    [&] { return IsActive(gm->Redbtn) && IsActive(gm->Controls); }))
            return false;
        p.Now("start the engine");
        if (!p.Check(p.driver().Click(kEngineButton, false))) return false;
        if (!p.Wait("engine starts", 1.5f)) return false;
        if (l.Excavator == 1) return MakeExcavatorStrategy(true)->Play(p);
        if (l.Forklift == 1) return MakeForkliftStrategy()->Play(p);
        if (l.loader == 1 && l.stoncountr)
            return MakeLoaderStrategy(std::string(game::tags::newstones), Trenches)->Play(p);
        if (auto* yard = l.gameObject()->GetComponentInChildren<game::AreaClearance>(true))
            return Clear(p, *yard);
        if (auto* bay = l.gameObject()->GetComponentInChildren<game::UnloadBay>(true); bay && l.Truck == 1)
            return DriveToBay(p, *gm, l, *bay);
        // A truck, or a loader levelling the way to the plot: drive to the zone that ends the level.
        if (l.Truck == 1 || l.loader == 1) return DriveToFinish(p, *gm, l);
        return p.Stuck("no strategy for this level's machine");
    }

private:
    static Transform* Zone(game::levelData& l, std::string_view tag) {
        for (Transform* t : l.gameObject()->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->CompareTag(tag)) return t;
        return nullptr;
    }

    // Walks the worker with the drive keys: A/D turn it toward `target`, W walks once it faces
    // roughly that way; true once `arrived` holds.
    static bool Walk(Pilot& p, Transform& worker, Vector3 target, const std::function<bool()>& arrived) {
        p.Now("walk the worker");
        app::Automation& k = p.driver();
        constexpr float kTick = 0.1f, kBudget = 60;
        bool ok = false;
        for (float t = 0; t < kBudget && !ok; t += kTick) {
            const Vector3 to = target - worker.position();
            const Vector3 f = worker.forward();
            const float off = Mathf::DeltaAngle(std::atan2(f.x, f.z) * Mathf::Rad2Deg,
                                                std::atan2(to.x, to.z) * Mathf::Rad2Deg);
            if (!p.Check(k.Key("W", std::fabs(off) < 45)) || !p.Check(k.Key("A", off < -8)) ||
                !p.Check(k.Key("D", off > 8)) || !p.Check(k.Wait(kTick)))
                break;
            ok = arrived();
            if (std::getenv("AUTOPILOT_TRACE") && static_cast<int>(t * 10) % 10 == 0)
                std::fprintf(stderr, "walk %.1f: at %.1f %.1f, %.0f deg off\n", t, worker.position().x,
                             worker.position().z, off);
        }
        for (const char* key : {"W", "A", "D"}) p.Check(k.Key(key, false));
        return ok;
    }

    static bool LevelPlayed(Pilot& p) {
        const int level = p.level().level;
        // As the player sees it: the completion panel, and the level counted.
        return p.Step("level complete", 6, [&] {
            return p.Active("/Canvas/Completepanel") &&
                   PlayerPrefs::GetInt(LevelsPlayedKey(p.level())) >= level;
        });
    }

    // The first trench until it reports full, then the second until it completes the task.
    static game::loaderstonecounter* Trenches(Pilot& p) {
        game::loaderstonecounter* first = nullptr;
        game::loaderstonecounter* second = nullptr;
        for (auto* c : p.world().FindObjectsOfType<game::loaderstonecounter>())
            (c->trenchCount == 0 ? first : second) = c;
        if (first && !first->firsttrench) return first;
        return second && !second->Oncecomplete ? second : nullptr;
    }

    // Clears the marked ground heap by heap: the nearest heap still on it is pushed with the
    // blade straight out over the nearer side edge, the machine lined up behind it first.
    static bool Clear(Pilot& p, game::AreaClearance& yard) {
        Driving drive(p);
        drive.SetSpotTurns(true);
        Transform* area = yard.transform();
        constexpr float kTick = 3.0f / 60;
        for (int n = 1; n <= 20 && !yard.cleared; ++n) {
            Transform* v = drive.Vehicle();
            if (!v) return p.Stuck("the machine");
            GameObject* heap = nullptr;
            float best = 1e9f;
            for (const auto& h : yard.Heaps)
                if (GameObject* g = h.get(); g && yard.Inside(g->transform()->position())) {
                    const float d = (g->transform()->position() - v->position()).magnitude();
                    if (d < best) best = d, heap = g;
                }
            if (!heap) break;
            const std::string job = "heap " + std::to_string(n) + ": ";
            const Vector3 at = heap->transform()->position();
            const float side = area->InverseTransformPoint(at).x >= 0 ? 1.0f : -1.0f;
            Vector3 dir = area->right() * side;
            dir.y = 0;
            dir = dir.normalized();
            if (std::getenv("AUTOPILOT_TRACE"))
                std::fprintf(stderr, "%sat %.1f %.1f, machine at %.1f %.1f, %.0f s\n", job.c_str(), at.x,
                             at.z, v->position().x, v->position().z, static_cast<double>(p.elapsed()));
            p.Now(job + "get behind it");
            if (!drive.DriveTo(at - dir * 4.5f, 1.0f, 60)) {
                drive.BackUp(0.8f);
                if (!drive.DriveTo(at - dir * 4.5f, 1.5f, 60)) return drive.Stuck(job + "get behind it");
            }
            p.Now(job + "face it");
            Vector3 to = heap->transform()->position() - drive.Vehicle()->position();
            to.y = 0;
            drive.Face(to, 0.08f, 8);
            p.Now(job + "push it off");
            float stalled = 0;
            for (float t = 0; t < 30; t += kTick) {
                if (drive.TimeUp() || p.failed()) return drive.Stuck(job + "push it off");
                Transform* m = drive.Vehicle();
                const Vector3 h = heap->transform()->position();
                // Past the edge by a couple of metres, so that it stays off.
                if (!yard.Inside(h - dir * 1.5f)) break;
                Vector3 off = h - m->position();
                off.y = 0;
                if (off.magnitude() > 7) break;  // slid off the blade: line up again
                stalled = std::fabs(drive.ForwardSpeed()) < 0.2f ? stalled + kTick : 0;
                if (stalled > 2) break;
                const Vector3 aim = h + dir * 3.0f - m->position();
                drive.Toward(aim, 2.0f);
            }
            drive.Halt();
            drive.BackUp(0.8f);  // clear of the heap, not across the yard: this machine is quick
        }
        return LevelPlayed(p);
    }

    // The way the level's arrows show, in order: the level's Route/P<i> points, if any.
    static std::vector<Vector3> Route(game::levelData& l) {
        std::vector<Vector3> out;
        if (Transform* route = l.transform()->Find("Route"))
            for (int i = 0; i < route->childCount(); ++i) out.push_back(route->GetChild(i)->position());
        return out;
    }

    // Along the route to a point 12 m before the bay, then straight in; stop, and when the Unload
    // button comes up press it. A truck that stops askew backs out and comes in again.
    static bool DriveToBay(Pilot& p, game::GamanagerScript& gm, game::levelData& l, game::UnloadBay& bay) {
        Driving drive(p);
        Transform* b = bay.transform();
        const Vector3 fwd = b->forward();
        p.Now("drive to the bay");
        for (const Vector3& at : Route(l))
            if (!drive.DriveTo(at, 3.0f, 60, nullptr, {}, false)) return drive.Stuck("drive along the route");
        auto unload = [&] { return IsActive(gm.UnloadTruckBtn); };
        for (int attempt = 0; attempt < 3 && !unload(); ++attempt) {
            p.Now("line up with the bay");
            if (!drive.DriveTo(b->position() - fwd * 16, 3.0f, 60, nullptr, {}, false))
                return drive.Stuck("line up with the bay");
            // Onto the bay's centre line and along it, aiming a few metres ahead on the line.
            p.Now("drive into the bay");
            for (float t = 0; t < 40; t += 3.0f / 60) {
                Transform* v = drive.Vehicle();
                if (!v || drive.TimeUp() || p.failed()) return drive.Stuck("drive into the bay");
                Vector3 rel = v->position() - b->position();
                rel.y = 0;
                const float s = rel.x * fwd.x + rel.z * fwd.z;
                if (s >= -0.3f || unload()) break;
                drive.Toward(b->position() + fwd * std::min(s + 7.0f, 2.0f) - v->position(),
                             s < -6 ? 3.0f : 1.2f);
            }
            drive.Halt();
            if (drive.Pause(2) && unload()) break;
            drive.BackUp(3);
        }
        if (!unload()) return p.Stuck("the Unload button");
        p.Now("unload");
        if (!p.Check(p.driver().Click("/Canvas/HUD/UnloadTruckBtn", false))) return false;
        return LevelPlayed(p);
    }

    static bool DriveToFinish(Pilot& p, game::GamanagerScript& gm, game::levelData& l) {
        Transform* zone = nullptr;
        for (Transform* t : l.gameObject()->GetComponentsInChildren<Transform>(true))
            if (t->GetComponent<game::RoadTaskZone>()) zone = t;
        if (!zone) return p.Stuck("the level's finish zone");
        Driving drive(p);
        p.Now("drive to the finish zone");
        auto complete = [&] { return IsActive(gm.TaskCompletePanel) || p.Active("/Canvas/Completepanel"); };
        if (!drive.DriveTo(zone->position(), 1.0f, 90, nullptr, complete) && !complete())
            return drive.Stuck("drive to the finish zone");
        drive.Halt();
        return LevelPlayed(p);
    }
};

const bool kRegistered = RegisterStrategy(8, [] { return std::make_unique<HouseStrategy>(); });

}  // namespace
}  // namespace autopilot
