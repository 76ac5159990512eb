// The crane's autopilot: operate the crane, lower its legs, then for each load of the level raise
// the hook, slew to the load's bearing, reach out to its radius with the boom at a working angle,
// pay out the rope until the hook takes it, haul it up and do the same over its marked place until
// it is set down. Only the crane's on-screen buttons, each pressed and held as a player would.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "autopilot/Autopilot.h"
#include "autopilot/CraneGeometry.h"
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
constexpr float kWorkingAngle = 35;  // boom angle the crane reaches out at, degrees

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
        if (!rope_ || !crane_->hook || !crane_->body || !crane_->arm1 || !crane_->feet1)
            return p.Stuck("the crane's parts");
        p.Now("operate the crane");
        if (!p.Check(p.driver().Click("/Canvas/CraneCtrls/Operate", false))) return false;
        lastFrame_ = Frame();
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

    bool Hold(const std::string& button, const std::string& step, float seconds,
              const std::function<bool()>& done) {
        if (done()) return true;
        const std::string path = kButtons + button;
        p_->Now(step);
        // AUTOPILOT_SCRIPT=1 writes the presses as a driver script, to watch a level in the window.
        const bool script = std::getenv("AUTOPILOT_SCRIPT") != nullptr;
        if (script) std::printf("frames %d\npress %s\n", Frame() - lastFrame_, path.c_str());
        lastFrame_ = Frame();
        if (!p_->Check(p_->driver().Press(path))) return false;
        const bool ok = p_->Step(step, seconds, done);
        if (script) std::printf("frames %d\nrelease %s\n", Frame() - lastFrame_, path.c_str());
        lastFrame_ = Frame();
        p_->Check(p_->driver().Release(path));
        if (std::getenv("AUTOPILOT_TRACE"))
            std::fprintf(stderr, "%s done at %.1f s\n", step.c_str(), static_cast<double>(p_->elapsed()));
        return ok && !p_->failed();
    }

    int lastFrame_ = 0;
    int Frame() const { return static_cast<int>(p_->world().time().frameCount); }

    Vector3 Centre() const { return crane_->body->transform()->position(); }
    // Where the hook comes to rest: straight under the rope's tip, whatever its swing.
    Vector3 HookAt() const { return rope_->whatTheRopeIsConnectedTo->position(); }
    float Boom() const {
        const float z = crane_->arm1->transform()->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    // Hook up, boom to its working angle, slew to the point's bearing, then out or in to its radius.
    bool Reach(const std::string& job, Vector3 point) {
        if (!Hold("RopeUp", job + ": hook up", 15, [&] { return rope_->ropeLength <= rope_->minRopeLength; }))
            return false;
        if (Boom() < kWorkingAngle - 1 &&
            !Hold("BoomUp", job + ": boom up", 12, [&] { return Boom() >= kWorkingAngle; }))
            return false;
        if (Boom() > kWorkingAngle + 1 &&
            !Hold("BoomDown", job + ": boom down", 12, [&] { return Boom() <= kWorkingAngle; }))
            return false;
        const auto bearingError = [&] {
            return Wrap(Bearing(Centre(), point) - Bearing(Centre(), HookAt()));
        };
        const float e = bearingError();
        if (std::fabs(e) > kBearingTolerance) {
            const bool right = e > 0;
            if (!Hold(right ? "BodyRight" : "BodyLeft", job + ": slew", 12, [&] {
                    const float now = bearingError();
                    return std::fabs(now) <= kBearingTolerance || (now > 0) != right;
                }))
                return false;
        }
        const auto radiusError = [&] { return Radius(Centre(), point) - Radius(Centre(), HookAt()); };
        if (radiusError() > kRadiusTolerance) {
            if (!Hold("ArmForward", job + ": reach out", 12, [&] { return radiusError() <= 0.05f; }))
                return false;
        } else if (radiusError() < -kRadiusTolerance) {
            if (!Hold("ArmBackward", job + ": draw in", 12, [&] { return radiusError() >= -0.05f; }))
                return false;
        }
        // Short of the point with the boom drawn in, or beyond it fully out: luff for the rest.
        if (radiusError() > kRadiusTolerance &&
            !Hold("BoomDown", job + ": luff out", 12, [&] { return radiusError() <= 0.05f; }))
            return false;
        if (radiusError() < -kRadiusTolerance &&
            !Hold("BoomUp", job + ": luff in", 12, [&] { return radiusError() >= -0.05f; }))
            return false;
        // As a player does, let the hook stop swinging before going on.
        return p_->Step(job + ": let the hook settle", 15, [&] {
            const Vector3 hook = crane_->hook->transform()->position();
            return rope_->hookVelocity().magnitude() < 0.05f &&
                   std::hypot(hook.x - HookAt().x, hook.z - HookAt().z) < 0.05f;
        });
    }
};

const bool kRegistered = RegisterStrategy(5, [] { return std::make_unique<CraneStrategy>(); });

}  // namespace

std::unique_ptr<Strategy> MakeCraneStrategy() {
    return std::make_unique<CraneStrategy>();
}
}  // namespace autopilot
