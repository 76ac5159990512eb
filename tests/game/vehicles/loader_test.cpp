// The loader's arm and blade joints, their sliders, the preset pose and the stone counters.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/core/Tags.h"
#include "game/vehicles/loader/BulldozerCntroller.h"
#include "game/vehicles/loader/BulldozerMobileControls.h"
#include "game/vehicles/loader/CatterpillarBladeMove.h"
#include "game/vehicles/loader/CatterpillarBladeRotation.h"
#include "game/vehicles/loader/LoaderCollect.h"
#include "game/vehicles/loader/loaderpickarrows.h"
#include "game/vehicles/loader/loaderstonecounter.h"
#include "support/SceneFixture.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using engine::testing::SceneFixture;

// Arm and blade are separate root objects here, so both start unturned and turning one cannot
// carry the other along. The controls find their sliders by scene path.
constexpr const char* kJoints = R"({"objects": [
  {"name": "Arm", "components": {"CatterpillarBladeMove": {}}},
  {"name": "Blade", "components": {"CatterpillarBladeRotation": {}}},
  {"name": "ArmSlider", "components": {"RectTransform": {}, "Slider": {}}},
  {"name": "BladeSlider", "components": {"RectTransform": {}, "Slider": {}}},
  {"name": "Ctrls", "components": {"BulldozerMobileControls": {"LoaderArmRotate": "/ArmSlider", "LoaderBucketRotate": "/BladeSlider"}}}
]})";

struct JointCase {
    const char* name;
    bool arm;       // the arm steps in the physics step, the blade every frame
    bool negative;  // direction held
    float step;     // rate added per update
    // q.x is the sine of half the turn about x, not an angle: -0.3 is about 35 degrees back, 0.6
    // about 74 degrees forward, 0.04867586 under 6 degrees.
    float limit;    // q.x where the turn stops
};

class JointTable : public ::testing::TestWithParam<JointCase> {};

