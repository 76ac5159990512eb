// The road's look per level, the landslide, the drill and paver markings, the bollard cycle,
// the barrier, checkpoints and the road task zones.
#include <gtest/gtest.h>

#include <string>

#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/core/Tags.h"
#include "game/roam/PlayerScript.h"
#include "game/vehicles/house/UnloadBay.h"
#include "game/vehicles/road/DrillScript.h"
#include "game/vehicles/road/LandSlide.h"
#include "game/vehicles/road/NExtRoadCollider.h"
#include "game/vehicles/road/RoadConstruction.h"
#include "game/vehicles/road/RoadTaskZone.h"
#include "game/vehicles/road/RoadWork.h"
#include "game/vehicles/road/Roadblocker.h"
#include "game/vehicles/road/roadpaver.h"
#include "game/vehicles/road/speedbreaker.h"
#include "support/SceneFixture.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using engine::testing::SceneFixture;

// A road-mode level manager that plays no level of its own (disabled), two road pieces, the
// slope, its rocks and the scenery, and one of each kind of road piece for the tools.
std::string RoadScene(int level) {
    // The level number is spliced into the text so that the scripts find it when they start. The
    // two segments begin with the plain road look, the rocks and wall begin hidden, and the crack
    // piece begins with its marking off, so a change to any of them can be seen.
    return R"({"objects": [
  {"name": "GM", "components": {"GamanagerScript": {"enabled": false, "roadconstructionMode": 1, "levelselected": )" +
           std::to_string(level) + R"(}}},
  {"name": "Road", "components": {"RoadConstruction": {"RoadCracks": ["/Seg1", "/Seg2"], "Rocksfall": ["/Rocks"],
     "Landslidesollider": ["/Wall"], "Buildings": "/Buildings", "Mountains": "/Mountains",
     "RoadFixed": "asset:road", "RoadDamage": "asset:road_cracked", "dirt": "asset:ground_dirt",
     "Roadplain": "asset:road_plain", "NewRoad": "asset:road_new"}}},
  {"name": "Seg1", "components": {"MeshRenderer": {"mesh": "Box", "sharedMaterial": "asset:road"}}},
  {"name": "Seg2", "components": {"MeshRenderer": {"mesh": "Box", "sharedMaterial": "asset:road"}}},
  {"name": "Rocks", "active": false},
  {"name": "Wall", "active": false},
  {"name": "Buildings", "active": false},
  {"name": "Mountains"},
  {"name": "Slope", "components": {"BoxCollider": {}, "LandSlide": {}}},
  {"name": "Stone", "tag": "stone", "components": {"SphereCollider": {}}},
  {"name": "Log", "components": {"SphereCollider": {}}},
  {"name": "Drill", "components": {"BoxCollider": {"isTrigger": true}, "DrillScript": {"drillAnimator": "/Drill/Bit:Animator"}},
   "children": [{"name": "Bit", "components": {"Animator": {"enabled": false}}}]},
  {"name": "Screed", "components": {"BoxCollider": {"isTrigger": true}, "roadpaver": {}}},
  {"template": "RoadPiece", "name": "Crack", "tag": "RoadDrill",
   "overrides": {"/Marking": {"SpriteRenderer": {"enabled": false}}}},
  {"template": "RoadPiece", "name": "Lane", "tag": "RoadPaver"}
]})";
}

struct Road : ::testing::Test {
    SceneFixture scene;
    // The quality setting has to be stored before the scene loads, since the scenery is already
    // decided when the scene has started. The default of 4 keeps the scenery.
    void Open(int level, int quality = 4) {
        engine::PlayerPrefs::SetInt(keys::QuailitySetting, quality);
        ASSERT_TRUE(scene.LoadAndStart(RoadScene(level)));
        road = scene.Script<RoadConstruction>("/Road");
    }
    // Returns the material itself, so tests compare which asset is in use and not how it looks.
    engine::Material* Look(const char* seg = "/Seg1") {
        return scene.Script<engine::MeshRenderer>(seg)->sharedMaterial.get();
    }
    engine::Collider* Col(const char* path) { return scene.Script<engine::Collider>(path); }
    engine::SpriteRenderer* Marking(const char* piece) {
        return scene.Script<engine::SpriteRenderer>(std::string(piece) + "/Marking");
    }
    bool Drilled(const char* piece) { return scene.Object(std::string(piece) + "/Drilled")->activeSelf(); }
    // Null until Open has loaded a scene.
    RoadConstruction* road = nullptr;
};

struct LookCase {
    int level;
    // A pointer to a member, because the table is built before any scene exists. The test applies
    // it to the loaded road to get the actual material.
    engine::Ref<engine::Material> RoadConstruction::*look;  // null: unchanged
};

class RoadLook : public Road, public ::testing::WithParamInterface<LookCase> {};

