// The driving school played as a player plays it: the drive keys and the fork joystick only,
// steering along the guide arrows the lesson shows, first to the pallet, then to the finish.
// Each lesson starts as the menu launches it and must end on the passed panel without the fail
// panel ever showing; the lesson's progress key is checked as the player would see it unlock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "autopilot/Driving.h"
#include "autopilot/LessonRun.h"
#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/drivingschool/DrivingLevels.h"
#include "game/drivingschool/HitCounter.h"

namespace autopilot {
namespace {

using namespace engine;

constexpr int kSchoolMode = 10;

// The guide arrows under an arrow group, in the order they lead.
std::vector<Vector3> Guides(GameObject* group) {
    std::vector<Vector3> out;
    if (!group) return out;
    Transform* t = group->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        if (c->gameObject()->name().rfind("Guide", 0) == 0) out.push_back(c->position());
    }
    return out;
}

bool PlayLesson(Pilot& p, std::string& note) {
    Driving drive(p);
    drive.SetCruise(4.0f);
    app::Automation& d = p.driver();
    const int lesson = p.level().level;
    const std::string course = "/mode10Lvl" + std::to_string(lesson);
    if (!p.Step("course set up", 12,
                [&] { return p.Find(course) && !p.Active("/Canvas/LoadingScreen") && drive.Vehicle(); }))
        return false;
    auto* school = game::DrivingLevels::instance.get();
    if (!school) return p.Stuck("lesson manager");
    GameObject* pallet = p.Find(course + "/Pallet");
    GameObject* finish = p.Find(course + "/Finish/FinishTrigger");
    if (!pallet || !finish) return p.Stuck("pallet and finish point");
    const auto failed = [&] { return p.Active("/Canvas/LevelFailPanel"); };
    const auto passed = [&] { return p.Active("/Canvas/LevelCompletePanel"); };

    p.Now("forks down");
    // F on the fork joystick's keys lowers the forks, as a player at a desk does.
    if (!p.Check(d.Key("F", true)) || !drive.Pause(1.0f) || !p.Check(d.Key("F", false))) return false;

    p.Now("follow the arrows to the pallet");
    if (!drive.Follow(Guides(school->TargetArrows.get()), 1.2f, 60, nullptr, failed) || failed())
        return drive.Stuck("follow the arrows to the pallet");

    // Square on along the pallet's own axis, the way the forks go in.
    const Vector3 at = pallet->transform()->position();
    const Vector3 in = pallet->transform()->forward();
    const auto picked = [&] { return IsActive(school->DestinationArrows); };
    p.Now("line up with the pallet");
    if (!drive.DriveTo(at - in * 5.5f, 0.6f, 20)) return drive.Stuck("line up with the pallet");
    p.Now("slide the forks under");
    for (int attempt = 0; attempt < 3 && !picked() && !p.failed(); ++attempt) {
        if (attempt > 0) {
            drive.BackUp(3.0f);
            if (!drive.DriveTo(at - in * 8.0f, 1.0f, 30) || !drive.DriveTo(at - in * 5.5f, 0.6f, 20)) break;
        }
        drive.DriveTo(at + in * 1.0f, 0.2f, 20, nullptr, picked);
        drive.Coast();
    }
    if (!picked()) return drive.Stuck("slide the forks under");

    p.Now("lift the pallet");
    if (!p.Check(d.Key("R", true)) || !drive.Pause(0.6f) || !p.Check(d.Key("R", false))) return false;
    drive.BackUp(2.0f);
    drive.Halt();
    if (std::getenv("AUTOPILOT_TRACE")) {
        const Vector3 a = pallet->transform()->position(), b = drive.Vehicle()->position();
        std::fprintf(
            stderr, "pallet %.2f %.2f %.2f forklift %.2f %.2f %.2f parent %s\n", a.x, a.y, a.z, b.x, b.y, b.z,
            pallet->transform()->parent() ? pallet->transform()->parent()->gameObject()->name().c_str()
                                          : "-");
    }

    p.Now("follow the arrows to the finish");
    Transform* load = pallet->transform();
    if (!drive.Follow(Guides(school->DestinationArrows.get()), 1.0f, 60, load, failed) || failed())
        return drive.Stuck("follow the arrows to the finish");
    p.Now("into the finish");
    drive.DriveTo(finish->transform()->position(), 0.3f, 30, load, passed);
    drive.Coast();
    if (!p.Step("lesson passed", 3, passed)) return false;
    if (failed()) return p.Stuck("lesson passed without a fail");
    if (auto* counter = school->hitCounter.get(); counter && counter->Enabled)
        note = "hits left " + std::to_string(counter->Hits);
    // On to the next lesson through the panel, as the player goes; after the last, the menu.
    p.Now("next lesson");
    if (!p.Check(d.Click("/Canvas/LevelCompletePanel/Next", false))) return false;
    const std::string next = lesson < 7 ? "mode10Lvl" + std::to_string(lesson + 1) : "";
    return p.Step("next lesson loads", 5, [&] {
        if (next.empty()) return SceneManager::GetActiveScene().name == "MainMenu";
        return p.Find("/" + next) != nullptr;
    });
}

LessonResult RunSchoolLesson(int lesson) {
    // The last lesson unlocks nothing: its progress stays one short of it.
    const int expected = lesson <= 6 ? lesson : lesson - 1;
    return RunLesson(game::Mode::DrivingSchool, kSchoolMode, lesson, expected, PlayLesson);
}

class DrivingSchoolLesson : public ::testing::TestWithParam<int> {};

TEST_P(DrivingSchoolLesson, IsPassedWithTheDriveKeysAndForkJoystick) {
    const LessonResult r = RunSchoolLesson(GetParam());
    EXPECT_TRUE(r.passed) << r.message;
    std::printf("lesson %d: %.1f s of game time %s\n", GetParam(), static_cast<double>(r.gameSeconds),
                r.message.c_str());
}

INSTANTIATE_TEST_SUITE_P(Lessons, DrivingSchoolLesson, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "mode10Lvl" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace autopilot