// The joint's update is called by hand, so the number of updates is exact: one from rest, 5000 to
// run into the limit, one more held there and one after release.
TEST_P(JointTable, RateGrowsPerUpdateUntilTheLimitStopsTheTurn) {
    const JointCase c = GetParam();
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(kJoints));
    auto* arm = scene.Script<CatterpillarBladeMove>("/Arm");
    auto* blade = scene.Script<CatterpillarBladeRotation>("/Blade");
    EXPECT_EQ(CatterpillarBladeMove::StaTic_CPBM.get(), arm);
    EXPECT_EQ(CatterpillarBladeRotation::StaTic_CPBR.get(), blade);
    // The cast gives both branches one common type, and the calls below then reach the right joint
    // through the base class.
    engine::Behaviour* joint = c.arm ? static_cast<engine::Behaviour*>(arm) : blade;
    // References to the joint's own fields let one body serve all four cases. ActiobBool goes with
    // speed for the negative direction, ActiobBool2 with speed2 for the positive one.
    bool& neg = c.arm ? arm->ActiobBool : blade->ActiobBool;
    bool& pos = c.arm ? arm->ActiobBool2 : blade->ActiobBool2;
    float& rate = c.negative ? (c.arm ? arm->speed : blade->speed) : (c.arm ? arm->speed2 : blade->speed2);
    (c.negative ? neg : pos) = true;

    // One update at rest: no turn yet (the rate was 0), the rate is one step.
    if (c.arm)
        joint->FixedUpdate();
    else
        joint->Update();
    // The turn uses the rate from before this update's increase. For ArmDown the rate is 0.2 after
    // the first update while the joint is still at 0.
    EXPECT_FLOAT_EQ(rate, c.step);
    EXPECT_FLOAT_EQ(joint->transform()->localRotation().x, 0);

    for (int i = 0; i < 5000; ++i) {
        if (c.arm)
            joint->FixedUpdate();
        else
            joint->Update();
    }
    // The limit is checked by side only, since the final turn may overshoot it. Landing exactly on
    // the limit counts as stopped for the positive direction but not for the negative one.
    const float qx = joint->transform()->localRotation().x;
    // Past the limit by at most the last turn, never turning on.
    if (c.negative)
        EXPECT_LT(qx, c.limit);
    else
        EXPECT_GE(qx, c.limit);
    // One more update with the direction still held must leave the angle exactly where it was, so
    // the joint has come to rest and is not just moving slowly.
    const float held = qx;
    if (c.arm)
        joint->FixedUpdate();
    else
        joint->Update();
    EXPECT_FLOAT_EQ(joint->transform()->localRotation().x, held);
    // Growth goes on while the limit holds the joint. Gaining 0.2 in each of 5002 updates, ArmDown
    // nears 1000, far above the 200 asked for here.
    EXPECT_GT(rate, 1000 * c.step) << "no cap on the rate";

    (c.negative ? neg : pos) = false;
    // Clearing the flag changes nothing by itself. The next update reads it and puts the rate back
    // to exactly 0, so a new hold starts slowly again.
    if (c.arm)
        joint->FixedUpdate();
    else
        joint->Update();
    EXPECT_EQ(rate, 0) << "release stops at once";
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Loader, JointTable,
                         ::testing::Values(JointCase{"ArmDown", true, true, 0.2f, -0.3f},
                                           JointCase{"ArmUp", true, false, 0.5f, 0.04867586f},
                                           JointCase{"BladeDown", false, true, 1.0f, -0.15f},
                                           JointCase{"BladeUp", false, false, 1.0f, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting a slider is followed by a call to its handler, which reads the value and writes the
// joint's flags. Below 0.5 it sets ActiobBool, above it ActiobBool2, and crossing over clears the
// opposite flag so that both are never held together.
TEST(LoaderSliders, SideOfNeutralPicksTheDirectionAndReleaseRecentres) {
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(kJoints));
    auto* ctrls = scene.Script<BulldozerMobileControls>("/Ctrls");
    auto* arm = scene.Script<CatterpillarBladeMove>("/Arm");
    auto* blade = scene.Script<CatterpillarBladeRotation>("/Blade");
    auto* armSlider = scene.Script<engine::Slider>("/ArmSlider");
    auto* bladeSlider = scene.Script<engine::Slider>("/BladeSlider");
    EXPECT_FLOAT_EQ(armSlider->value, 0.5f);

    armSlider->SetValue(0.2f);
    ctrls->loaderArmRotate();
    EXPECT_TRUE(arm->ActiobBool);
    EXPECT_FALSE(arm->ActiobBool2);
    armSlider->SetValue(0.9f);
    ctrls->loaderArmRotate();
    EXPECT_FALSE(arm->ActiobBool);
    EXPECT_TRUE(arm->ActiobBool2);
    // Letting go must do two things: clear the direction and put the slider back to 0.5, or the
    // lever would show a turn that is no longer asked for.
    ctrls->loaderArmRotateStop();
    EXPECT_FALSE(arm->ActiobBool2);
    EXPECT_FLOAT_EQ(armSlider->value, 0.5f);

    // Exactly neutral picks no direction, and a lever brought back there and let go stops.
    blade->ActiobBool = true;
    // The blade's slider still rests at 0.5. The handler neither sets nor clears a flag there, so
    // a direction already held survives until the stop call.
    ctrls->loaderBladeRotate();
    EXPECT_TRUE(blade->ActiobBool);
    ctrls->loaderBladeRotateStop();
    EXPECT_FALSE(blade->ActiobBool || blade->ActiobBool2);
    // The lever picks a direction at 0.1 and is then moved to 0.5 with no handler call between.
    // Stop has to clear the flags whatever the slider's value is.
    bladeSlider->SetValue(0.1f);
    ctrls->loaderBladeRotate();
    bladeSlider->SetValue(0.5f);
    ctrls->loaderBladeRotateStop();
    EXPECT_FALSE(blade->ActiobBool || blade->ActiobBool2);
}

// The Loader entry sets only its two angles and names no joint or pick area, so the controller has
// to reach them without wiring from the scene. The zone is known by its tag: an untagged trigger
// must leave the pick area off.
TEST(LoaderPreset, DownbucketZoneSnapsThePoseAndWakesThePickArea) {
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [
      {"name": "Arm", "components": {"CatterpillarBladeMove": {}}},
      {"name": "Blade", "components": {"CatterpillarBladeRotation": {}}},
      {"name": "Pick", "components": {"BoxCollider": {"isTrigger": true, "enabled": false}, "loaderpickarrows": {}}},
      {"name": "Loader", "components": {"BulldozerCntroller": {"Armvalue_x": 10, "bucketvalue_x": 20}}},
      {"name": "Zone", "tag": "downbucket", "components": {"BoxCollider": {"isTrigger": true}}},
      {"name": "Other", "components": {"BoxCollider": {"isTrigger": true}}}
    ]})"));
    auto* ctrl = scene.Script<BulldozerCntroller>("/Loader");
    auto* pick = scene.Script<engine::BoxCollider>("/Pick");
    ctrl->OnTriggerEnter(scene.Script<engine::BoxCollider>("/Other"));
    EXPECT_FALSE(pick->enabled());
    ctrl->OnTriggerEnter(scene.Script<engine::BoxCollider>("/Zone"));
    // The preset is in degrees, unlike the q.x limits of the joints. The tolerance allows for the
    // angle being read back from a rotation.
    EXPECT_NEAR(scene.Object("/Arm")->transform()->localEulerAngles().x, 10, 1e-3);
    EXPECT_NEAR(scene.Object("/Blade")->transform()->localEulerAngles().x, 20, 1e-3);
    EXPECT_TRUE(pick->enabled());
}

