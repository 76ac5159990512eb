// The hit counter: strikes counted against the allowance, ignored ones, the blink that holds
// further counting off, and the crane licence's icons.
#include <gtest/gtest.h>

#include <string>

#include "engine/Script.h"
#include "game/drivingschool/DrivingLevels.h"
#include "game/drivingschool/HitCounter.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using engine::testing::SceneFixture;
using namespace engine;

// A vehicle carrying the counter, its counter panel, the school's fail panel and things to hit.
constexpr const char* kCounter = R"({"objects": [
  {"name": "School", "components": {"DrivingLevels": {"LevelFailPanel": "/FailPanel", "hitCounter": "/Car"}}},
  {"name": "FailPanel", "active": false},
  {"name": "Car", "components": {"HitCounter": {"enabled": false, "Counter": "/HitPanel/Counter:Text",
                                                "CountImage": ["/Icons/I0", "/Icons/I1", "/Icons/I2", "/Icons/I3", "/Icons/I4"]}}},
  {"name": "HitPanel", "active": false, "children": [{"name": "Counter", "components": {"Text": {}}}]},
  {"name": "Icons", "children": [{"repeat": {"count": 5, "from": 0, "name": "I{i}"}}]},
  {"name": "Cone", "components": {"BoxCollider": {}, "MeshRenderer": {"mesh": "Box", "sharedMaterial": "asset:prop"}}},
  {"name": "Twin", "components": {"BoxCollider": {}, "MeshRenderer": {"mesh": "Box", "sharedMaterial": "asset:prop"}}},
  {"name": "Post", "components": {"BoxCollider": {}, "MeshRenderer": {"mesh": "Box"}}},
  {"name": "Bare", "components": {"BoxCollider": {}}},
  {"name": "Scoop", "tag": "Bucket", "components": {"BoxCollider": {}, "MeshRenderer": {"mesh": "Box", "sharedMaterial": "asset:prop"}}}
]})";

