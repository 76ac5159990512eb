// Free roam played as a player plays it: the walk and drive keys and the on-screen buttons only.
// The person walks to the parked truck and gets in, the truck is driven onto a mission point,
// the offer is accepted, and the menu's vehicle selection starts the mission's first level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "autopilot/Autopilot.h"
#include "autopilot/Driving.h"
#include "autopilot/Session.h"
#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/level/GamanagerScript.h"
#include "game/traffic/AIMovement.h"

namespace autopilot {
namespace {

using namespace engine;

constexpr int kFreeRoamMode = 9;

struct Mission {
    // Serves three purposes: the object's name under /FreeRoamWorld/, the id RunMission compares
    // with the stored mission's entry, and the gtest name suffix. It must therefore stay unique
    // among the parameters and hold only letters, digits and underscores.
    const char* point;  ///< the mission point's object in the world
    // Name of a child of /Canvas/FreeRoamOffers; that panel needs its own Start child, which
    // PlayMission clicks to accept.
    const char* offer;  ///< its offer panel
};

// Walks the person toward `target` (turning with A and D, walking with W) until `done` holds.
bool WalkTo(Pilot& p, Transform* person, Vector3 target, float seconds, const std::function<bool()>& done) {
    // The lambda runs at each poll of the step and re-aims from the person's current pose, so a
    // bump or an overshoot corrects itself on the next poll.
    app::Automation& d = p.driver();
    return p.Step("walk to the truck", seconds, [&] {
        if (done()) {
            // Keys stay down until released, so all three are let go before success is reported;
            // otherwise the person would keep walking or turning during the next step.
            p.Check(d.Key("W", false));
            p.Check(d.Key("A", false));
            p.Check(d.Key("D", false));
            return true;
        }
        const Vector3 fwd = person->forward();
        const Vector3 to = target - person->position();
        // Signed angle in radians on the ground plane, height ignored; positive means the target
        // is to the left. Facing (0,0,1) with the target at (-1,0,0) from the person gives
        // atan2(1, 0), about 1.57, so A is held.
        const float err = std::atan2(fwd.x * to.z - fwd.z * to.x, fwd.x * to.x + fwd.z * to.z);
        // Between -0.2 and 0.2 rad neither turn key is held, which stops the person from swinging
        // left and right around the exact heading.
        p.Check(d.Key("A", err > 0.2f));
        p.Check(d.Key("D", err < -0.2f));
        // Within 0.6 rad (about 34 degrees) the person walks, still turning if outside 0.2; beyond
        // that it turns without W, so it doesn't walk away from a target behind it.
        p.Check(d.Key("W", std::fabs(err) < 0.6f));
        return false;
    });
}

// Each stage needs the one before it, so the first that fails ends the run with false. On success
// the mission's level is running and the world looked up here is no longer the active scene.
bool PlayMission(Pilot& p, const Mission& m) {
    app::Automation& d = p.driver();
    Driving drive(p);
    drive.SetCruise(8.0f);
    // The world's objects are looked up after this wait, because the person can still be absent
    // when the session starts.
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
    // Shared by the drive, which takes it as its stop condition, and by the step after it, so both
    // judge arrival by the offer panel being up and not by distance.
    const auto offered = [&] { return p.Active(offer); };
    p.Now("drive onto the mission point");
    drive.DriveTo(point->transform()->position(), 1.5f, 90, nullptr, offered);
    drive.Coast();
    if (!p.Step("the mission is offered", 2, offered)) return false;
    // Showing the offer must not change the stored mission. It still has to be the free roam value
    // here, and RunMission reads the same key after acceptance and expects the mission's id.
    if (PlayerPrefs::GetString(game::keys::Mission) != game::keys::FreeRoam)
        return p.Stuck("the mission is written before the offer is taken");

    p.Now("accept the mission");
    if (!p.Check(d.Click(offer + "/Start", false))) return false;
    if (!p.Step("the menu opens the mission's level", 6, [&] { return p.Active("/Canvas/SelectVehicle"); }))
        return false;
    p.Now("play the level");
    if (!p.Check(d.Click("Play", true))) return false;
    // The level's own scene may come with later content; the gameplay scene and its manager start.
    return p.Step("the mission's first level starts", 10, [&] {
        // Three signs together: the scene with build index 2 is active, its manager exists, and
        // the free roam flag, set to 1 by RunMission at the start, is back to 0.
        return SceneManager::GetActiveScene().buildIndex == 2 && game::GamanagerScript::instance &&
               PlayerPrefs::GetInt(game::keys::FreeRoamMode) == 0;
    });
}

struct Result {
    // Starts as a failure, so an early return counts as one. Every failing path in RunMission also
    // fills in the message, which stays empty on a pass.
    bool passed = false;
    std::string message;
};

// The first visit's tour ends in the tutorial; it is read through and closed with the pointer,
// and pause and the map answer while it shows.
bool PlayFirstVisit(Pilot& p) {
    app::Automation& d = p.driver();
    const std::string tut = "/Canvas/FreeRoamOffers/FreeRoamTutorial";
    if (!p.Step("the tour ends in the tutorial", 12, [&] { return p.Active(tut + "/Step1"); })) return false;
    // The key moves through two values in this function: 1 once the tutorial has come up, and 2
    // after the map is first opened. RunMission writes 2 in advance for runs that are not a first
    // visit.
    if (PlayerPrefs::GetInt(game::keys::FirstTimePlaying) != 1)
        return p.Stuck("the tutorial is not stored as seen");
    p.Now("pause and resume over the tutorial");
    if (!p.Check(d.Click("/Canvas/HUD/PauseBtn", false))) return false;
    if (!p.Step("paused", 1, [&] { return p.Active("/Canvas/PausePanelFreeRoam"); })) return false;
    if (!p.Check(d.Click("/Canvas/PausePanelFreeRoam/Resume", false))) return false;
    // Checked straight after the click with no waiting step, so Resume has to restore the time
    // scale by the time the click returns.
    if (engine::Time::timeScale() != 1) return p.Stuck("the game stays paused");
    p.Now("read the tutorial");
    // The second click is tried only if the first succeeded, as Step2 is read after Step1.
    if (!p.Check(d.Click(tut + "/Step1/Next", false)) || !p.Check(d.Click(tut + "/Step2/Next", false)))
        return false;
    if (!p.Active(tut + "/Step3")) return p.Stuck("the tutorial's last step");
    p.Now("open the map as the tutorial says");
    if (!p.Check(d.Click("/Canvas/HUD/map", false))) return false;
    // The tutorial's root must be gone, not just its third step, while the map and its tip are
    // both up.
    if (!p.Step("the map and its tip", 1, [&] {
            return p.Active("/Canvas/HUD/MapPanel") && p.Active("/Canvas/FreeRoamOffers/MapTip") &&
                   !p.Active(tut);
        }))
        return false;
    if (!p.Check(d.Click("/Canvas/FreeRoamOffers/MapTip/Close", false)) ||
        !p.Check(d.Click("/Canvas/HUD/MapPanel/Close", false)))
        return false;
    return PlayerPrefs::GetInt(game::keys::FirstTimePlaying) == 2 ||
           p.Stuck("the first map tap is not stored");
}

Result RunMission(const Mission& m, bool firstVisit = false) {
    Result out;
    // The session has to outlive the checks at the end, which read the preferences the played game
    // left behind.
    Session session("Gameplay");
    // What the menu writes when the player opens free roam, after the first visit's tour.
    if (!session.Start({kFreeRoamMode, 1}, [&](app::Automation& driver) {
            driver.SetPrefInt(game::keys::FreeRoamMode, 1);
            driver.SetPrefInt(game::keys::QuailitySetting, 4);
            // On a first visit the key is left alone so that the tour and tutorial run.
            if (!firstVisit) driver.SetPrefInt(game::keys::FirstTimePlaying, 2);
        })) {
        out.message = session.error;
        return out;
    }
    Pilot& pilot = *session.pilot;
    // With firstVisit false the tutorial part is skipped and the mission is played at once; with
    // it true, a failed tutorial stops the run before the mission is tried.
    out.passed = (!firstVisit || PlayFirstVisit(pilot)) && PlayMission(pilot, m);
    if (!out.passed) {
        out.message = pilot.failed() ? pilot.failure() : "gave up";
        return out;
    }
    const std::string mission = PlayerPrefs::GetString(game::keys::Mission);
    const game::MissionInfo* info = game::FindMission(mission);
    // An unknown mission name yields a null entry and is reported here, which also keeps the next
    // branch from dereferencing it. That branch then compares the level stored under the mode's
    // own key with the one the mission launches.
    if (!info || info->id != m.point) {
        out.passed = false;
        out.message = "Mission is '" + mission + "'";
    } else if (PlayerPrefs::GetInt(game::ModeOf(info->mode).levelStartKey) != info->levelLaunched) {
        out.passed = false;
        out.message = "the level started is not the mission's first";
    }
    return out;
}

// gtest finds this by argument-dependent lookup, so it must stay in Mission's namespace. Without
// it the parameter would be printed as raw bytes, here two pointers that say nothing about the
// mission.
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

TEST(FreeRoamFirstVisit, TeachesThenReachesAMission) {
    // Same mission as the first parameterised case, so what differs is the tour and tutorial
    // before it.
    const Result r = RunMission(Mission{"CraneL3", "CraneMissionEnterMenu"}, true);
    EXPECT_TRUE(r.passed) << r.message;
}

// Free roam started after the first visit, the person in the parked truck with its engine running.
struct Roam : Session {
    Roam() : Session("Gameplay") {}