// Counters in the real loader level, with a counter scene added beside it.
struct LoaderCounters : leveltest::LevelWorld {
    loaderstonecounter* counter = nullptr;
    // Plays the real level first and then loads the counter scene on top of it, so the counter
    // runs against a live level manager. The count and trench numbers are spliced into the scene
    // text, because the counter needs them before its set-up runs.
    void Open(Mode mode, int level, int count, int trench = 0, bool construction = false) {
        Play(mode, level);
        // Set before the counter scene loads so that the counter's set-up already sees
        // construction mode.
        if (construction) gm().constructionMode = 1;
        std::string json =
            R"({"objects": [
          {"name": "Counter", "components": {"BoxCollider": {"isTrigger": true},
             "loaderstonecounter": {"countstones": )" +
            std::to_string(count) + R"(, "trenchCount": )" + std::to_string(trench) +
            R"(, "stonepanelshow": true, "stonetxtshow": "/Text", "stoncountslidr": "/Slider", "StoneFullObj": "/Full", "StoneFullTrench_1": "/Trench1"}}},
          {"name": "Text", "components": {"RectTransform": {}, "Text": {}}},
          {"name": "Slider", "components": {"RectTransform": {}, "Slider": {}}},
          {"name": "Full", "active": false},
          {"name": "Trench1"},
          {"name": "Stones", "children": [{"repeat": {"count": 40, "object": {"name": "S{i}", "tag": "stone", "components": {"BoxCollider": {}}}}}]},
          {"name": "NewStones", "children": [{"repeat": {"count": 40, "object": {"name": "N{i}", "tag": "newstones", "components": {"BoxCollider": {}}}}}]}
        ]})";
        auto r = scenes().LoadFromString(json, "Counters.json", engine::LoadSceneMode::Additive);
        ASSERT_TRUE(r.ok) << r.ErrorText();
        // At 60 frames a second this is about 2.17 seconds, just past the two the set-up takes.
        world.RunFrames(130);  // past the counter's two-second set-up
        counter = At("/Counter")->GetComponent<loaderstonecounter>();
        // Set again after those frames so that the triggers a test sends next find construction
        // mode on.
        if (construction) gm().constructionMode = 1;
    }
    // Turns a zero-based index into the one-based names of the scene: Stone(0) is /Stones/S1 and
    // Stone(11, "NewStones") is /NewStones/N12. Each group holds 40 stones, so i must stay below
    // 40.
    engine::Collider* Stone(int i, const char* group = "Stones") {
        return At(std::string("/") + group + "/" + (group[0] == 'S' ? "S" : "N") + std::to_string(i + 1))
            ->GetComponent<engine::Collider>();
    }
};

