// The crane licence played as a player plays it: the crane's on-screen buttons only, each pressed
// and held. Lesson 1 follows the guided hints, holding the button under each hint until the next
// shows; the other lessons slew, luff and reach over each block, lower the hook onto it, and do the
// same over its marked place. Each lesson starts as the menu launches it and must end on the
// passed panel with its progress recorded; Next then leads on as the player goes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "autopilot/Autopilot.h"
#include "autopilot/CraneGeometry.h"
#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/drivingschool/HitCounter.h"
#include "game/vehicles/crane/CranePickable.h"
#include "game/vehicles/crane/MobileCraneController.h"
#include "game/vehicles/crane/RopeControllerSimple.h"

namespace autopilot {
namespace {

using namespace engine;

constexpr int kLicenceMode = 13;
constexpr const char* kButtons = "/Canvas/Controls/Buttons/";
constexpr const char* kHints = "/Canvas/Controls/Buttons/Hints/";
constexpr float kWorkingAngle = 35;  // boom angle the crane reaches out at, degrees

using namespace crane;

class LicenceRun {
public:
    explicit LicenceRun(Pilot& p) : p_(p) {}

    bool Play() {
        const int lesson = p_.level().level;
        const std::string root = "/CraneLicenseLevel" + std::to_string(lesson);
        if (!p_.Step("lesson set up", 8,
                     [&] { return p_.Find(root) && !p_.Active("/Canvas/LoadingScreen"); }))
            return false;
        crane_ = p_.world().FindObjectOfType<game::MobileCraneController>();
        rope_ = crane_ ? crane_->coilScript.get() : nullptr;
        if (!crane_ || !rope_ || !crane_->body || !crane_->arm1 || !crane_->hook)
            return p_.Stuck("the crane");
        auto* counter = crane_->GetComponent<game::HitCounter>();
        if (!counter || !counter->Enabled) return p_.Stuck("the crane's hit counter");
        const int allowance = counter->Hits;
        p_.Now("operate the crane");
        if (!p_.Check(p_.driver().Click("/Canvas/Controls/Operate", false))) return false;
        if (!p_.Wait("operate the crane", 0.2f)) return false;
        if (!(lesson == 1 ? Guided(root) : Lesson(root))) return false;
        if (!p_.Step("lesson passed", 4, [&] { return p_.Active("/Canvas/LevelCompletePanel"); }))
            return false;
        if (p_.Active("/Canvas/LevelFailPanel")) return p_.Stuck("lesson passed without a fail");
        // A licence is passed without striking anything.
        if (counter->Hits != allowance) return p_.Stuck("lesson passed without a strike");
        p_.Now("next lesson");
        if (!p_.Check(p_.driver().Click("/Canvas/LevelCompletePanel/Next", false))) return false;
        const std::string next = lesson < 5 ? "/CraneLicenseLevel" + std::to_string(lesson + 1) : "";
        return p_.Step("next lesson loads", 5, [&] {
            if (next.empty()) return SceneManager::GetActiveScene().name == "MainMenu";
            return p_.Find(next) != nullptr;
        });
    }

private:
    Pilot& p_;
    game::MobileCraneController* crane_ = nullptr;
    game::RopeControllerSimple* rope_ = nullptr;

    bool Hold(const std::string& button, const std::string& step, float seconds,
              const std::function<bool()>& done) {
        if (done()) return true;
        const std::string path = kButtons + button;
        p_.Now(step);
        if (!p_.Check(p_.driver().Press(path))) return false;
        const bool ok = p_.Step(step, seconds, done);
        p_.Check(p_.driver().Release(path));
        return ok && !p_.failed();
    }

    // Holds the button under the shown hint until the next hint shows, as the lesson asks.
    bool HoldUntilHint(const std::string& button, const std::string& hint, const std::string& step) {
        const std::string shown = kHints + hint;
        return Hold(button, step, 15, [&] { return p_.Active(shown); });
    }

