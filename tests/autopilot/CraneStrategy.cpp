// The crane's autopilot: operate the crane, lower its legs, then for each load of the level raise
// the hook, slew to the load's bearing, reach out to its radius with the boom at a working angle,
// pay out the rope until the hook takes it, haul it up and do the same over its marked place until
// it is set down. Only the crane's on-screen buttons, each pressed and held as a player would.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "autopilot/Autopilot.h"
#include "autopilot/CraneOperator.h"
#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/crane/CranePickable.h"
#include "game/vehicles/crane/MobileCraneController.h"
#include "game/vehicles/crane/RopeControllerSimple.h"

namespace autopilot {
namespace {

using namespace engine;

constexpr const char* kButtons = "/Canvas/CraneCtrls/Buttons/";

using namespace crane;

class CraneStrategy : public Strategy {
public:
    bool Play(Pilot& p) override {
        p_ = &p;
        p.Now("level start");
        if (!p.Wait("level start", 2)) return false;
        auto* gm = game::GamanagerScript::instance.get();
        game::levelData* l = gm ? gm->ls.get() : nullptr;
        crane_ = p.world().FindObjectOfType<game::MobileCraneController>();
        if (!l || !crane_) return p.Stuck("the crane and its level");
        rope_ = crane_->coilScript.get();
        op_ =
            std::make_unique<CraneOperator>(p, CraneOperator::Layout{kButtons, "BodyRight", "BodyLeft", 12});
        if (!op_->Bind(crane_) || !crane_->feet1) return p.Stuck("the crane's parts");
        p.Now("operate the crane");
        if (!p.Check(p.driver().Click("/Canvas/CraneCtrls/Operate", false))) return false;
        op_->MarkFrame();
        if (!p.Wait("operate the crane", 0.2f)) return false;
        if (!Hold("FeetDown", "lower the legs", 3,
                  [&] { return crane_->feet1->transform()->localPosition().y <= crane_->feetDownLimit; }))
            return false;
        const std::string root = "/" + p.level().Name() + "/";
        for (int i = 1;; ++i) {
            GameObject* load = p.Find(root + "Load" + std::to_string(i));
            GameObject* place = p.Find(root + "Drop" + std::to_string(i));
            if (!load || !place) break;
            auto* pick = load->GetComponent<game::CranePickable>();
            if (!pick) return p.Stuck("load " + std::to_string(i));
            const std::string job = "load " + std::to_string(i) + ": ";
            if (!Reach(job + "over the load", load->transform()->position())) return false;
            if (!Hold("RopeDown", job + "lower the hook onto the load", 25,
                      [&] { return pick->oneTimePickup; }))
                return false;
            if (!Reach(job + "over its place", place->transform()->position())) return false;
            const Transform* onHook = load->transform();
            if (!Hold("RopeDown", job + "set it down", 25,
                      [&] { return onHook->parent() == place->transform(); }))
                return false;
        }
        // As the player sees it: the completion panel, and the level counted.
        const int level = p.level().level;
        // (The house finale shows its panel after a look at the finished house.)
        return p.Step("level complete", 10, [&] {
            return p.Active("/Canvas/Completepanel") &&
                   PlayerPrefs::GetInt(LevelsPlayedKey(p.level())) >= level;
        });
    }

private:
    Pilot* p_ = nullptr;
    game::MobileCraneController* crane_ = nullptr;
    game::RopeControllerSimple* rope_ = nullptr;

    std::unique_ptr<CraneOperator> op_;

    bool Hold(const std::string& button, const std::string& step, float seconds,
              const std::function<bool()>& done) {
        return op_->Hold(button, step, seconds, done);
    }
    bool Reach(const std::string& job, Vector3 point) { return op_->Reach(job, point); }
};

const bool kRegistered = RegisterStrategy(5, [] { return std::make_unique<CraneStrategy>(); });

}  // namespace

std::unique_ptr<Strategy> MakeCraneStrategy() {
    return std::make_unique<CraneStrategy>();
}
}  // namespace autopilot