// Drives one HitCounter on a small hand-built scene and checks how strikes lower Hits, which are
// ignored and what a failure does. CounterScene hands contacts straight to OnCollisionEnter, so a
// strike happens at the moment of the call; the last test alone lets a moving body hit a cone. The
// usual order is Enable, Strike, Wait, then a look at Hits and the panels. Strikes too close
// together count once, so the waits are part of the logic.
class CounterScene {
public:
    explicit CounterScene(std::string_view sceneName = "mode10DrivingSchool") {
        scene.world.MakeCurrent();
        EXPECT_TRUE(scene.LoadAndStart(kCounter, sceneName));
        counter = scene.Script<HitCounter>("/Car");
        // An object without the school's standard material blinks no colour.
        if (auto* r = scene.Object("/Post")->GetComponent<MeshRenderer>())
            r->material()->SetShader(Shader::Find("Unlit/Color"));
    }
    // Sets Hits before enabling, because enabling opens the panel and writes the first count at
    // once, with no frame in between.
    void Enable(int hits) {
        counter->Hits = hits;
        counter->SetEnabled(true);
    }
    void Strike(std::string_view path) {
        GameObject* go = scene.Object(path);
        Collision c;
        c.gameObject = go;
        c.collider = go->GetComponent<Collider>();
        c.transform = go->transform();
        counter->OnCollisionEnter(c);
    }
    // Turns seconds into frames at 60 a second. The added half rounds to the nearest frame: 2.1f *
    // 60 lands just under 126 and would otherwise be cut to 125.
    void Wait(float seconds) { scene.Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    std::string Shown() { return scene.Object("/HitPanel/Counter")->GetComponent<Text>()->text; }
    bool Failed() { return scene.Object("/FailPanel")->activeSelf(); }

    SceneFixture scene;
    HitCounter* counter = nullptr;
};

class HitAllowance : public ::testing::TestWithParam<int> {};

// An allowance of N survives N strikes and fails on strike N + 1. With 3 the text runs 2, 1, 0
// with no failure, and the fourth strike opens the fail panel.
TEST_P(HitAllowance, CountsDownToZeroAndTheNextStrikeFails) {
    const int allowance = GetParam();
    CounterScene s;
    s.Enable(allowance);
    EXPECT_TRUE(s.scene.Object("/HitPanel")->activeSelf());
    EXPECT_EQ(s.Shown(), "Remaining Hits: " + std::to_string(allowance));
    for (int left = allowance - 1; left >= 0; --left) {
        s.Strike("/Cone");
        EXPECT_EQ(s.Shown(), "Remaining Hits: " + std::to_string(left));
        EXPECT_FALSE(s.Failed());
        // Outlasts the 2 s block that a blinking cone causes; after a shorter wait the next strike
        // would be ignored and the text would be one too high.
        s.Wait(2.1f);
    }
    s.Strike("/Cone");
    EXPECT_TRUE(s.Failed());
    EXPECT_EQ(s.counter->Hits, 0);
    // Nothing else stops: a further strike shows the same panel again.
    s.scene.Object("/FailPanel")->SetActive(false);
    s.Wait(2.1f);
    s.Strike("/Cone");
    EXPECT_TRUE(s.Failed());
}

INSTANTIATE_TEST_SUITE_P(DrivingSchool, HitAllowance, ::testing::Values(3, 5, 15));

struct BlockCase {
    const char* name;
    const char* struck;
    float closedFor;  ///< seconds a second strike is ignored
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlockCase; without it a failing case prints as raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class StrikeBlock : public ::testing::TestWithParam<BlockCase> {};

// Strikes fall just inside and just outside the block: for /Cone at 0 s, 1.9 s and 2.1 s. The
// middle one must not restart the block either, or the third, only 0.2 s later, would be ignored
// too.
TEST_P(StrikeBlock, ASecondContactCountsOnlyOnceTheRoutineReopens) {
    const BlockCase c = GetParam();
    CounterScene s;
    s.Enable(5);
    s.Strike(c.struck);
    EXPECT_EQ(s.counter->Hits, 4);
    s.Wait(c.closedFor - 0.1f);
    s.Strike(c.struck);
    EXPECT_EQ(s.counter->Hits, 4) << "within " << c.closedFor << " s";
    s.Wait(0.2f);
    s.Strike(c.struck);
    EXPECT_EQ(s.counter->Hits, 3);
}

// A material that can blink closes counting for 2 s, another shader or no renderer for 1.5 s. The
// names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(DrivingSchool, StrikeBlock,
                         ::testing::Values(BlockCase{"StandardMaterialBlinks", "/Cone", 2.0f},
                                           BlockCase{"OtherShader", "/Post", 1.5f},
                                           BlockCase{"NoRenderer", "/Bare", 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitCounter, IgnoresTheBucketAndStrikesWhileDisabled) {
    CounterScene s;
    s.counter->Hits = 3;
    s.Strike("/Cone");
    s.counter->CounterCheck();
    EXPECT_EQ(s.counter->Hits, 3);
    EXPECT_FALSE(s.counter->Enabled);
    s.Enable(3);
    EXPECT_TRUE(s.counter->Enabled);
    // /Scoop has the same collider and material as /Cone, so its Bucket tag decides. Detect
    // staying true shows that an ignored contact starts no block.
    s.Strike("/Scoop");
    EXPECT_EQ(s.counter->Hits, 3);
    EXPECT_TRUE(s.counter->Detect);
    s.counter->SetEnabled(false);
    EXPECT_FALSE(s.counter->Enabled);
}

// Follows one strike over time: red at 0.1 s, grey at 0.6 s, white by 2.6 s and solid by 4.1 s. At
// 2.6 s the collider is still a trigger, so solidity returns after the colour.
TEST(HitCounter, BlinksOnlyTheStruckObjectAndRestoresItsColourAndSolidity) {
    CounterScene s;
    s.Enable(5);
    auto* cone = s.scene.Object("/Cone")->GetComponent<MeshRenderer>();
    auto* twin = s.scene.Object("/Twin")->GetComponent<MeshRenderer>();
    auto* collider = s.scene.Object("/Cone")->GetComponent<Collider>();
    // Set by hand so that the return to solid is visible; a collider that was solid all along
    // would pass the last check without any work.
    collider->SetIsTrigger(true);
    s.Strike("/Cone");
    s.Wait(0.1f);
    EXPECT_EQ(cone->material()->GetColor("_Color"), (Color{1, 0, 0, 1}));
    // Cone and twin share one asset. Reading sharedMaterial here would reveal a blink written into
    // that asset and not into the cone's own material.
    EXPECT_EQ(twin->sharedMaterial->GetColor("_Color"), Color::white());
    s.Wait(0.5f);
    EXPECT_EQ(cone->material()->GetColor("_Color"), (Color{0.5f, 0.5f, 0.5f, 1}));
    s.Wait(2.0f);
    EXPECT_EQ(cone->material()->GetColor("_Color"), Color::white());
    EXPECT_TRUE(collider->isTrigger());
    s.Wait(1.5f);
    EXPECT_FALSE(collider->isTrigger());
}

TEST(HitCounter, ShowsIconsAndFailsThroughTheLicenceInTheCraneLicenceScene) {
    CounterScene s("CraneLicenseMode");
    s.Enable(3);
    auto icons = [&] {
        std::string on;
        for (int i = 0; i < 5; ++i)
            on += s.scene.Object("/Icons/I" + std::to_string(i))->activeSelf() ? '1' : '0';
        return on;
    };
    EXPECT_EQ(icons(), "11100");
    EXPECT_EQ(s.Shown(), "");
    s.Strike("/Cone");
    EXPECT_EQ(icons(), "11000");
    // The school's panel belongs to the school: the licence's own panel is the one to show.
    s.counter->Hits = 0;
    s.counter->Fail();
    EXPECT_FALSE(s.Failed());
}

TEST(HitCounter, AFailedLessonTakesTheControlsFromTheDriver) {
    CounterScene s;
    ASSERT_TRUE(s.scene.Load(R"({"objects": [
      {"name": "Forklift", "components": {"Rigidbody": {"mass": 1000}, "BoxCollider": {}, "VehicleController": {}}}
    ]})", "Forklift", LoadSceneMode::Additive));
    s.scene.Frames(1);
    auto* forklift = s.scene.Script<VehicleController>("/Forklift");
    ASSERT_EQ(VehicleController::activePlayerVehicle(), forklift);
    // With no hits left the first strike fails. The controls are taken from the active vehicle,
    // not from the object that carries the counter.
    s.Enable(0);
    s.Strike("/Cone");
    ASSERT_TRUE(s.Failed());
    EXPECT_FALSE(forklift->canControl);
}

TEST(HitCounter, AVehicleDrivingIntoAConeIsAStrike) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [
      {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": {"BoxCollider": {"size": [100, 1, 100]}}},
      {"name": "Car", "transform": {"position": [0, 0.6, 0]},
       "components": {"BoxCollider": {"size": [1.4, 1, 2.8]}, "Rigidbody": {"mass": 1000},
                      "HitCounter": {"Hits": 3, "Counter": "/Counter:Text"}}},
      {"template": "TrafficCone", "name": "Cone", "transform": {"position": [0, 0, 4]}},
      {"name": "Counter", "components": {"Text": {}}}
    ]})",
                                   "mode10DrivingSchool"));
    auto* car = scene.Script<Rigidbody>("/Car");
    car->SetVelocity({0, 0, 4});
    // One second at 4 m/s would carry the car's front from z = 1.4 to 5.4, past the cone's centre
    // at 4. It is shorter than the 1.5 s block, so repeated touches cannot take a second hit.
    scene.Frames(60);
    EXPECT_EQ(scene.Script<HitCounter>("/Car")->Hits, 2);
    EXPECT_EQ(scene.Object("/Counter")->GetComponent<Text>()->text, "Remaining Hits: 2");
}

}  // namespace
}  // namespace game