    bool Guided(const std::string& root) {
        GameObject* place = p_.Find(root + "/Drop1");
        if (!place) return p_.Stuck("the block's place");
        return HoldUntilHint("BodyRight", "FeetDown", "turn towards the block") &&
               HoldUntilHint("BoomDown", "ArmForward", "lower the boom") &&
               HoldUntilHint("ArmForward", "FeetUp", "reach out until the hook takes the block") &&
               HoldUntilHint("BoomUp", "BodyRight", "raise the boom") &&
               HoldUntilHint("BodyRight", "FeetDown", "turn towards the place") &&
               Hold("BoomDown", "lower the block onto its place", 15, [&] { return Placed(place); });
    }

    static bool Placed(GameObject* place) {
        Transform* t = place->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (t->GetChild(i)->gameObject()->GetComponent<game::CranePickable>()) return true;
        return false;
    }

    bool Lesson(const std::string& root) {
        for (int i = 1;; ++i) {
            GameObject* load = p_.Find(root + "/Load" + std::to_string(i));
            GameObject* place = p_.Find(root + "/Drop" + std::to_string(i));
            if (!load || !place) return i > 1 || p_.Stuck("the lesson's blocks");
            auto* pick = load->GetComponent<game::CranePickable>();
            const std::string job = "block " + std::to_string(i) + ": ";
            if (!Reach(job + "over the block", load->transform()->position())) return false;
            if (!Hold("RopeDown", job + "lower the hook onto it", 25, [&] { return pick->oneTimePickup; }))
                return false;
            if (!Reach(job + "over its place", place->transform()->position())) return false;
            if (!Hold("RopeDown", job + "set it down", 25, [&] { return Placed(place); })) return false;
        }
    }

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
        if (const float e = bearingError(); std::fabs(e) > kBearingTolerance) {
            // "BodyRight" (slew right) turns the crane clockwise seen from above.
            const bool clockwise = e > 0;
            if (!Hold(clockwise ? "BodyRight" : "BodyLeft", job + ": slew", 20, [&] {
                    const float now = bearingError();
                    return std::fabs(now) <= kBearingTolerance || (now > 0) != clockwise;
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
        if (radiusError() > kRadiusTolerance &&
            !Hold("BoomDown", job + ": luff out", 12, [&] { return radiusError() <= 0.05f; }))
            return false;
        if (radiusError() < -kRadiusTolerance &&
            !Hold("BoomUp", job + ": luff in", 12, [&] { return radiusError() >= -0.05f; }))
            return false;
        // As a player does, let the hook stop swinging before going on.
        return p_.Step(job + ": let the hook settle", 15, [&] {
            const Vector3 hook = crane_->hook->transform()->position();
            return rope_->hookVelocity().magnitude() < 0.05f &&
                   std::hypot(hook.x - HookAt().x, hook.z - HookAt().z) < 0.05f;
        });
    }
};

struct Result {
    bool passed = false;
    std::string message;
    float gameSeconds = 0;
};

Result RunLesson(int lesson) {
    Result out;
    // What the menu writes when the player picks the lesson, with the lessons before it passed.
    Session session("CraneLicenseMode", {kLicenceMode, lesson}, [&](app::Automation& d) {
        d.SetPrefInt(game::keys::CraneLicenseLevel, lesson);
        d.SetPrefInt(game::keys::CraneLicenseLevelPlayed, lesson - 1);
    });
    if (!session.started()) {
        out.message = session.error();
        return out;
    }
    Pilot& pilot = session.pilot();
    LicenceRun run(pilot);
    out.passed = run.Play();
    out.gameSeconds = pilot.elapsed();
    if (!out.passed) {
        out.message = pilot.failed() ? pilot.failure() : "gave up";
        return out;
    }
    if (const int played = PlayerPrefs::GetInt(game::keys::CraneLicenseLevelPlayed); played != lesson) {
        out.passed = false;
        out.message =
            "CraneLicenseLevelPlayed is " + std::to_string(played) + ", expected " + std::to_string(lesson);
    }
    return out;
}

class CraneLicenceLesson : public ::testing::TestWithParam<int> {};

TEST_P(CraneLicenceLesson, IsPassedWithTheCraneButtons) {
    const Result r = RunLesson(GetParam());
    EXPECT_TRUE(r.passed) << r.message;
    std::printf("lesson %d: %.1f s of game time\n", GetParam(), static_cast<double>(r.gameSeconds));
}

INSTANTIATE_TEST_SUITE_P(Lessons, CraneLicenceLesson, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "CraneLicenseLevel" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace autopilot
