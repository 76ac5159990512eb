#pragma once
// Operating a mobile crane through its on-screen buttons, shared by the crane strategy and the
// crane-licence run: hold a button until its step is reached, and bring the hook over a point
// (hook up, boom to its working angle, slew to the point's bearing, out or in to its radius).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "autopilot/Autopilot.h"
#include "autopilot/CraneGeometry.h"
#include "engine/Script.h"
#include "game/vehicles/crane/MobileCraneController.h"
#include "game/vehicles/crane/RopeControllerSimple.h"

namespace autopilot::crane {

inline constexpr float kWorkingAngle = 35;  // boom angle the crane reaches out at, degrees

class CraneOperator {
public:
    struct Layout {
        std::string buttons;      ///< path of the buttons' holder, ending in '/'
        std::string slewForward;  ///< the button that turns the hook towards a larger bearing
        std::string slewBack;
        float slewSeconds = 12;
    };

    CraneOperator(Pilot& p, Layout layout) : p_(p), layout_(std::move(layout)) {}

    /// Takes up the crane; false when it or its parts are missing.
    bool Bind(game::MobileCraneController* crane) {
        crane_ = crane;
        rope_ = crane ? crane->coilScript.get() : nullptr;
        return crane_ && rope_ && crane_->body && crane_->arm1 && crane_->hook;
    }
    /// The frame the printed driver script counts from (AUTOPILOT_SCRIPT).
    void MarkFrame() { lastFrame_ = Frame(); }

    bool Hold(const std::string& button, const std::string& step, float seconds,
              const std::function<bool()>& done) {
        if (done()) return true;
        const std::string path = layout_.buttons + button;
        p_.Now(step);
        // AUTOPILOT_SCRIPT=1 writes the presses as a driver script, to watch a level in the window.
        const bool script = std::getenv("AUTOPILOT_SCRIPT") != nullptr;
        if (script) std::printf("frames %d\npress %s\n", Frame() - lastFrame_, path.c_str());
        lastFrame_ = Frame();
        if (!p_.Check(p_.driver().Press(path))) return false;
        const bool ok = p_.Step(step, seconds, done);
        if (script) std::printf("frames %d\nrelease %s\n", Frame() - lastFrame_, path.c_str());
        lastFrame_ = Frame();
        p_.Check(p_.driver().Release(path));
        if (std::getenv("AUTOPILOT_TRACE"))
            std::fprintf(stderr, "%s done at %.1f s\n", step.c_str(), static_cast<double>(p_.elapsed()));
        return ok && !p_.failed();
    }

    bool Reach(const std::string& job, engine::Vector3 point) {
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
        if (const float e = bearingError(); std::fabs(e) > kBearingTolerance) {
            const bool forward = e > 0;
            if (!Hold(forward ? layout_.slewForward : layout_.slewBack, job + ": slew", layout_.slewSeconds,
                      [&] {
                          const float now = bearingError();
                          return std::fabs(now) <= kBearingTolerance || (now > 0) != forward;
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
        return p_.Step(job + ": let the hook settle", 15, [&] {
            const engine::Vector3 hook = crane_->hook->transform()->position();
            return rope_->hookVelocity().magnitude() < 0.05f &&
                   std::hypot(hook.x - HookAt().x, hook.z - HookAt().z) < 0.05f;
        });
    }

private:
    Pilot& p_;
    Layout layout_;
    game::MobileCraneController* crane_ = nullptr;
    game::RopeControllerSimple* rope_ = nullptr;
    int lastFrame_ = 0;

    int Frame() const { return static_cast<int>(p_.world().time().frameCount); }
    engine::Vector3 Centre() const { return crane_->body->transform()->position(); }
    // Where the hook comes to rest: straight under the rope's tip, whatever its swing.
    engine::Vector3 HookAt() const { return rope_->whatTheRopeIsConnectedTo->position(); }
    float Boom() const {
        const float z = crane_->arm1->transform()->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

}  // namespace autopilot::crane