TEST_F(LoaderCounters, CompletesOnTheLastStoneOnceAndNeverCountsAStoneTwice) {
    Open(Mode::Loader, 1, 5);
    // Read after Open, so only coins paid by the counter itself enter the comparison at the end.
    const int coins = Int(keys::totalcoins);
    counter->OnTriggerEnter(Stone(0));
    // The tag is the record of what has been counted. The first entry turns it to Untagged, and
    // the same collider coming in again no longer matches.
    counter->OnTriggerEnter(Stone(0));  // retagged: not counted again
    EXPECT_EQ(counter->countstones, 4);
    EXPECT_EQ(Stone(0)->gameObject()->tag(), tags::Untagged);
    // Three more stones take the count from 4 to 1, one short of completion.
    for (int i = 1; i < 4; ++i) counter->OnTriggerEnter(Stone(i));
    EXPECT_FALSE(counter->Oncecomplete);
    counter->OnTriggerEnter(Stone(4));
    EXPECT_TRUE(counter->Oncecomplete);
    EXPECT_TRUE(ActiveSelf("/Full"));
    EXPECT_EQ(At("/Text")->GetComponent<engine::Text>()->text, "0");
    // This stone still carries its tag, so the retagging cannot hold it back; the finished counter
    // has to. A second completion would show as 400 coins instead of 200.
    counter->OnTriggerEnter(Stone(5));  // below zero: no second completion, text stays
    EXPECT_EQ(At("/Text")->GetComponent<engine::Text>()->text, "0");
    EXPECT_EQ(Int(keys::totalcoins), coins + 200);
}

TEST_F(LoaderCounters, SteeringLoaderCountsItsStonesToo) {
    Open(Mode::SteerLoader, 1, 2);
    counter->OnTriggerEnter(Stone(0));
    counter->OnTriggerEnter(Stone(1));
    EXPECT_TRUE(counter->Oncecomplete);
}

TEST_F(LoaderCounters, LevelSevenIsFinishedByItsStonesThenGoesOnToLevelEight) {
    Open(Mode::Loader, 1, 2);
    // The scene stays that of level 1. Only the selected number changes, which is enough for the
    // counter and the level's progress keys to follow level 7.
    gm().levelselected = 7;
    const int coins = Int(keys::totalcoins);
    // Whatever drives in before the work is done leads nowhere.
    counter->OnTriggerEnter(At("/Full")->AddComponent<engine::BoxCollider>());
    counter->OnTriggerEnter(Stone(0));
    // These 216 frames equal the 90 and 126 waited after completion below. Had the half-done work
    // started the move to the next level, it would show by now.
    world.RunFrames(static_cast<int>(3.6 * 60));
    EXPECT_EQ(Int(keys::loaderlevelstart), 1);
    EXPECT_EQ(counter->countstones, 1);
    counter->OnTriggerEnter(Stone(1));
    EXPECT_TRUE(counter->Oncecomplete);
    // The coins are paid at once, the panel and the played-levels key follow within 1.5 seconds,
    // and the start key moves to 8 within another 2.1.
    EXPECT_EQ(Int(keys::totalcoins), coins + 200);
    world.RunFrames(static_cast<int>(1.5 * 60));
    EXPECT_TRUE(gm().Completepanel->activeSelf());
    EXPECT_EQ(Int(keys::loaderlevelsplayed), 7);
    world.RunFrames(static_cast<int>(2.1 * 60));
    EXPECT_EQ(Int(keys::loaderlevelstart), 8);
}

// In the second trench completion does not wait for zero. From 30, eleven stones leave 19, still
// inside the band, and the twelfth ends the job.
TEST_F(LoaderCounters, SecondTrenchCountsInsideItsBandThenCompletes) {
    Open(Mode::Loader, 1, 30, 1, true);
    for (int i = 0; i < 11; ++i) counter->OnTriggerEnter(Stone(i, "NewStones"));
    EXPECT_EQ(counter->countstones, 19);
    EXPECT_FALSE(counter->Oncecomplete);
    counter->OnTriggerEnter(Stone(11, "NewStones"));
    EXPECT_TRUE(counter->Oncecomplete);
    EXPECT_EQ(Int(keys::ConstructionLoader), 2);
}

