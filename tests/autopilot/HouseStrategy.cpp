// The house-construction autopilot: each house level is played with the machine it gives the
// player. The opening runs first (a flight on most levels); then the engine button is pressed, as
// house machines never start by themselves, and the machine's own strategy does the job. A truck
// drives to the zone that ends its level. Drive keys, on-screen buttons and levers only.
#include <string>

#include "autopilot/Autopilot.h"
#include "autopilot/Driving.h"
#include "engine/Script.h"
#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
#include "game/level/levelData.h"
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
        if (!p.Step("level configuration", 3, [&] { return gm->ls && gm->Player; })) return false;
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
        // The opening ends with the controls and the engine button up.
        if (!p.Step("wait for the engine button", 30,
                    [&] { return IsActive(gm->Redbtn) && IsActive(gm->Controls); }))
            return false;
        p.Now("start the engine");
        if (!p.Check(p.driver().Click(kEngineButton, false))) return false;
        if (!p.Wait("engine starts", 1.5f)) return false;
        if (l.Excavator == 1) return MakeExcavatorStrategy(true)->Play(p);
        if (l.Forklift == 1) return MakeForkliftStrategy()->Play(p);
        if (l.loader == 1) return MakeLoaderStrategy(std::string(game::tags::newstones), Trenches)->Play(p);
        if (l.Truck == 1) return DriveToFinish(p, *gm, l);
        return p.Stuck("no strategy for this level's machine");
    }

private:
    // The first trench until it reports full, then the second until it completes the task.
    static game::loaderstonecounter* Trenches(Pilot& p) {
        game::loaderstonecounter* first = nullptr;
        game::loaderstonecounter* second = nullptr;
        for (auto* c : p.world().FindObjectsOfType<game::loaderstonecounter>())
            (c->trenchCount == 0 ? first : second) = c;
        if (first && !first->firsttrench) return first;
        return second && !second->Oncecomplete ? second : nullptr;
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
        const int level = p.level().level;
        return p.Step("level complete", 5,
                      [&] { return PlayerPrefs::GetInt(LevelsPlayedKey(p.level())) >= level; });
    }
};

const bool kRegistered = RegisterStrategy(8, [] { return std::make_unique<HouseStrategy>(); });

}  // namespace
}  // namespace autopilot