    bool Start() {
        // The qualifier is required: this Start hides the base one, and an unqualified call would
        // find just the version without parameters.
        return Session::Start({kFreeRoamMode, 1}, [](app::Automation& driver) {
            driver.SetPrefInt(game::keys::FreeRoamMode, 1);
            driver.SetPrefInt(game::keys::QuailitySetting, 4);
            driver.SetPrefInt(game::keys::FirstTimePlaying, 2);
        });
    }
    // Looks the person up afresh on each call and needs a started session, since pilot is used
    // directly.
    GameObject* Person() { return pilot->Find("/FreeRoamWorld/ThirdPlayer/Player"); }
    bool GetIn() {
        Pilot& p = *pilot;
        if (!p.Step("free roam set up", 5, [&] { return Person() != nullptr; })) return false;
        GameObject* person = Person();
        GameObject* parked = p.Find("/FreeRoamWorld/Vehicle");
        if (!person || !parked) return p.Stuck("the person and the parked truck");
        // After an exit the person may already stand close enough for the button to show, and then
        // the walk is skipped.
        if (!p.Active("/Canvas/HUD/EnterVehicleButton") &&
            !WalkTo(p, person->transform(), parked->transform()->position(), 20,
                    [&] { return p.Active("/Canvas/HUD/EnterVehicleButton"); }))
            return false;
        p.Now("get in");
        Driving drive(p);
        if (!p.Check(driver->Click("/Canvas/HUD/EnterVehicleButton", false))) return false;
        if (!p.Step("the truck is there", 2,
                    [&] { return drive.Vehicle() && p.Active("/Canvas/HUD/EngineBtn"); }))
            return false;
        return p.Check(driver->Click("/Canvas/HUD/EngineBtn", false)) && drive.Pause(1.0f);
    }
};

// Where the feet are over the ground below them, metres (the person's own body not counted).
float HeightAboveGround(GameObject* person) {
    const Vector3 feet = person->transform()->position();
    // Returned unchanged when nothing is hit, a value large enough to fail the caller's upper
    // limit.
    float best = 1e9f;
    // The ray starts 1 m above the feet so that ground slightly above them is still hit. Feet sunk
    // by 0.3 m give a hit distance of 0.7 and a result of -0.3; feet resting on the surface give
    // 0.
    for (const RaycastHit& h : Physics::RaycastAll(feet + Vector3::up() * 1.0f, Vector3::down(), 50)) {
        if (!h.collider || h.collider->isTrigger() || h.transform == person->transform()) continue;
        // The smallest value is the highest surface under the ray's start, whatever order the hits
        // come in: distances 3.0 and 1.0 give 0.
        best = std::min(best, h.distance - 1.0f);
    }
    return best;
}

TEST(FreeRoamExits, TheTenthExitStillStandsThePersonOnTheGroundBesideTheTruck) {
    Roam roam;
    ASSERT_TRUE(roam.Start()) << roam.error;
    Pilot& p = *roam.pilot;
    app::Automation& d = *roam.driver;
    ASSERT_TRUE(roam.GetIn()) << p.failure();
    Driving drive(p);
    drive.SetCruise(7.0f);
    // Ten stops over the world, each reached along its own heading.
    const Vector3 stops[] = {{2, 0, 30},   {20, 0, 40}, {-20, 0, 30}, {-40, 0, 10}, {10, 0, -20},
                             {40, 0, -10}, {60, 0, 30}, {30, 0, 70},  {-30, 0, 50}, {0, 0, 20}};
    // The bound must match the number of entries in stops.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(::testing::Message() << "exit " << i + 1);
        p.Now("drive to stop " + std::to_string(i + 1));
        drive.DriveTo(stops[i], 3.0f, 40);
        drive.Halt();
        ASSERT_FALSE(p.failed()) << p.failure();
        // Taken after the halt and before the exit, because the truck may stop some way off the
        // listed point and the person is measured against where it really stands.
        const Vector3 truckAt = drive.Vehicle() ? drive.Vehicle()->position() : Vector3{};
        p.Now("get out");
        ASSERT_TRUE(p.Check(d.Click("/Canvas/HUD/ExitVehicle", false))) << p.failure();
        ASSERT_TRUE(drive.Pause(1.5f)) << p.failure();
        GameObject* person = roam.Person();
        ASSERT_TRUE(person && person->activeInHierarchy());
        const float above = HeightAboveGround(person);
        EXPECT_GT(above, -0.05f) << "the person is under the ground";
        EXPECT_LT(above, 0.25f) << "the person is not standing on anything";
        Vector3 apart = person->transform()->position() - truckAt;
        apart.y = 0;
        // Height is dropped first, so this is distance over the ground: a truck at (2, 0, 30) and
        // a person at (5, 0, 30) are 3 apart, inside the allowed 1.8 to 6.
        EXPECT_GT(apart.magnitude(), 1.8f) << "the person stands inside the truck";
        EXPECT_LT(apart.magnitude(), 6.0f) << "the person is not beside the truck";
        // Boarding again sets up the next stop and also proves, after the last exit too, that the
        // truck can still be entered.
        ASSERT_TRUE(roam.GetIn()) << p.failure();
    }
}

TEST(FreeRoamTraffic, CarsStopAndHonkForTheTruckParkedAcrossTheRoadAndNeverShoveIt) {
    Roam roam;
    ASSERT_TRUE(roam.Start()) << roam.error;
    Pilot& p = *roam.pilot;
    ASSERT_TRUE(roam.GetIn()) << p.failure();
    Driving drive(p);
    // Up the main road and across both lanes of the cross road, then wait there.
    p.Now("park across the cross road");
    drive.DriveTo({2, 0, 59}, 1.5f, 40);
    drive.Halt();
    ASSERT_FALSE(p.failed()) << p.failure();
    Transform* truck = drive.Vehicle();
    ASSERT_TRUE(truck);
    // Baseline for the final check, so it is read once the truck has halted.
    const Vector3 parkedAt = truck->position();
    ASSERT_TRUE(p.Step("a car stops for the truck", 40,
                       [&] {
                           for (game::AIMovement* car : engine::FindObjectsOfType<game::AIMovement>()) {
                               Vector3 gap = car->transform()->position() - truck->position();
                               gap.y = 0;
                               // All three must hold for the same car: it has registered the
                               // player, its speed is exactly zero, and it is within 12 of the
                               // truck over the ground. A car halted elsewhere doesn't count.
                               if (car->hitplayer && car->speed == 0 && gap.magnitude() < 12) return true;
                           }
                           return false;
                       }))
        << p.failure() << [&] {
               // Built only if the assertion fails. It lists inactive cars as well, marked off, so
               // the message shows whether traffic was missing or just never reached the truck.
               std::string out = " truck at " + std::to_string(truck->position().x) + "," +
                                 std::to_string(truck->position().z);
               for (game::AIMovement* car : engine::FindObjectsOfType<game::AIMovement>(true))
                   out += "; " + car->gameObject()->name() + " " +
                          std::to_string(car->transform()->position().x) + "," +
                          std::to_string(car->transform()->position().z) +
                          (car->isActiveAndEnabled() ? " on" : " off") + " v" + std::to_string(car->speed);
               return out;
           }();
    // Gives the stopped car and those coming up behind it 15 seconds in which to push, before the
    // truck's shift from its baseline is measured.
    ASSERT_TRUE(drive.Pause(15)) << p.failure();
    Vector3 moved = truck->position() - parkedAt;
    moved.y = 0;
    EXPECT_LT(moved.magnitude(), 0.3f) << "a car shoved the truck";
}

}  // namespace
}  // namespace autopilot