TEST_F(LoaderCounters, FirstTrenchReportsFullAtThirtyTwoAndIgnoresMore) {
    Open(Mode::Loader, 1, 35, 0, true);
    // The scene shows Trench1 at load, so finding it hidden means the counter's set-up has run.
    EXPECT_FALSE(ActiveSelf("/Trench1"));  // hidden two seconds after start
    // Three stones take the count from 35 to 32, which fills the first trench and stores progress
    // 1. The fourth must not lower the count further.
    for (int i = 0; i < 3; ++i) counter->OnTriggerEnter(Stone(i, "NewStones"));
    EXPECT_TRUE(counter->firsttrench);
    EXPECT_TRUE(ActiveSelf("/Trench1"));
    EXPECT_EQ(Int(keys::ConstructionLoader), 1);
    counter->OnTriggerEnter(Stone(3, "NewStones"));
    EXPECT_EQ(counter->countstones, 32);
}

// Road level 5: a drilled piece the loader meets shows its cleared marking; nothing else changes.
struct CollectCase {
    int level;
    const char* tag;
    bool cleared;
};
class LoaderCollectTable : public leveltest::LevelWorld, public ::testing::WithParamInterface<CollectCase> {};

// The piece starts as drilled: Marking on, Drilled shown, Marking2 off. Clearing flips all three,
// and a piece that does not qualify must keep all three as they were.
TEST_P(LoaderCollectTable, OnlyADrilledPieceInLevelFiveIsCleared) {
    const CollectCase c = GetParam();
    Play(Mode::RoadConstruction, c.level);
    auto r = scenes().LoadFromString(R"({"objects": [
      {"name": "Collector", "components": {"BoxCollider": {"isTrigger": true}, "LoaderCollect": {}}},
      {"name": "Piece", "tag": ")" + std::string(c.tag) +
                                         R"(", "components": {"BoxCollider": {"isTrigger": true}},
       "children": [{"name": "Marking", "components": {"SpriteRenderer": {}}},
                    {"name": "Drilled"},
                    {"name": "Marking2", "components": {"SpriteRenderer": {"enabled": false}}}]}
    ]})",
                                     "Collect.json", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(r.ok) << r.ErrorText();
    // Gives the collector its start before its link to the level manager is checked; the scene
    // text does not set that link.
    world.RunFrames(2);
    auto* collect = At("/Collector")->GetComponent<LoaderCollect>();
    ASSERT_NE(collect->GMScript.get(), nullptr);
    collect->OnTriggerEnter(At("/Piece")->GetComponent<engine::Collider>());
    EXPECT_EQ(At("/Piece/Marking")->GetComponent<engine::SpriteRenderer>()->enabled(), !c.cleared);
    EXPECT_EQ(ActiveSelf("/Piece/Drilled"), !c.cleared);
    EXPECT_EQ(At("/Piece/Marking2")->GetComponent<engine::SpriteRenderer>()->enabled(), c.cleared);
}

// The second and third rows each change one thing from the first, the level or the tag, so each
// condition is shown to matter.
INSTANTIATE_TEST_SUITE_P(Loader, LoaderCollectTable,
                         ::testing::Values(CollectCase{5, "RoadDrill", true},
                                           CollectCase{4, "RoadDrill", false},
                                           CollectCase{5, "RoadPaver", false}));

}  // namespace
}  // namespace game

namespace game {
namespace {

// The loader on open ground with one loose stone lying just in front of its lowered bucket.
constexpr const char* kScoopSite = R"({"objects": [
  {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": {"BoxCollider": {"size": [60, 1, 60]}}},
  {"template": "loader", "name": "Loader", "transform": {"position": [0, 0.6, 0]}},
  {"template": "LooseStone", "name": "Stone", "transform": {"position": [0, 0.3, 3.45]}}
]})";

// Holds one direction of a joint until its q.x passes `until`.
void Hold(SceneFixture& scene, bool& direction, const engine::Transform& joint, float until) {
    // The direction of travel is fixed once, before the joint moves. The callers pass values just
    // inside the joint limits, such as -0.14 against -0.15, so the wait ends before the limit
    // stops the turn.
    const bool down = until < joint.localRotation().x;
    direction = true;
    // At most 600 frames, or ten seconds, so a joint that is blocked ends the wait instead of
    // hanging the test.
    for (int i = 0; i < 600 && (down ? joint.localRotation().x > until : joint.localRotation().x < until);
         ++i)
        scene.Frames(1);
    direction = false;
}

