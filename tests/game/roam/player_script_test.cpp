// The player's trigger handler in free roam and at the dump zones: mission offers, mode gates,
// the enter zone, and the truck's turn into a dump zone.
#include <gtest/gtest.h>

#include <string>

#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/level/GamanagerScript.h"
#include "game/roam/PlayerScript.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using engine::PlayerPrefs;
using engine::testing::SceneFixture;
namespace k = keys;

// Each name serves both as a GamanagerScript field and as the object under /UI that the field
// points to, so its spelling must match the field exactly. Locked is the exception: it is an
// object name only and is wired through the LockedMenu list.
constexpr const char* kPanels[] = {"ForkLiftMissionEnterMenu",
                                   "AutoExcMissionEnterMenu",
                                   "ManualExcMissionEnterMenu",
                                   "LoaderMissionEnterMenu",
                                   "CraneMissionEnterMenu",
                                   "RoadConstructionModeEnterMenu",
                                   "HouseConstuctionModeEnterMenu",
                                   "StuntModeEnterMenu",
                                   "Locked",
                                   "EnterVehicleButton"};

// Builds the scene text from kPanels, so a panel added to the list gets its field and its hidden
// object together. For StuntModeEnterMenu it adds a field pointing to /UI/StuntModeEnterMenu and
// an inactive object of that name.
std::string World() {
    std::string fields, objects;
    for (const char* p : kPanels) {
        // Locked gets no field of its own, since the fixed text after the loop lists it in
        // LockedMenu. The trailing comma of each field is needed because that text follows
        // directly.
        if (std::string(p) != "Locked") fields += std::string("\"") + p + "\": \"/UI/" + p + "\", ";
        objects += std::string(R"({"name": ")") + p + R"(", "active": false},)";
    }
    // Drops the comma after the last object, because the next piece of text begins with its own;
    // two in a row would break the JSON.
    objects.pop_back();
    return R"({"objects": [
      {"name": "GM", "components": {"GamanagerScript": {)" +
           fields + R"("LockedMenu": ["/UI/Locked"], "UnloadTruckBtn": "/UI/Unload",
          "truckparkingArrow": "/UI/Arrow", "Player": "/Truck", "PlayerRB": "/Truck"}}},
      {"name": "UI", "children": [)" +
           objects + R"(, {"name": "Unload", "active": false}, {"name": "Arrow", "active": false}]},
      {"name": "Truck", "components": {"Rigidbody": {}, "BoxCollider": {}, "PlayerScript": {}}},
      {"name": "Zone", "components": {"BoxCollider": {"isTrigger": true}}}
    ]})";
}

// The truck is both the manager's Player and the object that carries the handler. The tests call
// the trigger methods by hand and run no frames after loading, so what they see comes from those
// calls alone.
struct PlayerScriptTest : ::testing::Test {
    SceneFixture scene;
    PlayerScript* ps = nullptr;
    PlayerScriptTest() {
        scene.world.MakeCurrent();
        // An ASSERT macro returns from the function it is in, which a constructor does not allow,
        // so a failed load is reported with EXPECT.
        EXPECT_TRUE(scene.LoadAndStart(World()));
        ps = scene.Script<PlayerScript>("/Truck");
    }
    // One zone object plays every trigger. A new call retags the collider returned earlier, so two
    // results are the same pointer with the latest tag. It is switched on again because an
    // accepted dump turns it off.
    engine::Collider* Zone(std::string_view tag) {
        engine::GameObject* z = scene.Object("/Zone");
        z->SetActive(true);
        z->SetTag(tag);
        return z->GetComponent<engine::Collider>();
    }
    bool Shown(std::string_view name) { return scene.Object("/UI/" + std::string(name))->activeSelf(); }
    // Needed between the cases of a loop: an offer left showing by one case would count as a wrong
    // panel in the next.
    void HideAll() {
        for (const char* p : kPanels) scene.Object("/UI/" + std::string(p))->SetActive(false);
    }
};

// Runs over the whole mission table, so a new mission is covered as soon as it is listed there.
// The mission id is also the trigger's tag, and the mode alone picks the panel; Crane is what
// remains after the four named modes.
TEST_F(PlayerScriptTest, EveryMissionPointOffersItsVehicleAndWritesNothingYet) {
    for (const MissionInfo& m : Missions()) {
        SCOPED_TRACE(std::string(m.id));
        HideAll();
        PlayerPrefs::SetString(k::Mission, "FreeRoam");
        ps->OnTriggerEnter(Zone(m.id));
        EXPECT_EQ(PlayerPrefs::GetString(k::Mission), "FreeRoam");
        const char* panel = m.mode == Mode::ManualExcavator ? "ManualExcMissionEnterMenu"
                            : m.mode == Mode::Loader        ? "LoaderMissionEnterMenu"
                            : m.mode == Mode::Forklift      ? "ForkLiftMissionEnterMenu"
                            : m.mode == Mode::AutoExcavator ? "AutoExcMissionEnterMenu"
                                                            : "CraneMissionEnterMenu";
        // Goes through every panel and not just the expected one, so a second panel opened by
        // mistake fails as well.
        for (const char* p : kPanels) EXPECT_EQ(Shown(p), std::string(p) == panel) << p;
    }
}

