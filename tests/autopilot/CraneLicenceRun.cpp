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
#include "autopilot/CraneOperator.h"
#include "autopilot/LessonRun.h"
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
        if (!op_.Bind(crane_)) return p_.Stuck("the crane");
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

    // "BodyRight" (slew right) turns the crane clockwise seen from above.
    CraneOperator op_{p_, {kButtons, "BodyRight", "BodyLeft", 20}};

    bool Hold(const std::string& button, const std::string& step, float seconds,
              const std::function<bool()>& done) {
        return op_.Hold(button, step, seconds, done);
    }
    bool Reach(const std::string& job, Vector3 point) { return op_.Reach(job, point); }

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

    // A block counts as placed once it hangs directly under the place in the scene tree; its
    // distance from the place is not measured.
    static bool Placed(GameObject* place) {
        Transform* t = place->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (t->GetChild(i)->gameObject()->GetComponent<game::CranePickable>()) return true;
        return false;
    }

    // Takes the numbered Load and Drop pairs in order until one is missing. With two pairs the
    // loop ends at i = 3 and succeeds; with none it ends at i = 1 and fails the run, so an empty
    // lesson cannot pass.
    bool Lesson(const std::string& root) {
        for (int i = 1;; ++i) {
            GameObject* load = p_.Find(root + "/Load" + std::to_string(i));
            GameObject* place = p_.Find(root + "/Drop" + std::to_string(i));
            if (!load || !place) return i > 1 || p_.Stuck("the lesson's blocks");
            auto* pick = load->GetComponent<game::CranePickable>();
            const std::string job = "block " + std::to_string(i) + ": ";
            // The position is copied at the call, so Reach steers for where the block stood at
            // that moment.
            if (!Reach(job + "over the block", load->transform()->position())) return false;
            if (!Hold("RopeDown", job + "lower the hook onto it", 25, [&] { return pick->oneTimePickup; }))
                return false;
            if (!Reach(job + "over its place", place->transform()->position())) return false;
            if (!Hold("RopeDown", job + "set it down", 25, [&] { return Placed(place); })) return false;
        }
    }
};

LessonResult RunLicenceLesson(int lesson) {
    return RunLesson(game::Mode::CraneLicence, kLicenceMode, lesson, lesson,
                     [](Pilot& pilot, std::string&) { return LicenceRun(pilot).Play(); });
}

// The parameter is the lesson number.
class CraneLicenceLesson : public ::testing::TestWithParam<int> {};

TEST_P(CraneLicenceLesson, IsPassedWithTheCraneButtons) {
    const LessonResult r = RunLicenceLesson(GetParam());
    EXPECT_TRUE(r.passed) << r.message;
    std::printf("lesson %d: %.1f s of game time\n", GetParam(), static_cast<double>(r.gameSeconds));
}

// The end of Range is exclusive, giving lessons 1 to 5, in step with Play treating 5 as the last.
INSTANTIATE_TEST_SUITE_P(Lessons, CraneLicenceLesson, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores;
                             // lesson 3 becomes "CraneLicenseLevel3".
                             return "CraneLicenseLevel" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace autopilot
