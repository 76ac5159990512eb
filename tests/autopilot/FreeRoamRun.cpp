// Free roam played as a player plays it: the walk and drive keys and the on-screen buttons only.
// The person walks to the parked truck and gets in, the truck is driven onto a mission point,
// the offer is accepted, and the menu's vehicle selection starts the mission's first level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "autopilot/Autopilot.h"
#include "autopilot/Driving.h"
#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/level/GamanagerScript.h"

namespace autopilot {
namespace {

using namespace engine;

constexpr int kFreeRoamMode = 9;

struct Mission {
    const char* point;  ///< the mission point's object in the world
    const char* offer;  ///< its offer panel
};

// Walks the person toward `target` (turning with A and D, walking with W) until `done` holds.
bool WalkTo(Pilot& p, Transform* person, Vector3 target, float seconds, const std::function<bool()>& done) {
    app::Automation& d = p.driver();
    return p.Step("walk to the truck", seconds, [&] {
        if (done()) {
            p.Check(d.Key("W", false));
            p.Check(d.Key("A", false));
            p.Check(d.Key("D", false));
            return true;
        }
        const Vector3 fwd = person->forward();
        const Vector3 to = target - person->position();
        const float err = std::atan2(fwd.x * to.z - fwd.z * to.x, fwd.x * to.x + fwd.z * to.z);
        p.Check(d.Key("A", err > 0.2f));
        p.Check(d.Key("D", err < -0.2f));
        p.Check(d.Key("W", std::fabs(err) < 0.6f));
        return false;
    });
}

bool PlayMission(Pilot& p, const Mission& m) {
    app::Automation& d = p.driver();
    Driving drive(p);
    drive.SetCruise(8.0f);
    if (!p.Step("free roam set up", 5,
                [&] { return p.Find("/FreeRoamWorld/ThirdPlayer/Player") != nullptr; }))
        return false;
    GameObject* person = p.Find("/FreeRoamWorld/ThirdPlayer/Player");
    GameObject* parked = p.Find("/FreeRoamWorld/Vehicle");
    GameObject* point = p.Find(std::string("/FreeRoamWorld/") + m.point);
    if (!person || !parked || !point) return p.Stuck("the person, the truck and the mission point");
    if (!WalkTo(p, person->transform(), parked->transform()->position(), 20,
                [&] { return p.Active("/Canvas/HUD/EnterVehicleButton"); }))
        return false;

    p.Now("get in");
    if (!p.Check(d.Click("/Canvas/HUD/EnterVehicleButton", false))) return false;
    if (!p.Step("the truck is there", 2,
                [&] { return drive.Vehicle() && p.Active("/Canvas/HUD/EngineBtn"); }))
        return false;
    p.Now("start the engine");
    if (!p.Check(d.Click("/Canvas/HUD/EngineBtn", false)) || !drive.Pause(1.5f)) return false;

    const std::string offer = std::string("/Canvas/FreeRoamOffers/") + m.offer;
    const auto offered = [&] { return p.Active(offer); };
    p.Now("drive onto the mission point");
    drive.DriveTo(point->transform()->position(), 1.5f, 90, nullptr, offered);
    drive.Coast();
    if (!p.Step("the mission is offered", 2, offered)) return false;

    p.Now("accept the mission");
    if (!p.Check(d.Click(offer + "/Start", false))) return false;
    if (!p.Step("the menu opens the mission's level", 6, [&] { return p.Active("/Canvas/SelectVehicle"); }))
        return false;
    p.Now("play the level");
    if (!p.Check(d.Click("Play", true))) return false;
    // The level's own scene may come with later content; the gameplay scene and its manager start.
    return p.Step("the mission's first level starts", 10, [&] {
        return SceneManager::GetActiveScene().buildIndex == 2 && game::GamanagerScript::instance &&
               PlayerPrefs::GetInt(game::keys::FreeRoamMode) == 0;
    });
}

struct Result {
    bool passed = false;
    std::string message;
};

Result RunMission(const Mission& m) {
    Result out;
    // What the menu writes when the player opens free roam, after the first visit's tour.
    Session session("Gameplay", {kFreeRoamMode, 1}, [](app::Automation& d) {
        d.SetPrefInt(game::keys::FreeRoamMode, 1);
        d.SetPrefInt(game::keys::QuailitySetting, 4);
        d.SetPrefInt(game::keys::FirstTimePlaying, 2);
    });
    if (!session.started()) {
        out.message = session.error();
        return out;
    }
    out.passed = PlayMission(session.pilot(), m);
    if (!out.passed) {
        Pilot& pilot = session.pilot();
        out.message = pilot.failed() ? pilot.failure() : "gave up";
        return out;
    }
    const std::string mission = PlayerPrefs::GetString(game::keys::Mission);
    const game::MissionInfo* info = game::FindMission(mission);
    if (!info || info->id != m.point) {
        out.passed = false;
        out.message = "Mission is '" + mission + "'";
    } else if (PlayerPrefs::GetInt(game::ModeOf(info->mode).levelStartKey) != info->levelLaunched) {
        out.passed = false;
        out.message = "the level started is not the mission's first";
    }
    return out;
}

void PrintTo(const Mission& m, std::ostream* os) {
    *os << m.point;
}

class FreeRoamMission : public ::testing::TestWithParam<Mission> {};

TEST_P(FreeRoamMission, IsReachedOnFootAndByTruckAndStartsItsFirstLevel) {
    const Result r = RunMission(GetParam());
    EXPECT_TRUE(r.passed) << GetParam().point << ": " << r.message;
}

INSTANTIATE_TEST_SUITE_P(Points, FreeRoamMission,
                         ::testing::Values(Mission{"CraneL3", "CraneMissionEnterMenu"},
                                           Mission{"LoadL1", "LoaderMissionEnterMenu"},
                                           Mission{"ForkL2", "ForkLiftMissionEnterMenu"}),
                         [](const ::testing::TestParamInfo<Mission>& info) {
                             return std::string(info.param.point);
                         });

}  // namespace
}  // namespace autopilot
