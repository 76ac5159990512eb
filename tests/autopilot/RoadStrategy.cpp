// The road-construction autopilot: wait out the opening, press the engine button, then drive up
// the road in the lane that puts the machine's tool over the work (the painter's nozzle hangs out
// to the side), holding short of each bollard until it has just sunk, on to the zone that ends
// the level. Drive keys and the engine button only.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "autopilot/Driving.h"
#include "engine/Script.h"
#include "game/level/GamanagerScript.h"
#include "game/level/levelData.h"
#include "game/vehicles/road/DrillScript.h"
#include "game/vehicles/road/RoadTaskZone.h"
#include "game/vehicles/road/Roadblocker.h"

namespace autopilot {
namespace {

using namespace engine;

constexpr const char* kEngineButton = "/Canvas/HUD/EngineBtn";
constexpr float kCruise = 5.0f;        // m/s on the open road
constexpr float kHoldShort = 7.0f;     // metres before a bollard to wait at
constexpr float kClearBollard = 4.5f;  // metres past a bollard before the next leg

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
        if (ld->Excavator == 1) drive.SetSpotTurns(true);
        Transform* v = drive.Vehicle();
        if (!v) return p.Stuck("player vehicle");
        const float lane = Lane(*v);

        std::vector<game::Roadblocker*> bollards;
        float end = 0;
        GameObject* root = ld->gameObject();
        for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
            GameObject* go = t->gameObject();
            if (auto* b = go->GetComponent<game::Roadblocker>()) bollards.push_back(b);
            if (go->GetComponent<game::RoadTaskZone>()) end = std::max(end, t->position().z);
        }
        if (end <= 0) return p.Stuck("the level's end zone");
        std::sort(bollards.begin(), bollards.end(), [](auto* a, auto* b) {
            return a->transform()->position().z < b->transform()->position().z;
        });
        auto complete = [&] { return p.Active("/Canvas/Completepanel") || IsActive(gm->TaskCompletePanel); };

        int n = 0;
        for (game::Roadblocker* b : bollards) {
            const std::string step = "bollard " + std::to_string(++n);
            const float z = b->transform()->position().z;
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
        p.Now("drive to the end");
        if (!complete() && !drive.Along(lane, end + 3, kCruise, 150, complete)) {
            if (!complete()) return drive.Stuck("drive to the end");
        }
        drive.Halt();
        if (!p.Step("level complete", 10, [&] { return p.Active("/Canvas/Completepanel"); })) return false;
        return p.Wait("markings fade", 1.2f) && WorkDone(p, *root, gm->levelselected);
    }

private:
    // The tool went over every piece of its level: drilled in level 4, paved in 9 and 11, painted
    // in 13 (the marking faded to white).
    static bool WorkDone(Pilot& p, GameObject& root, int level) {
        int n = 0;
        for (Transform* t : root.GetComponentsInChildren<Transform>(true)) {
            GameObject* piece = t->gameObject();
            const bool drill = piece->CompareTag("RoadDrill"), pave = piece->CompareTag("RoadPaver");
            if (!drill && !pave) continue;
            ++n;
            Transform* marking = t->childCount() > 1 ? t->GetChild(0) : nullptr;
            auto* sprite = marking ? marking->GetComponent<SpriteRenderer>() : nullptr;
            bool done = true;
            if (drill && level == 4)
                done = t->GetChild(1)->gameObject()->activeSelf() && sprite && sprite->enabled();
            if (pave && (level == 9 || level == 11 || level == 13))
                done = sprite && sprite->color.g > 0.99f && sprite->color.b > 0.99f;
            if (!done) return p.Stuck("road piece " + std::to_string(n) + " left undone");
        }
        return true;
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