TEST(LoaderBucket, AScoopedStoneRidesTheRaisedBucketAndFallsOutTipped) {
    SceneFixture scene;
    ASSERT_TRUE(scene.Load(kScoopSite));
    // Lets the loader drop onto its wheels and the stone settle. The height check below then makes
    // sure a later height of 1.8 comes from the lift.
    scene.Frames(60);
    auto* arm = scene.Script<CatterpillarBladeMove>("/Loader/Model/Body/Body/Arm");
    auto* bucket = scene.Script<CatterpillarBladeRotation>("/Loader/Model/Body/Body/Arm/Blade");
    engine::Transform* stone = scene.Object("/Stone")->transform();
    ASSERT_LT(stone->position().y, 0.4f);
    // Curl the bucket back under the stone, then raise the arm.
    Hold(scene, bucket->ActiobBool, *bucket->transform(), -0.14f);
    // The negative turn is the one that lifts the bucket, although the joint table calls it
    // ArmDown. The blade is a child of the arm and rises with it.
    Hold(scene, arm->ActiobBool, *arm->transform(), -0.29f);
    scene.Frames(60);
    EXPECT_GT(stone->position().y, 1.8f) << "the stone stays in the raised bucket";
    // Being high is not enough: the stone must also be close to the bucket, which rules out one
    // that was flung up.
    EXPECT_LT((stone->position() - bucket->transform()->position()).magnitude(), 1.5f);
    // Tipped forward, it slides out and drops to the ground ahead.
    Hold(scene, bucket->ActiobBool2, *bucket->transform(), 0.59f);
    scene.Frames(150);
    EXPECT_LT(stone->position().y, 0.5f);
    EXPECT_GT(stone->position().z, 3.0f);
}

// A truck's bed stands above the ground: a stone tipped into it lies inside the counting volume,
// one shoved along the ground against the truck stays below it.
TEST(TruckBay, OnlyAStoneInTheBedLiesInTheCountingVolume) {
    SceneFixture scene;
    ASSERT_TRUE(scene.Load(R"({"objects": [
      {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": {"BoxCollider": {"size": [60, 1, 60]}}},
      {"template": "TruckBay", "name": "Truck", "transform": {"position": [0, 0, 10]}},
      {"template": "LooseStone", "name": "Tipped", "transform": {"position": [0, 2.3, 9.8]}},
      {"template": "LooseStone", "name": "Pushed", "transform": {"position": [1, 0.3, 6.5]}}
    ]})"));
    // Only this stone is driven. The other drops from y 2.3 into the bed by itself.
    auto* pushed = scene.Object("/Pushed")->GetComponent<engine::Rigidbody>();
    for (int i = 0; i < 90; ++i) {
        // The forward speed is renewed every frame against friction, while the vertical speed is
        // kept so that gravity still acts. Unblocked, 90 frames at 3 would carry it from z 6.5 to
        // 11, well into the truck.
        pushed->SetVelocity({0, pushed->velocity().y, 3});
        scene.Frames(1);
    }
    scene.Frames(120);
    auto* volume = scene.Object("/Truck")->GetComponent<engine::BoxCollider>();
    // The volume is given in the truck's own space. The truck stands unturned at height 0, so
    // these heights are also world heights.
    const float bottom = volume->center().y - volume->size().y / 2,
                top = volume->center().y + volume->size().y / 2;
    EXPECT_GE(bottom, 0.9f) << "the bed stands at truck height";
    const auto inside = [&](const char* path) {
        // Takes off the truck's position, so the stone dropped at z 9.8 starts at -0.2. The tests
        // on x and z take the volume as centred on the truck.
        const engine::Vector3 p = scene.Object(path)->transform()->position() - engine::Vector3{0, 0, 10};
        return p.y > bottom && p.y < top && std::fabs(p.x) < volume->size().x / 2 &&
               std::fabs(p.z) < volume->size().z / 2;
    };
    EXPECT_TRUE(inside("/Tipped"));
    EXPECT_FALSE(inside("/Pushed"));
    // Without this, a stone that never got near the truck would also count as outside the volume.
    EXPECT_GT(scene.Object("/Pushed")->transform()->position().z, 7.5f) << "it reached the truck";
}

}  // namespace
}  // namespace game
