#include "autopilot/Shortcuts.h"
#include "autopilot/Session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "autopilot/Countdowns.h"
#include "autopilot/Driving.h"
#include "engine/Script.h"
#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
#include "game/level/levelData.h"
#include "game/vehicles/digging/stonecounter.h"
#include "game/vehicles/loader/loaderstonecounter.h"
#include "game/vehicles/road/RoadTaskZone.h"

namespace autopilot {

using namespace engine;

namespace {

constexpr float kUntimedWait = 120;   ///< seconds a player stands still on a level without a countdown
constexpr float kPanelDelay = 2;      ///< the completion panel follows a completion after 1 s
constexpr float kOpening = 30;        ///< longest opening before the controls are up
constexpr float kLegSeconds = 40;     ///< longest drive to one goal
constexpr float kDriveSeconds = 150;  ///< longest drive over all goals
constexpr const char* kEngineButton = "/Canvas/HUD/EngineBtn";

// Where a level's job ends: finish zones, bays, drops and places, as the level marks them.
constexpr std::string_view kGoalTags[] = {game::tags::finishpoint,
                                          game::tags::levelfinish,
                                          game::tags::levelfinishConstruction,
                                          game::tags::stuntlevelfinish,
                                          game::tags::Destination,
                                          game::tags::dropsand,
                                          game::tags::Target,
                                          game::tags::craneDrop1,
                                          game::tags::craneDrop2,
                                          game::tags::craneDrop3,
                                          game::tags::craneDrop4,
                                          game::tags::debrisdrop1,
                                          game::tags::debrisdrop2,
                                          game::tags::sandunloadtruck,
                                          game::tags::sandunloadtruckRoad,
                                          game::tags::taskcontinue,
                                          game::tags::taskcontinueConstruction,
                                          game::tags::taskcontinueRoadConstruction,
                                          game::tags::RoadConstructionContinue};

// Scripts that judge a level's job where they stand: finish zones, bays, trenches, counters, areas.
constexpr std::string_view kGoalScripts[] = {"RoadTaskZone", "loaderstonecounter", "stonecounter",
                                             "UnloadBay", "AreaClearance"};

bool IsGoal(GameObject& go) {
    if (std::find(std::begin(kGoalTags), std::end(kGoalTags), go.tag()) != std::end(kGoalTags)) return true;
    for (const auto& c : go.components())
        if (std::find(std::begin(kGoalScripts), std::end(kGoalScripts), c->typeInfo().name) !=
            std::end(kGoalScripts))
            return true;
    return false;
}

std::vector<Vector3> Goals(Pilot& p) {
    std::vector<Vector3> out;
    // The area scenes' goals that show, and the level's own, also those it shows only once the
    // work is done: a player knows where the road ends before its finish zone lights up.
    for (std::string_view tag : kGoalTags)
        for (GameObject* go : GameObject::FindGameObjectsWithTag(tag))
            out.push_back(go->transform()->position());
    auto* gm = game::GamanagerScript::instance.get();
    if (!gm || !gm->ls) return out;
    game::levelData& l = *gm->ls;
    for (Transform* t : l.GetComponentsInChildren<Transform>(true)) {
        GameObject& go = *t->gameObject();
        // Goals, and the places as the crane levels name them.
        if (IsGoal(go) || (go.name().rfind("Drop", 0) == 0 && go.activeInHierarchy()))
            out.push_back(t->position());
    }
    for (auto* z : p.world().FindObjectsOfType<game::RoadTaskZone>())
        out.push_back(z->transform()->position());
    for (auto* c : p.world().FindObjectsOfType<game::loaderstonecounter>())
        out.push_back(c->transform()->position());
    for (auto* c : p.world().FindObjectsOfType<game::stonecounter>())
        out.push_back(c->transform()->position());
    for (const auto* list : {&l.Drop, &l.DropTrigger, &l.palletdestination, &l.manaualExvtrDrop})
        for (const auto& go : *list)
            if (go) out.push_back(go->transform()->position());
    if (l.lvlcompltparkslot) out.push_back(l.lvlcompltparkslot->transform()->position());
    // A stunt course ends at its last point.
    if (Transform* course = l.transform()->Find("Course"); course && course->childCount() > 0)
        out.push_back(course->GetChild(course->childCount() - 1)->position());
    // One goal a place.
    std::vector<Vector3> places;
    for (Vector3 g : out)
        if (std::none_of(places.begin(), places.end(),
                         [&](Vector3 q) { return std::hypot(g.x - q.x, g.z - q.z) < 1.0f; }))
            places.push_back(g);
    return places;
}

// Walks the worker toward `target` with the walk keys until `done` or `seconds` pass.
void Walk(Pilot& p, Transform& worker, Vector3 target, float seconds, const std::function<bool()>& done) {
    app::Automation& k = p.driver();
    constexpr float kTick = 0.1f;
    for (float t = 0; t < seconds && !done(); t += kTick) {
        const Vector3 to = target - worker.position();
        if (std::hypot(to.x, to.z) < 1.0f) break;
        const Vector3 f = worker.forward();
        const float off =
            Mathf::DeltaAngle(std::atan2(f.x, f.z) * Mathf::Rad2Deg, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
        if (!p.Check(k.Key("W", std::fabs(off) < 45)) || !p.Check(k.Key("A", off < -8)) ||
            !p.Check(k.Key("D", off > 8)) || !p.Check(k.Wait(kTick)))
            break;
    }
    for (const char* key : {"W", "A", "D"}) p.Check(k.Key(key, false));
}

bool OnFoot() {
    auto* gm = game::GamanagerScript::instance.get();
    return gm && gm->ls && IsActive(gm->ls->Playerthird);
}

// Presses the engine button when the level shows it, as a player starts the machine.
bool StartEngine(Pilot& p) {
    auto* gm = game::GamanagerScript::instance.get();
    if (!gm || !IsActive(gm->Redbtn) || !IsActive(gm->Controls)) return false;
    p.Check(p.driver().Click(kEngineButton, false));
    p.Check(p.driver().Wait(1.5f));
    return true;
}

// Waits out the opening until the machine is ready to drive (its engine started as the player
// starts it) or the worker is on foot. Machines of most modes start by themselves.
void Ready(Pilot& p, float seconds) {
    const bool ownEngine = p.level().modeNumber != 8 && p.level().modeNumber != 11;
    for (float waited = 0; waited < seconds; waited += 0.5f) {
        if (OnFoot() || StartEngine(p)) return;
        if (ownEngine) return;
        p.Check(p.driver().Wait(0.5f));
    }
}

// How far the drive got: goals found and reached, metres covered.
struct Drive {
    int goals = 0, reached = 0;
    float metres = 0;
};

Drive DriveToTheGoals(Pilot& p, const Progress& before) {
    Drive out;
    // The opening first, as a player watches it.
    p.Check(p.driver().Wait(3));
    Ready(p, kOpening);
    const auto finished = [&] { return !CompletionSign(p, before).empty(); };
    std::vector<Vector3> goals = Goals(p);
    if (std::getenv("AUTOPILOT_TRACE"))
        for (Vector3 g : goals) std::fprintf(stderr, "goal %.1f %.1f %.1f\n", g.x, g.y, g.z);
    out.goals = static_cast<int>(goals.size());
    Driving drive(p);
    drive.SetCruise(8);
    const float start = p.elapsed();
    while (!goals.empty() && !finished() && p.elapsed() - start < kDriveSeconds && !drive.TimeUp()) {
        auto* gm = game::GamanagerScript::instance.get();
        Transform* worker = OnFoot() ? gm->ls->Playerthird->transform() : nullptr;
        Transform* v = worker ? worker : drive.Vehicle();
        if (!v) break;
        // The nearest goal next, as a player heads for what is closest.
        const Vector3 at = v->position();
        auto nearest = std::min_element(goals.begin(), goals.end(), [&](Vector3 a, Vector3 b) {
            return std::hypot(a.x - at.x, a.z - at.z) < std::hypot(b.x - at.x, b.z - at.z);
        });
        const Vector3 goal = *nearest;
        if (std::getenv("AUTOPILOT_TRACE"))
            std::fprintf(stderr, "%.1f s: %s at %.1f %.1f to %.1f %.1f\n", p.elapsed(),
                         worker ? "worker" : "machine", at.x, at.z, goal.x, goal.z);
        if (worker) {
            Walk(p, *worker, goal, kLegSeconds, finished);
        } else {
            drive.DriveTo({goal.x, 0, goal.z}, 1.5f, kLegSeconds, nullptr, finished);
            drive.Coast();
        }
        const Vector3 now = v->position();
        out.metres += std::hypot(now.x - at.x, now.z - at.z);
        const bool reached = std::hypot(now.x - goal.x, now.z - goal.z) < 2.5f;
        out.reached += reached ? 1 : 0;
        // A worker who got into a machine on the way drives on to the same goal.
        if (worker && !OnFoot() && !reached) {
            Ready(p, 10);
            continue;
        }
        goals.erase(std::find_if(goals.begin(), goals.end(), [&](Vector3 g) { return g == goal; }));
    }
    drive.Halt();
    return out;
}

// Takes stones or pallets out of the world so that one fewer is left than the level asks for.
// Returns what was taken, empty when the level has neither.
std::string HoldBackOne(Pilot& p) {
    auto* gm = game::GamanagerScript::instance.get();
    game::levelData* l = gm ? gm->ls.get() : nullptr;
    if (l && l->Forklift == 1 && !l->palletdestination.empty()) {
        // Each pallet shows once the one before it is set down; the last never comes.
        const size_t last = l->palletdestination.size() - 1;
        if (last >= l->Pallets.size() || !l->Pallets[last]) return {};
        engine::DestroyImmediate(l->Pallets[last].get());
        return "the last pallet";
    }
    int asked = 0;
    bool counted = false;
    for (auto* c : p.world().FindObjectsOfType<game::loaderstonecounter>())
        if (c->trenchCount == 0 && gm && gm->constructionMode != 1) asked += c->countstones, counted = true;
    for (auto* c : p.world().FindObjectsOfType<game::stonecounter>()) asked += c->countstones, counted = true;
    const std::string_view tag = gm && gm->constructionMode == 1 ? game::tags::newstones : game::tags::stone;
    std::vector<GameObject*> stones = GameObject::FindGameObjectsWithTag(tag);
    if (stones.empty()) return {};
    // Where the level says how many it asks for, all but one of those are left; else one is taken.
    const int keep = counted ? std::max(0, asked - 1) : static_cast<int>(stones.size()) - 1;
    int taken = 0;
    while (static_cast<int>(stones.size()) > keep) {
        engine::DestroyImmediate(stones.back());
        stones.pop_back();
        ++taken;
    }
    if (taken == 0) return {};
    return std::to_string(taken) + " of the " + std::to_string(keep + taken) + " stones (" +
           std::to_string(keep) + " left" +
           (counted ? " of the " + std::to_string(asked) + " asked for" : "") + ")";
}

}  // namespace

const char* ShortcutName(Shortcut s) {
    switch (s) {
        case Shortcut::StandStill:
            return "StandStill";
        case Shortcut::DriveToTheGoal:
            return "DriveToTheGoal";
        case Shortcut::AllButOne:
            return "AllButOne";
    }
    return "?";
}

ShortcutResult TryShortcut(Level level, Shortcut s) {
    ShortcutResult out;
    Session session("Gameplay");
    if (!session.Start(level, [&](app::Automation& d) { WriteLevelLaunch(d, level); })) {
        out.applies = false;
        out.message = level.Name() + ": " + session.error;
        return out;
    }
    Pilot& p = *session.pilot;
    const Progress before = ReadProgress(level);
    std::string error;
    const float countdown = SceneCountdown(level.modeNumber, level.level, error);
    std::string how;
    switch (s) {
        case Shortcut::StandStill: {
            const float seconds = countdown > 0 ? std::min(countdown, kUntimedWait) : kUntimedWait;
            p.Check(p.driver().Wait(seconds));
            char buf[64];
            std::snprintf(buf, sizeof buf, "standing still for %.0f s", static_cast<double>(seconds));
            how = buf;
            break;
        }
        case Shortcut::DriveToTheGoal: {
            const Drive d = DriveToTheGoals(p, before);
            // Nothing to drive to, or a machine that does not drive (the crane), proves nothing.
            if ((d.goals == 0 || d.metres < 1) && CompletionSign(p, before).empty()) {
                out.applies = false;
                out.message =
                    level.Name() + (d.goals == 0 ? ": no finish, bay or drop marked in the level to drive to"
                                                 : ": the machine did not move on the drive keys");
                return out;
            }
            char buf[160];
            std::snprintf(
                buf, sizeof buf,
                "driving straight to the finish, bays and drops without the tool (%d of %d reached, "
                "%.0f m)",
                d.reached, d.goals, static_cast<double>(d.metres));
            how = buf;
            break;
        }
        case Shortcut::AllButOne: {
            // The level's objects are in place once its configuration has registered.
            p.Check(p.driver().Wait(0.5f));
            const std::string held = HoldBackOne(p);
            if (held.empty()) {
                out.applies = false;
                out.message = level.Name() + ": no stones or pallets to hold back";
                return out;
            }
            std::unique_ptr<Strategy> strategy = StrategyFor(level.modeNumber);
            if (!strategy) {
                out.applies = false;
                out.message = level.Name() + ": no strategy to play the rest";
                return out;
            }
            strategy->Play(p);
            how = "delivering all but one (" + held + " taken away)";
            break;
        }
    }
    p.Check(p.driver().Wait(kPanelDelay));
    const std::string sign = CompletionSign(p, before);
    out.completed = !sign.empty();
    out.message =
        level.Name() + ": " + how + (out.completed ? " finished it: " + sign : " did not finish it");
    return out;
}

}  // namespace autopilot