TEST_F(PlayerScriptTest, OneOfferAtATimeAndLeavingAPadClosesOnlyItsOwn) {
    HideAll();
    // This is the same object that Zone returns. Retagging it later lets the test leave the crane
    // pad after the stunt pad has been entered.
    engine::GameObject* crane = scene.Object("/Zone");
    ps->OnTriggerEnter(Zone("CraneL3"));
    ASSERT_TRUE(Shown("CraneMissionEnterMenu"));
    // Another pad before leaving the first: its offer replaces the first one.
    ps->OnTriggerEnter(Zone("StuntMode"));
    EXPECT_TRUE(Shown("StuntModeEnterMenu"));
    EXPECT_FALSE(Shown("CraneMissionEnterMenu"));
    // Leaving the crane pad now closes nothing: its offer is not the one showing.
    crane->SetTag("CraneL3");
    // The exit handler goes by the collider's tag, CraneL3 here, and compares it with the offer
    // now showing, StuntMode. They differ, so the panel stays; the next exit carries the matching
    // tag and closes it.
    ps->OnTriggerExit(crane->GetComponent<engine::Collider>());
    EXPECT_TRUE(Shown("StuntModeEnterMenu"));
    ps->OnTriggerExit(Zone("StuntMode"));
    EXPECT_FALSE(Shown("StuntModeEnterMenu"));
}

// Only the road gate looks at the unlock key: 1 shows its offer and 0 the locked panel, while the
// house and stunt gates open with the key at 0. The continue tag shows nothing at all.
TEST_F(PlayerScriptTest, ModeGatesOfferTheirModeAndTheRoadGateKnowsItsLock) {
    struct Case {
        const char* tag;
        int roadUnlocked;
        const char* panel;
    } cases[] = {
        {"RoadConstructionMode", 1, "RoadConstructionModeEnterMenu"},
        {"RoadConstructionMode", 0, "Locked"},
        {"HouseConstructionMode", 0, "HouseConstuctionModeEnterMenu"},
        {"StuntMode", 0, "StuntModeEnterMenu"},
        {"RoadConstructionContinue", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        HideAll();
        PlayerPrefs::SetString(k::Mission, "FreeRoam");
        PlayerPrefs::SetInt(k::RoadConstruction_Unlocked, c.roadUnlocked);
        ps->OnTriggerEnter(Zone(c.tag));
        // A null panel means that none may show. It is tested first because comparing a string
        // with a null pointer is undefined.
        for (const char* p : kPanels) EXPECT_EQ(Shown(p), c.panel && std::string(p) == c.panel) << p;
        EXPECT_EQ(PlayerPrefs::GetString(k::Mission), "FreeRoam");
    }
}

// The button follows the zone in both directions: entering shows it and leaving hides it, with no
// frame needed in between.
TEST_F(PlayerScriptTest, TheEnterButtonShowsOnlyWhileInTheEnterZone) {
    engine::Collider* zone = Zone("EnterVehicle");
    ps->OnTriggerEnter(zone);
    EXPECT_TRUE(Shown("EnterVehicleButton"));
    ps->OnTriggerExit(zone);
    EXPECT_FALSE(Shown("EnterVehicleButton"));
}

// The function is static, so no scene is built. 10 and 350 lie 340 apart, and the short way round
// is 360 - 340 = 20. The order of the arguments does not matter, negative angles are accepted, and
// 180 is the largest result.
TEST(PlayerScriptHeading, DifferenceIsTheShortestAngle) {
    struct Case {
        float a, b, diff;
    } cases[] = {{0, 0, 0}, {10, 350, 20}, {350, 10, 20}, {90, 270, 180}, {30, 69, 39}, {-20, 20, 40}};
    for (const Case& c : cases)
        EXPECT_NEAR(PlayerScript::HeadingDifference(c.a, c.b), c.diff, 1e-3f) << c.a << " vs " << c.b;
}

// The zone is not turned, so the truck's yaw is the heading difference. 35 degrees to either side
// is accepted at once and 45 is not; once more than eight seconds have been spent in the zone,
// even 90 is taken.
TEST_F(PlayerScriptTest, DumpZoneTakesATruckSquareAtOnceAndAnyTruckAfterEightSeconds) {
    struct Case {
        float truckYaw;
        float secondsBefore;  ///< already spent in the zone
        bool accepted;
    } cases[] = {{30, 0, true}, {-35, 0, true}, {45, 0, false}, {90, 7.9f, false}, {90, 8.05f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.truckYaw << " after " << c.secondsBefore);
        scene.Object("/UI/Unload")->SetActive(false);
        scene.Object("/UI/Arrow")->SetActive(false);
        auto* rb = scene.Object("/Truck")->GetComponent<engine::Rigidbody>();
        // An accepted case leaves the body kinematic, so it is freed here before the next one is
        // judged.
        rb->SetIsKinematic(false);
        scene.Object("/Truck")->transform()->SetRotation(engine::Quaternion::Euler(0, c.truckYaw, 0));
        engine::Collider* zone = Zone("sandunloadtruck");
        // Time already spent is written straight into the counter, which spares the test eight
        // seconds of simulated frames.
        ps->waittime = c.secondsBefore;
        ps->OnTriggerStay(zone);
        // Acceptance is one switch of four things: the unload button appears, the arrow hides, the
        // zone turns off so it cannot trigger again, and the truck is held still.
        EXPECT_EQ(Shown("Unload"), c.accepted);
        EXPECT_EQ(Shown("Arrow"), !c.accepted);
        EXPECT_EQ(scene.Object("/Zone")->activeSelf(), !c.accepted);
        EXPECT_EQ(rb->isKinematic(), c.accepted);
        // Only a refused truck can still leave, as an accepted one has had its zone switched off.
        // Leaving sets the counter back to 0, so the eight seconds must be spent in one stay.
        if (!c.accepted) {
            ps->OnTriggerExit(zone);
            EXPECT_EQ(ps->waittime, 0);
            EXPECT_FALSE(Shown("Arrow"));
        }
    }
}

}  // namespace
}  // namespace game