// The look is checked at 50 frames, about 0.83 seconds, and at 70, about 1.17, which brackets the
// one-second delay. Both segments must change.
TEST_P(RoadLook, OneSecondAfterStartTheLevelGetsItsSurface) {
    Open(GetParam().level);
    // Taken from the road as it is and not assumed to be the plain look, because level 2 is
    // already cracked by the slope at this point.
    engine::Material* before = Look();
    scene.Frames(50);
    EXPECT_EQ(Look(), before) << "not before a second";
    scene.Frames(20);
    engine::Material* want = GetParam().look ? (road->*GetParam().look).get() : road->RoadFixed.get();
    EXPECT_EQ(Look(), want);
    EXPECT_EQ(Look("/Seg2"), want);
}

using RC = RoadConstruction;
// Test names come from the level number, so a level can have only one row here.
INSTANTIATE_TEST_SUITE_P(
    Road, RoadLook,
    ::testing::Values(LookCase{1, nullptr}, LookCase{2, &RC::RoadDamage}, LookCase{3, nullptr},
                      // the road and the slope both crack level 4
                      LookCase{4, &RC::RoadDamage}, LookCase{5, nullptr}, LookCase{6, &RC::dirt},
                      LookCase{7, &RC::dirt}, LookCase{9, &RC::dirt}, LookCase{11, &RC::NewRoad},
                      LookCase{12, nullptr}, LookCase{13, &RC::Roadplain}, LookCase{16, nullptr}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// No frame runs after Open, so the cracks must come from the slope's start and not from the road's
// change a second later.
TEST_F(Road, SlopeCracksLevelsTwoAndFourAtOnce) {
    Open(2);
    EXPECT_EQ(Look(), road->RoadDamage.get());
}

struct SceneryCase {
    int quality;
    bool buildings, mountains;  // Buildings start hidden, Mountains shown
};
class RoadScenery : public Road, public ::testing::WithParamInterface<SceneryCase> {};

// The two start states differ so that three outcomes can be told apart. Hidden buildings with
// shown mountains means nothing was touched (0 and 6), both hidden means dropped (1 and 3), both
// shown means kept (4 and 5).
TEST_P(RoadScenery, DeviceClassKeepsOrDropsTheScenery) {
    Open(3, GetParam().quality);
    EXPECT_EQ(scene.Object("/Buildings")->activeSelf(), GetParam().buildings);
    EXPECT_EQ(scene.Object("/Mountains")->activeSelf(), GetParam().mountains);
}

INSTANTIATE_TEST_SUITE_P(Road, RoadScenery,
                         ::testing::Values(SceneryCase{0, false, true}, SceneryCase{1, false, false},
                                           SceneryCase{3, false, false}, SceneryCase{4, true, true},
                                           SceneryCase{5, true, true}, SceneryCase{6, false, true}),
                         [](const auto& info) { return "Quality" + std::to_string(info.param.quality); });

// Both objects are hidden in the scene text and no frame runs after Open, so the start itself has
// to show them.
TEST_F(Road, LevelOneShowsTheLandslideAtStart) {
    Open(1);
    EXPECT_TRUE(scene.Object("/Rocks")->activeSelf());
    EXPECT_TRUE(scene.Object("/Wall")->activeSelf());
}

TEST_F(Road, NotInRoadModeTheRoadIsLeftAlone) {
    engine::PlayerPrefs::SetInt(keys::QuailitySetting, 1);
    std::string json = RoadScene(6);
    // The 25 characters replaced are the whole entry with its value, and the text must match
    // RoadScene's exactly for the search to find it.
    json.replace(json.find("\"roadconstructionMode\": 1"), 25, "\"roadconstructionMode\": 0");
    ASSERT_TRUE(scene.LoadAndStart(json));
    // With quality 1 and level 6, road mode would have dropped the mountains and laid dirt after a
    // second. Both staying as they were shows the mode switch is respected.
    scene.Frames(70);
    EXPECT_TRUE(scene.Object("/Mountains")->activeSelf());
    EXPECT_EQ(scene.Script<engine::MeshRenderer>("/Seg1")->sharedMaterial.get(),
              scene.Script<RoadConstruction>("/Road")->RoadFixed.get());
}

struct SlideCase {
    int level;
    // Whether the rocks are shown once the stone's crack has appeared.
    bool rocks;
};
class StoneOnTheSlope : public Road, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(StoneOnTheSlope, CracksTheRoadTwoSecondsLater) {
    Open(GetParam().level);
    scene.Frames(70);  // past the level's own look
    // Puts the whole look back on both segments, so the cracks seen later can only come from the
    // stone.
    for (auto* seg : {"/Seg1", "/Seg2"})
        scene.Script<engine::MeshRenderer>(seg)->sharedMaterial = road->RoadFixed;
    // Sets the rocks to the opposite of what is expected, so either result needs an action: level
    // 1 must show them, levels 3 and 8 must hide them.
    scene.Object("/Rocks")->SetActive(!GetParam().rocks);
    auto* slope = scene.Script<LandSlide>("/Slope");
    engine::Collision log;
    log.gameObject = scene.Object("/Log");
    slope->OnCollisionEnter(log);  // only stones crack it
    engine::Collision stone;
    stone.gameObject = scene.Object("/Stone");
    slope->OnCollisionEnter(stone);
    // 110 frames are about 1.83 seconds and 15 more make about 2.08, on either side of the
    // two-second delay.
    scene.Frames(110);
    EXPECT_EQ(Look(), road->RoadFixed.get()) << "not before two seconds";
    scene.Frames(15);
    EXPECT_EQ(Look(), road->RoadDamage.get());
    EXPECT_EQ(scene.Object("/Rocks")->activeSelf(), GetParam().rocks);
}

INSTANTIATE_TEST_SUITE_P(Road, StoneOnTheSlope,
                         ::testing::Values(SlideCase{1, true}, SlideCase{3, false}, SlideCase{8, false}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Which tool marks which piece in which level as it passes (the drill breaks nothing by passing:
// see DrillBreaks below).
struct ToolCase {
    const char* name;
    const char* tool;  // "/Drill" or "/Screed"
    int level;
    bool drills;  // the crack piece is drilled
    bool fades;   // the lane piece's marking fades to white
};
class RoadTools : public Road, public ::testing::WithParamInterface<ToolCase> {};

// Each tool meets a crack, a lane and an unmarked log in turn, and only the pieces of its level
// may change. Tools and pieces all sit at the origin, so position never keeps a tool from working
// here.
TEST_P(RoadTools, MarkOnlyTheirPiecesInTheirLevels) {
    const ToolCase c = GetParam();
    Open(c.level);
    engine::Behaviour* tool = std::string(c.tool) == "/Drill"
                                  ? static_cast<engine::Behaviour*>(scene.Script<DrillScript>(c.tool))
                                  : scene.Script<roadpaver>(c.tool);
    // Kept as the reference for rows where the lane must not fade.
    const engine::Color orange = Marking("/Lane")->color;
    tool->OnTriggerEnter(Col("/Crack"));
    tool->OnTriggerEnter(Col("/Lane"));
    tool->OnTriggerEnter(Col("/Log"));
    // Just over a second, enough for a fade to finish before the colours are read.
    scene.Frames(65);
    EXPECT_EQ(Drilled("/Crack"), c.drills);
    // The crack's marking starts off and comes on together with the drilled state, so both follow
    // the same column.
    EXPECT_EQ(Marking("/Crack")->enabled(), c.drills);
    EXPECT_EQ(scene.Script<engine::Animator>("/Drill/Bit")->enabled(), c.drills);
    EXPECT_FALSE(Drilled("/Lane"));
    const engine::Color now = Marking("/Lane")->color;
    if (c.fades) {
        // Fading to white means raising green and blue to 1, so these two channels show whether it
        // has finished.
        EXPECT_NEAR(now.g, 1, 1e-3);
        EXPECT_NEAR(now.b, 1, 1e-3);
    } else {
        EXPECT_NEAR(now.b, orange.b, 1e-3);
    }
}

// The drill fades the lane in levels 11 and 13, the screed in 9 and 11. Level 4 has both tools
// passing without effect.
INSTANTIATE_TEST_SUITE_P(Road, RoadTools,
                         ::testing::Values(ToolCase{"DrillLevel4", "/Drill", 4, false, false},
                                           ToolCase{"DrillLevel5", "/Drill", 5, false, false},
                                           ToolCase{"DrillLevel9", "/Drill", 9, false, false},
                                           ToolCase{"DrillLevel11", "/Drill", 11, false, true},
                                           ToolCase{"DrillLevel13", "/Drill", 13, false, true},
                                           ToolCase{"PaverLevel4", "/Screed", 4, false, false},
                                           ToolCase{"PaverLevel9", "/Screed", 9, false, true},
                                           ToolCase{"PaverLevel11", "/Screed", 11, false, true},
                                           ToolCase{"PaverLevel13", "/Screed", 13, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drill breaks a crack only lowered onto it and run for its time, and only in level 4.
struct DrillCase {
    const char* name;
    int level;
    // The crack lies at height 0, so this is also the distance between head and piece.
    float height;  // of the drill head
    bool run;
    float seconds;  // on the piece
    bool breaks;
    // Defaults to standing still, so only the row about a moving machine has to give it.
    float speed = 0;  // of the machine carrying it
};
class DrillBreaks : public Road, public ::testing::WithParamInterface<DrillCase> {};

// Contact is fed in by hand, one OnTriggerStay per physics step, and no frame runs in between. The
// head therefore stays at the given height, and only the conditions of the row decide.
TEST_P(DrillBreaks, OnlyLoweredAndRunningForItsTime) {
    const DrillCase c = GetParam();
    Open(c.level);
    auto* drill = scene.Script<DrillScript>("/Drill");
    drill->transform()->SetPosition({0, c.height, 0});
    if (c.speed > 0) {
        // The body exists only to report a speed. As no frame runs, the drill does not actually
        // leave the piece, so motion alone must prevent the break.
        auto* body = drill->gameObject()->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity({0, 0, c.speed});
    }
    if (c.run) drill->DrillOn();
    // Converts seconds to physics steps. Adding a half rounds to the nearest step instead of
    // cutting off; with a step of 0.02 seconds, 1.6 would give 80 calls.
    const int steps = static_cast<int>(c.seconds / engine::Time::fixedDeltaTime() + 0.5f);
    for (int i = 0; i < steps; ++i) drill->OnTriggerStay(Col("/Crack"));
    EXPECT_EQ(Drilled("/Crack"), c.breaks);
    EXPECT_EQ(Marking("/Crack")->enabled(), c.breaks);
}

INSTANTIATE_TEST_SUITE_P(Road, DrillBreaks,
                         ::testing::Values(DrillCase{"LoweredAndRun", 4, 0.0f, true, 1.6f, true},
                                           DrillCase{"NotRun", 4, 0.0f, false, 5.0f, false},
                                           DrillCase{"Raised", 4, 0.9f, true, 5.0f, false},
                                           DrillCase{"TooShort", 4, 0.0f, true, 1.3f, false},
                                           DrillCase{"Moving", 4, 0.0f, true, 5.0f, false, 1.5f},
                                           DrillCase{"OtherLevel", 5, 0.0f, true, 5.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The screed paves a piece its middle runs over, once, and leaves one it only grazes.
TEST_F(Road, TheScreedPavesOnlyWhatItsMiddleRunsOver) {
    Open(9);
    auto* screed = scene.Script<roadpaver>("/Screed");
    // The lane lies at x 0, so this is the distance of the screed's middle from it: 1.2 only
    // grazes the piece, 0.5 runs over it.
    screed->transform()->SetPosition({1.2f, 0, 0});
    for (int i = 0; i < 10; ++i) screed->OnTriggerStay(Col("/Lane"));
    scene.Frames(65);
    EXPECT_LT(Marking("/Lane")->color.b, 0.5f) << "grazed by the screed's end";
    screed->transform()->SetPosition({0.5f, 0, 0});
    // Ten contacts in a row stand for a slow pass. The first one paves, and the rest must not add
    // the piece again, which the size of the paved list shows.
    for (int i = 0; i < 10; ++i) screed->OnTriggerStay(Col("/Lane"));
    scene.Frames(65);
    EXPECT_GT(Marking("/Lane")->color.b, 0.99f);
    EXPECT_EQ(screed->paved.size(), 1u) << "paved once";
}

TEST_F(Road, TheNozzlePaintsOnlyTheLineItPassesOver) {
    Open(13);
    auto* nozzle = scene.Script<DrillScript>("/Drill");
    nozzle->transform()->SetPosition({1.0f, 0, 0});
    nozzle->OnTriggerEnter(Col("/Lane"));
    scene.Frames(65);
    EXPECT_LT(Marking("/Lane")->color.b, 0.5f);
    nozzle->transform()->SetPosition({0.3f, 0, 0});
    nozzle->OnTriggerEnter(Col("/Lane"));
    scene.Frames(65);
    EXPECT_GT(Marking("/Lane")->color.b, 0.99f);
}

TEST_F(Road, LettingGoOfTheRunButtonStopsTheDrill) {
    Open(4);
    auto* drill = scene.Script<DrillScript>("/Drill");
    drill->DrillOn();
    // Some drilling is done but not enough to break the crack. The 200 contacts after DrillOff
    // would be plenty if time still counted, so they must add nothing.
    for (int i = 0; i < 40; ++i) drill->OnTriggerStay(Col("/Crack"));
    drill->DrillOff();
    for (int i = 0; i < 200; ++i) drill->OnTriggerStay(Col("/Crack"));
    EXPECT_FALSE(Drilled("/Crack"));
    EXPECT_FALSE(scene.Script<engine::Animator>("/Drill/Bit")->enabled());
}

TEST_F(Road, FadeTakesASecond) {
    Open(9);
    scene.Script<roadpaver>("/Screed")->OnTriggerEnter(Col("/Lane"));
    // Half a second in, blue must be on its way. The wide bounds rule out both an instant change
    // and a fade that has not begun, without fixing the exact curve.
    scene.Frames(30);
    const float half = Marking("/Lane")->color.b;
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.9f);
}

// The bollard: rises 2 s after start at 2 m/s to 0.64, holds 1.5 s, sinks at 1 m/s to -0.9,
// holds 4 s, rises again.
struct Bollard : ::testing::Test {
    SceneFixture scene;
    Roadblocker* b = nullptr;
    engine::Transform* t = nullptr;
    void SetUp() override {
        ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [
          {"template": "Bollard", "name": "B", "transform": {"position": [0, -0.9, 0]}},
          {"name": "Car", "tag": "Player", "components": {"BoxCollider": {}}}]})"));
        b = scene.Script<Roadblocker>("/B");
        t = scene.Object("/B")->transform();
    }
    float Y() const { return t->localPosition().y; }
    // Adding a half before cutting to a whole number keeps a product just under 114 frames, as 1.9
    // seconds can give, from becoming 113.
    void Seconds(float s) { scene.Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Builds the contact by hand and hands it to the bollard, so a strike can be timed exactly
    // without driving the car into it.
    void Strike() {
        engine::Collision c;
        c.gameObject = scene.Object("/Car");
        b->OnCollisionEnter(c);
    }
};

// The travel from -0.9 to 0.64 is 1.54. At speed 2 that takes 0.77 seconds, so it is up at 2.77;
// after the hold it sinks from 4.27 to 5.81 and rises again from 9.81. The samples lie inside
// these phases, away from their ends.
TEST_F(Bollard, CyclesUpAndDown) {
    Seconds(1.9f);
    EXPECT_NEAR(Y(), -0.9f, 1e-4) << "still until two seconds";
    Seconds(1.1f);  // 3.0 s: risen at 2.77 s
    EXPECT_NEAR(Y(), 0.64f, 0.05f);
    EXPECT_FALSE(b->upanim);
    Seconds(2.0f);  // 5.0 s: sinking since 4.3 s
    EXPECT_TRUE(b->downanim);
    // After about 0.73 seconds at speed 1 it should be near -0.09, clearly below the top and
    // clearly above the bottom.
    EXPECT_LT(Y(), 0.64f - 0.5f);
    EXPECT_GT(Y(), -0.9f);
    Seconds(3.0f);  // 8.0 s: down since 5.8 s
    EXPECT_NEAR(Y(), -0.9f, 0.05f);
    Seconds(2.5f);  // 10.5 s: rising again since 9.8 s
    // About 0.69 seconds into the second rise, which puts it near 0.48.
    EXPECT_GT(Y(), 0.0f);
}

TEST_F(Bollard, StruckWhileRisingSinksAndStaysDown) {
    // 0.3 seconds into the rise, at about -0.3, so there is still height to lose when it is
    // struck.
    Seconds(2.3f);
    ASSERT_TRUE(b->upanim);
    const float rising = Y();
    EXPECT_GT(rising, -0.9f);
    Strike();
    EXPECT_TRUE(b->hit);
    EXPECT_FALSE(b->upanim);
    EXPECT_TRUE(b->downanim);
    Seconds(0.2f);
    EXPECT_LT(Y(), rising) << "sinks at once";
    // A full cycle takes about 7.8 seconds, so an unstruck bollard would have risen again in this
    // time. Both flags being off shows it has stopped for good and is not just between two phases.
    Seconds(20);
    EXPECT_NEAR(Y(), -0.9f, 0.05f);
    EXPECT_FALSE(b->upanim);
    EXPECT_FALSE(b->downanim);
}

TEST_F(Bollard, OnlyThePlayerStrikesIt) {
    SceneFixture& s = scene;
    engine::Collision c;
    // The bollard itself serves as a collider without the Player tag.
    c.gameObject = s.Object("/B");  // untagged
    b->OnCollisionEnter(c);
    EXPECT_FALSE(b->hit);
}

// The cone has no tag, so the barrier must not ask who reached it. The animator starts disabled,
// and enabling it is what sets the arm moving.
TEST(RoadBarrier, AnythingReachingItLiftsTheBarrier) {
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [
      {"template": "BarrierGate", "name": "Gate"},
      {"name": "Cone", "components": {"BoxCollider": {}}}]})"));
    auto* anim = scene.Script<engine::Animator>("/Gate/Barrier");
    EXPECT_FALSE(anim->enabled());
    scene.Script<speedbreaker>("/Gate")->OnTriggerEnter(scene.Script<engine::Collider>("/Cone"));
    EXPECT_TRUE(anim->enabled());
    // After about 1.67 seconds the arm must have swung more than 70 degrees, which shows that the
    // animation really plays.
    scene.Frames(100);
    EXPECT_GT(scene.Object("/Gate/Barrier/Arm")->transform()->localEulerAngles().z, 70);
}

// All three objects start hidden, so the checkpoint script acts only when its object is shown. C
// has no next object, and showing it must still go through.
TEST(RoadCheckpoint, ShowingItShowsTheNextAndAnUnsetNextIsFine) {
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [
      {"name": "A", "active": false, "components": {"NExtRoadCollider": {"NextCheckpointObjjj": "/B"}}},
      {"name": "B", "active": false},
      {"name": "C", "active": false, "components": {"NExtRoadCollider": {}}}]})"));
    EXPECT_FALSE(scene.Object("/B")->activeSelf());
    scene.Object("/A")->SetActive(true);
    EXPECT_TRUE(scene.Object("/B")->activeSelf());
    scene.Object("/C")->SetActive(true);
    EXPECT_TRUE(scene.Object("/C")->activeSelf());
}

// Task zones in the real road level 2 (the landslide) with the gameplay scene around it.
struct RoadZones : leveltest::LevelWorld {
    void Open(int level) {
        Play(Mode::RoadConstruction, level);
        // Half a second for the level's scripts to start and settle before a test looks at its
        // zones.
        world.RunFrames(30);
    }
    RoadTaskZone* Zone(const std::string& path) { return At(path)->GetComponent<RoadTaskZone>(); }
    // The collider on the vehicle's own object, as opposed to those of the tools it carries.
    engine::Collider* Vehicle() { return gm().Player->GetComponent<engine::Collider>(); }
};

// Moves the three rocks of a heap sideways to the given x and leaves height and distance along the
// road alone. The road runs along z, so x alone decides whether they still block it.
void Shove(leveltest::LevelWorld& w, const std::string& heap, float x) {
    for (int i = 1; i <= 3; ++i) {
        engine::GameObject* rock = w.At(heap + "/Rock" + std::to_string(i));
        const engine::Vector3 at = rock->transform()->position();
        rock->transform()->SetPosition({x, at.y, at.z});
    }
}

// The rocks are moved in steps so that each reason for a zone to stay shut is seen alone. First
// the far heap is clear but the near one blocks, then the near heap lies on the kerb, and at last
// both are off the road and both zones open.
TEST_F(RoadZones, TheLandslideZonesWaitForTheirRocksToLeaveTheRoadAndCompleteOnce) {
    Open(2);
    const int coins = Int(keys::totalcoins);
    EXPECT_FALSE(ActiveSelf("/mode11lvl2/Slide1"));
    EXPECT_FALSE(ActiveSelf("/mode11lvl2/Slide2"));
    Shove(*this, "/mode11lvl2/Slide2Road", 8);  // the far heap first: the near one still blocks
    world.RunFrames(3);
    EXPECT_FALSE(ActiveSelf("/mode11lvl2/Slide2")) << "the far zone waits for the whole landslide";
    Shove(*this, "/mode11lvl2/Slide1Road", -3.5f);  // on the kerb: still on the road
    world.RunFrames(3);
    EXPECT_FALSE(ActiveSelf("/mode11lvl2/Slide1"));
    // The far heap went to +8 and this one to -8: either side of the road counts as cleared.
    Shove(*this, "/mode11lvl2/Slide1Road", -8);
    world.RunFrames(3);
    EXPECT_TRUE(ActiveSelf("/mode11lvl2/Slide1"));
    EXPECT_TRUE(ActiveSelf("/mode11lvl2/Slide2"));
    RoadTaskZone* near = Zone("/mode11lvl2/Slide1");
    RoadTaskZone* far = Zone("/mode11lvl2/Slide2");
    far->OnTriggerEnter(At("/mode11lvl2/Slide1Road/Rock1")->GetComponent<engine::Collider>());
    EXPECT_FALSE(far->done) << "only the player's vehicle clears it";
    // The near zone only swaps its own signs: the side arrow comes on and the dust goes off. It
    // must neither pay coins nor finish the task.
    near->OnTriggerEnter(Vehicle());
    EXPECT_TRUE(ActiveSelf("/mode11lvl2/Slide1Side/ArrowR"));
    EXPECT_FALSE(ActiveSelf("/mode11lvl2/Slide1Dust"));
    EXPECT_FALSE(ActiveSelf("/Canvas/TaskCompletePanel"));
    EXPECT_EQ(Int(keys::totalcoins), coins);
    far->OnTriggerEnter(Vehicle());
    // The second entry must not pay again: the total may rise by 200 only once.
    far->OnTriggerEnter(Vehicle());
    EXPECT_TRUE(ActiveSelf("/Canvas/TaskCompletePanel"));
    EXPECT_EQ(Int(keys::totalcoins), coins + 200);
    // The task panel comes at once and the level's completion within these 1.5 seconds, together
    // with the stored progress.
    world.RunFrames(90);
    EXPECT_TRUE(ActiveSelf("/Canvas/Completepanel"));
    EXPECT_EQ(Int(keys::RoadConstructoinlevelsplayed), 2);
}

// Entering a checkpoint hides it and shows the next, so only one is open at a time. The fourth
// leads to the finish, and only the finish completes the task.
TEST_F(RoadZones, CheckpointsOpenOneAfterAnotherUpToTheFinish) {
    Open(8);
    EXPECT_TRUE(ActiveSelf("/mode11lvl8/Checkpoint1"));
    EXPECT_FALSE(ActiveSelf("/mode11lvl8/Checkpoint2"));
    EXPECT_FALSE(ActiveSelf("/mode11lvl8/Finish"));
    for (int i = 1; i <= 4; ++i) {
        const std::string cp = "/mode11lvl8/Checkpoint" + std::to_string(i);
        Zone(cp)->OnTriggerEnter(Vehicle());
        EXPECT_FALSE(ActiveSelf(cp));
        EXPECT_TRUE(
            ActiveSelf(i < 4 ? "/mode11lvl8/Checkpoint" + std::to_string(i + 1) : "/mode11lvl8/Finish"));
    }
    // The fourth checkpoint is hidden again by now, but the arrow's own flag stays set, which
    // shows it was switched on with its checkpoint.
    EXPECT_TRUE(ActiveSelf("/mode11lvl8/Checkpoint4/Arrow")) << "a shown checkpoint brings its arrow";
    EXPECT_FALSE(ActiveSelf("/Canvas/TaskCompletePanel"));
    Zone("/mode11lvl8/Finish")->OnTriggerEnter(Vehicle());
    EXPECT_TRUE(ActiveSelf("/Canvas/TaskCompletePanel"));
}

TEST_F(RoadZones, AHiddenTriggerHandlerLeavesTheFinishToTheZone) {
    Open(8);
    // A worker who climbed into the machine: hidden, so it answers no zone.
    engine::GameObject* worker = world.CreateGameObject("Worker");
    // The script is in the scene but its object is switched off, so it is present without being
    // able to act. The zone must then complete the task itself and not leave it to that script.
    worker->AddComponent<PlayerScript>();
    worker->SetActive(false);
    // Shown directly, which skips the checkpoints that normally lead up to it.
    At("/mode11lvl8/Finish")->SetActive(true);
    Zone("/mode11lvl8/Finish")->OnTriggerEnter(Vehicle());
    EXPECT_TRUE(ActiveSelf("/Canvas/TaskCompletePanel"));
}

// Nothing is pushed or called by hand here: the stones of the real scene have to come down, hit
// the slope and start the delayed crack on their own.
TEST_F(RoadZones, InLevelOneTheStonesComingDownTheSlopeCrackTheRoad) {
    Open(1);
    auto* road = world.FindObjectOfType<RoadConstruction>();
    ASSERT_NE(road, nullptr);
    EXPECT_TRUE(ActiveSelf("/RoadConstructionMode/Rocksfall"));
    EXPECT_TRUE(ActiveSelf("/RoadConstructionMode/Landslidesollider"));
    auto* seg = At("/RoadConstructionMode/Road/Seg8")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(seg->sharedMaterial.get(), road->RoadFixed.get());
    // Five seconds cover the fall of the stones as well as the two-second delay after the hit.
    world.RunFrames(60 * 5);
    EXPECT_EQ(seg->sharedMaterial.get(), road->RoadDamage.get());
}

// A level with work keeps its end zone shut until the road shows every piece of the work done,
// and its instruction line counts the work.
struct WorkCase {
    int level;
    const char* job;  // what doing one item means
    int count;
};
class RoadWorkLevels : public RoadZones, public ::testing::WithParamInterface<WorkCase> {
protected:
    RoadWork* Job() { return world.FindObjectOfType<RoadWork>(); }
    // Puts one item straight into its finished state, since the work check looks at the items and
    // not at who did the work. Drilled means the second child is shown, paved means the first
    // child's marking is white, carried means the item lies at the drop place.
    void Do(int i) {
        engine::GameObject* item = Job()->items[i].get();
        const std::string job = GetParam().job;
        if (job == "drill") item->transform()->GetChild(1)->gameObject()->SetActive(true);
        if (job == "pave") item->transform()->GetChild(0)->GetComponent<engine::SpriteRenderer>()->color =
            engine::Color::white();
        // The index spreads the items out, with x running from -3 to 3 in steps of 1.5 and z
        // switching between 72.5 and 73.5, so five of them do not land on one another.
        if (job == "carry")
            item->transform()->SetPosition({-3.0f + 1.5f * static_cast<float>(i), 0.4f, 72.5f + (i % 2)});
    }
    std::string Line() { return gm().levelinstructionmanual->text; }
};

// With four pieces the line goes from "0 of 4" to "3 of 4" while the zone stays shut. The last
// piece opens the zone and replaces the count with the closing words.
TEST_P(RoadWorkLevels, TheEndZoneOpensOnlyOnceAllTheWorkIsDone) {
    const WorkCase c = GetParam();
    Open(c.level);
    const std::string finish = "/mode11lvl" + std::to_string(c.level) + "/Finish";
    ASSERT_NE(Job(), nullptr);
    // Stops the test on a wrong count, because the loop below uses it to index the items.
    ASSERT_EQ(static_cast<int>(Job()->items.size()), c.count);
    EXPECT_FALSE(ActiveSelf(finish));
    EXPECT_NE(Line().find("0 of " + std::to_string(c.count)), std::string::npos) << Line();
    // Leaves out the last item, the closest the job can get to done while the zone must stay shut.
    for (int i = 0; i + 1 < c.count; ++i) Do(i);
    world.RunFrames(3);
    EXPECT_FALSE(ActiveSelf(finish)) << "one piece left undone";
    EXPECT_NE(Line().find(std::to_string(c.count - 1) + " of " + std::to_string(c.count)), std::string::npos)
        << Line();
    Do(c.count - 1);
    // A few frames for the job to notice the change, open the zone and rewrite the line.
    world.RunFrames(3);
    EXPECT_TRUE(ActiveSelf(finish));
    EXPECT_EQ(Line(), Job()->sayDone);
}

INSTANTIATE_TEST_SUITE_P(Road, RoadWorkLevels,
                         ::testing::Values(WorkCase{4, "drill", 4}, WorkCase{5, "carry", 5}, WorkCase{9, "pave", 6},
                                           WorkCase{11, "pave", 8}, WorkCase{13, "pave", 8}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

// The end zone answers the machine's own body, not a tool it carries ahead of it: the drill's
// trigger, the loader's blade.
TEST_F(RoadZones, TheEndZoneCountsTheMachinesBodyNotItsTools) {
    for (int level : {4, 5}) {
        Open(level);
        const std::string finish = "/mode11lvl" + std::to_string(level) + "/Finish";
        // Opened by hand because the work of these levels has not been done, so that only the
        // zone's choice of collider is tested.
        At(finish)->SetActive(true);
        RoadTaskZone* zone = Zone(finish);
        // The search includes the vehicle's own object, so its colliders are skipped here and
        // entered separately below.
        for (auto* c : gm().Player->GetComponentsInChildren<engine::Collider>())
            if (c->gameObject() != gm().Player.get()) zone->OnTriggerEnter(c);
        EXPECT_FALSE(zone->done) << "level " << level;
        EXPECT_FALSE(ActiveSelf("/Canvas/TaskCompletePanel"));
        // The same zone must still accept the body after refusing the tools, so a refusal may not
        // use it up.
        zone->OnTriggerEnter(Vehicle());
        EXPECT_TRUE(zone->done);
        EXPECT_TRUE(ActiveSelf("/Canvas/TaskCompletePanel"));
    }
}

// The panel and the button are checked separately, because a button can be switched on inside a
// hidden panel.
TEST_F(RoadZones, TheDrillLevelShowsTheEquipmentPanelWithTheRunButtonOnItsKey) {
    Open(4);
    EXPECT_TRUE(ActiveSelf("/Canvas/Controls/ExcavatorCtrls"));
    EXPECT_TRUE(ActiveSelf("/Canvas/Controls/ExcavatorCtrls/DrillRun"));
    auto* key = At("/Canvas/Controls/ExcavatorCtrls/DrillRun")->GetComponent<engine::UiKeyBinding>();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->key, "B");
}

// Every road level scene names its machine and its goal, and has a zone or an unloading bay that
// ends it.
class RoadLevels : public leveltest::LevelWorld, public ::testing::WithParamInterface<int> {};

// Checks the scenes of the levels without playing them through: each needs an instruction, a
// vehicle and at least one thing that can end it.
TEST_P(RoadLevels, PlaceTheirMachineWithAGoalAndAnEnd) {
    Play(Mode::RoadConstruction, GetParam());
    ASSERT_NE(gm().ls.get(), nullptr);
    EXPECT_FALSE(gm().ls->Instruction.empty());
    EXPECT_NE(gm().Player.get(), nullptr);
    bool ends = false;
    // The true argument takes in inactive objects as well, because an end zone can start hidden
    // until the work is done or the road is clear.
    for (auto* zone : gm().ls->gameObject()->GetComponentsInChildren<RoadTaskZone>(true))
        ends |= zone->gameObject()->CompareTag(tags::levelfinish) ||
                zone->gameObject()->CompareTag(tags::LandSlideSide2);
    ends |= gm().ls->gameObject()->GetComponentInChildren<UnloadBay>(true) != nullptr;
    EXPECT_TRUE(ends);
    EXPECT_TRUE(SceneLoaded("RoadConstructionMode"));
}

// The upper end is not included, so this runs levels 1 to 16.
INSTANTIATE_TEST_SUITE_P(Road, RoadLevels, ::testing::Range(1, 17));

}  // namespace
}  // namespace game
