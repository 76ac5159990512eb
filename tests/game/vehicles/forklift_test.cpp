// The fork mechanism on its joystick, and the pallet sequence with its counters.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/vehicles/forklift/LifterController.h"
#include "game/vehicles/forklift/Palletload.h"
#include "game/vehicles/forklift/openShutter.h"
#include "support/SceneFixture.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using engine::testing::SceneFixture;

// The arms start at 0.3 either side, between the contract limit of 0.2 and the expand limit of
// 0.4, so there is room to move both ways. The carriage starts at height 2 to leave room for
// lowering; minDownLimit is not set here and comes from the component.
constexpr const char* kLift = R"({"objects": [
  {"name": "Lift", "components": {"LifterController": {"fork_": "/Lift/Carriage", "forkLeftArm": "/Lift/Carriage/L",
     "forkRightArm": "/Lift/Carriage/R", "maxExpandLimit": 0.4, "minContractLimit": 0.2, "upDownRate": 1}},
   "children": [{"name": "Carriage", "transform": {"position": [0, 2, 0]},
                 "children": [{"name": "L", "transform": {"position": [-0.3, 0, 0]}}, {"name": "R", "transform": {"position": [0.3, 0, 0]}}]}]},
  {"name": "Truck", "tag": "truckloadingBody", "components": {"BoxCollider": {"isTrigger": true}}}
]})";

// A stick position and the four command flags it should leave set. The name becomes the suffix of
// the generated test, so it must be unique and made of characters valid in an identifier.
struct StickCase {
    const char* name;
    float x, y;
    bool up, down, spread, close;
};

class ForkStick : public ::testing::TestWithParam<StickCase> {};

TEST_P(ForkStick, OneCommandPerPositionAndNoneOnTheDiagonal) {
    const StickCase c = GetParam();
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(kLift));
    auto* lift = scene.Script<LifterController>("/Lift");
    lift->InwardBool = true;  // stale command: every row replaces it
    engine::Input::SetVirtualAxis("HorizontalFork", c.x);
    engine::Input::SetVirtualAxis("VerticalFork", c.y);
    // Update is called directly and only turns the axes into commands; the carriage and arms are
    // moved by FixedUpdate, which this test leaves out.
    lift->Update();
    EXPECT_EQ(lift->upButtonClicked, c.up);
    EXPECT_EQ(lift->downButtonClicked, c.down);
    EXPECT_EQ(lift->ExpandBool, c.spread);
    EXPECT_EQ(lift->InwardBool, c.close);
    // The sound flag follows the commands: on when one is set, off on the diagonal and at the
    // centre.
    EXPECT_EQ(lift->forksoundRunning, c.up || c.down || c.spread || c.close);
}

// Negative x spreads and positive x closes. The Up and Close rows lean 0.4 on the other axis, so a
// slight lean must not cancel the stronger direction, while equal values of 0.7 give no command.
INSTANTIATE_TEST_SUITE_P(Forklift, ForkStick,
                         ::testing::Values(StickCase{"Down", 0, -0.5f, false, true, false, false},
                                           StickCase{"Up", 0.4f, 1, true, false, false, false},
                                           StickCase{"Spread", -0.5f, 0, false, false, true, false},
                                           StickCase{"Close", 1, -0.4f, false, false, false, true},
                                           StickCase{"Diagonal", 0.7f, 0.7f, false, false, false, false},
                                           StickCase{"Centre", 0, 0, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ForkMotion, LoweringStopsAtTheLimitAndAHeldStickResetsIt) {
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(kLift));
    auto* lift = scene.Script<LifterController>("/Lift");
    auto* carriage = scene.Object("/Lift/Carriage")->transform();
    engine::Input::SetVirtualAxis("VerticalFork", -1);
    // The bound keeps a fork that fails to descend from hanging the test. The loop leaves as soon
    // as the limit is reached, before another fixed step can react to it.
    for (int i = 0; i < 200; ++i) {
        lift->Update();
        lift->FixedUpdate();
        if (carriage->localPosition().y <= lift->minDownLimit) break;
    }
    EXPECT_LE(carriage->localPosition().y, lift->minDownLimit);
    // The step that crosses the limit still had its command set. This extra one finds the carriage
    // at the limit and clears both the command and the sound.
    lift->FixedUpdate();
    EXPECT_FALSE(lift->downButtonClicked);
    EXPECT_FALSE(lift->forksoundRunning);
    // The stick is still held down, so reading it again sets the command anew; the limit does not
    // latch.
    lift->Update();
    EXPECT_TRUE(lift->downButtonClicked);
    EXPECT_TRUE(lift->forksoundRunning);
}

TEST(ForkMotion, SpreadingCountsStepsAndSetsTheCounterAtTheLimit) {
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(kLift));
    auto* lift = scene.Script<LifterController>("/Lift");
    // A step of 0.05 makes the numbers easy to follow: the arms go from 0.3 to 0.35 in mirrored
    // directions, and the counter goes from 0 to 1.
    lift->expandCounterAdd = lift->inwardCounterAdd = 0.05f;
    lift->ExpandBool = true;
    lift->FixedUpdate();
    EXPECT_EQ(lift->counter, 1);
    EXPECT_NEAR(scene.Object("/Lift/Carriage/R")->transform()->localPosition().x, 0.35f, 1e-5);
    EXPECT_NEAR(scene.Object("/Lift/Carriage/L")->transform()->localPosition().x, -0.35f, 1e-5);
    // The lifter clears ExpandBool itself at the limit. From then on the counter holds the
    // configured expandCounter instead of the number of steps made.
    for (int i = 0; i < 10 && lift->ExpandBool; ++i) lift->FixedUpdate();
    EXPECT_EQ(lift->counter, lift->expandCounter);
    lift->InwardBool = true;
    // Closing from about 0.4 to 0.2 takes around four steps of 0.05, well within the bound, and
    // ends with the counter at the negative configured value.
    for (int i = 0; i < 20 && lift->InwardBool; ++i) lift->FixedUpdate();
    EXPECT_EQ(lift->counter, -lift->inwardCounter);
}

TEST(ForkMotion, TheForkliftsFullSpreadTakesAFewSeconds) {
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [{"template": "forklift", "name": "F"}]})"));
    auto* lift = scene.Script<LifterController>("/F");
    ASSERT_NE(lift, nullptr);
    engine::Transform* right = lift->forkRightArm.get();
    engine::Vector3 p = right->localPosition();
    // Starting the right arm at the contract limit makes the loop measure the whole range,
    // whatever pose the template has. Its own step size and limits are used, so changing them in
    // the template can fail this test.
    p.x = lift->minContractLimit;
    right->SetLocalPosition(p);
    int steps = 0;
    lift->ExpandBool = true;
    for (; lift->ExpandBool && steps < 10000; ++steps) lift->FixedUpdate();
    const float seconds = steps * engine::Time::fixedDeltaTime();
    EXPECT_GT(seconds, 1.0f);
    EXPECT_LT(seconds, 5.0f);
    // The arm may pass its limit by no more than the step that reached it.
    EXPECT_LE(right->localPosition().x, lift->maxExpandLimit + lift->expandCounterAdd);
}

TEST(ForkMotion, TruckBodyBlocksLoweringButLiftingFreesTheForks) {
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(kLift));
    auto* lift = scene.Script<LifterController>("/Lift");
    // The trigger event is handed over directly, so the result does not depend on where the
    // physics places the truck.
    lift->OnTriggerEnter(scene.Script<engine::BoxCollider>("/Truck"));
    EXPECT_FALSE(lift->forkCanMove);
    const float y0 = scene.Object("/Lift/Carriage")->transform()->localPosition().y;
    lift->downButtonClicked = true;
    lift->FixedUpdate();
    // A blocked lowering command is dropped, not kept waiting, and the carriage stays at its
    // height.
    EXPECT_FALSE(lift->downButtonClicked);
    EXPECT_FLOAT_EQ(scene.Object("/Lift/Carriage")->transform()->localPosition().y, y0);
    engine::Input::SetVirtualAxis("VerticalFork", 1);
    lift->Update();
    // Update frees the forks as soon as it reads the upward stick, so the next fixed step can
    // already raise the carriage.
    EXPECT_TRUE(lift->forkCanMove);
    lift->FixedUpdate();
    EXPECT_GT(scene.Object("/Lift/Carriage")->transform()->localPosition().y, y0);
}

TEST(Shutter, OpensOnceOverItsSteps) {
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [
      {"name": "Shutter", "components": {"BoxCollider": {"isTrigger": true}, "openShutter": {"door": "/Door", "minHeight": 0.05, "steps": 5}}},
      {"name": "Door", "transform": {"scale": [1, 1, 1]}},
      {"name": "Car", "tag": "Player", "components": {"BoxCollider": {}}}
    ]})"));
    auto* shutter = scene.Script<openShutter>("/Shutter");
    auto* car = scene.Script<engine::BoxCollider>("/Car");
    shutter->OnTriggerEnter(car);
    // The second entry comes before any frame has run, while the first opening is still pending,
    // and must not disturb it. Opening shrinks the door's z scale from 1 to 0.05; ten frames leave
    // room for the five steps, after which the shutter object is gone.
    shutter->OnTriggerEnter(car);
    scene.Frames(10);
    EXPECT_NEAR(scene.Object("/Door")->transform()->localScale().z, 0.05f, 1e-4);
    EXPECT_EQ(scene.world.FindByPath("/Shutter"), nullptr);
}

// Pallets in the real forklift level: three destinations, four pallets and pick arrows.
struct PalletSequence : leveltest::LevelWorld {
    // Null until Open has run; the tests read the counters through it, so Open has to come first.
    levelData* level = nullptr;
    void Open(int levelNumber = 1) {
        Play(Mode::Forklift, levelNumber);
        // The numbering starts at 1. Pallets stand at x -10 to -19 and destinations at 10 to 20,
        // apart from one another, so the tests deliver the trigger events themselves. Destinations
        // and arrows start inactive, which makes it visible when the sequence shows them.
        auto r = scenes().LoadFromString(R"({"objects": [
          {"name": "FT", "transform": {"position": [0, 0, -20]}, "tag": "ForkTrigger", "components": {"BoxCollider": {"isTrigger": true}, "forkloader": {"forktrigr": "/FT"}}},
          {"name": "Ground", "transform": {"position": [0, -50, 0]}, "components": {"BoxCollider": {}}},
          {"repeat": {"count": 4, "layout": {"start": [-10, 0, 0], "step": [-3, 0, 0]}, "object": {"name": "P{i}", "components": {"BoxCollider": {}},
             "children": [{"name": "Trig", "components": {"BoxCollider": {"isTrigger": true}, "Palletload": {"Pallet": "/P{i}"}}}]}}},
          {"repeat": {"count": 3, "layout": {"start": [10, 0, 0], "step": [5, 0, 0]}, "object": {"name": "D{i}", "tag": "liftpallet", "active": false, "components": {"BoxCollider": {"isTrigger": true}}}}},
          {"repeat": {"count": 4, "object": {"name": "Pick{i}", "active": false}}},
          {"repeat": {"count": 3, "object": {"name": "Drop{i}", "active": false}}}
        ]})",
                                         "Pallets.json", engine::LoadSceneMode::Additive);
        ASSERT_TRUE(r.ok) << r.ErrorText();
        level = gm().ls.get();
        ASSERT_NE(level, nullptr);
        // List slot 0 holds object 1, so after n drops slot n is the next to show. That is why
        // there are four pallets and pick arrows for three destinations: the third drop still
        // shows slot 3.
        level->palletdestination = {At("/D1"), At("/D2"), At("/D3")};
        level->Pallets = {At("/P1"), At("/P2"), At("/P3"), At("/P4")};
        level->pickparrw = {At("/Pick1"), At("/Pick2"), At("/Pick3"), At("/Pick4")};
        level->droparrw = {At("/Drop1"), At("/Drop2"), At("/Drop3")};
        world.RunFrames(70);  // past the pallets' one-second look-up
    }
    // The level's own forklift carries the lifter.
    engine::Transform* Carriage() { return engine::FindObjectOfType<LifterController>()->fork_.get(); }
    engine::Rigidbody* Body() {
        return engine::FindObjectOfType<LifterController>()->GetComponent<engine::Rigidbody>();
    }
    Palletload* Trig(int i) {
        engine::GameObject* go = At("/P" + std::to_string(i) + "/Trig");
        // A fatal assertion is allowed only in functions returning void, so this helper records
        // the failure and returns null.
        EXPECT_NE(go, nullptr) << i;
        return go ? go->GetComponent<Palletload>() : nullptr;
    }
    engine::Collider* C(std::string_view path) {
        engine::GameObject* go = At(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<engine::Collider>() : nullptr;
    }
    // Picks pallet i up, then sets it down on destination i. Pick-up hides the fork trigger, so it
    // is switched on first and the helper does not rely on an earlier drop having done so.
    void Deliver(int i) {
        At("/FT")->SetActive(true);
        Palletload* p = Trig(i);
        p->OnTriggerEnter(C("/FT"));
        p->OnTriggerEnter(C("/D" + std::to_string(i)));
    }
};

TEST_F(PalletSequence, PickUpCarriesThePalletAndShowsItsDestination) {
    Open();
    Palletload* p = Trig(1);
    // These are fetched before the pick-up because it moves the pallet under the carriage, after
    // which the path /P1 no longer leads to it.
    engine::GameObject* pallet = At("/P1");
    auto* palletCollider = C("/P1");
    engine::GameObject* trig = At("/P1/Trig");
    // Three matches the destinations, not the four pallets.
    EXPECT_EQ(p->totalpallets, 3);
    p->OnTriggerEnter(C("/FT"));
    EXPECT_EQ(pallet->transform()->parent(), Carriage());
    EXPECT_FALSE(palletCollider->enabled());
    EXPECT_FALSE(ActiveSelf("/FT"));
    EXPECT_TRUE(Body()->isKinematic());
    // The two counters move at different moments: destinationcounter at the pick-up, palletcounter
    // at the drop.
    EXPECT_EQ(level->destinationcounter, 1);
    EXPECT_TRUE(ActiveSelf("/D1"));
    EXPECT_TRUE(ActiveSelf("/Drop1"));
    EXPECT_EQ(level->palletcounter, 0);

    // Lifting clear of the ground lets the forklift drive off with it, at the forklift tutorial's
    // next once-a-second check.
    Carriage()->SetLocalPosition(Carriage()->localPosition() + engine::Vector3{0, 0.2f, 0});
    world.RunFrames(61);
    EXPECT_FALSE(Body()->isKinematic());

    // Set down anywhere but the destination: not delivered.
    p->OnTriggerEnter(C("/Ground"));
    EXPECT_EQ(level->palletcounter, 0);
    EXPECT_TRUE(trig->activeSelf());

    p->OnTriggerEnter(C("/D1"));
    EXPECT_EQ(level->palletcounter, 1);
    EXPECT_FALSE(ActiveSelf("/D1"));
    EXPECT_FALSE(ActiveSelf("/Drop1"));
    EXPECT_TRUE(ActiveSelf("/Pick2"));
    EXPECT_TRUE(ActiveSelf("/FT"));
    EXPECT_TRUE(palletCollider->enabled());
    EXPECT_FALSE(trig->activeSelf());
    EXPECT_EQ(pallet->transform()->parent(), level->transform());
}

TEST_F(PalletSequence, TheThirdDropCompletesOnceAndShowsTheEntryAfterTheLast) {
    Open();
    // The reward is measured against the stored balance, so coins already there do not matter.
    const int coins = Int(keys::totalcoins);
    Palletload* fourth = Trig(4);
    Deliver(1);
    Deliver(2);
    EXPECT_EQ(Int(keys::totalcoins), coins);
    Deliver(3);
    EXPECT_EQ(level->palletcounter, 3);
    EXPECT_EQ(level->destinationcounter, 3);
    EXPECT_TRUE(ActiveSelf("/P4"));
    EXPECT_TRUE(ActiveSelf("/Pick4"));
    EXPECT_EQ(Int(keys::totalcoins), coins + 200);
    // Nothing more to deliver: a further pallet set down on a destination completes nothing.
    At("/D1")->SetActive(true);
    fourth->OnTriggerEnter(C("/FT"));
    fourth->OnTriggerEnter(C("/D1"));
    EXPECT_EQ(level->palletcounter, 3);
    EXPECT_EQ(Int(keys::totalcoins), coins + 200);
}

TEST_F(PalletSequence, LevelFiveJobCameraGoesFiveSecondsAfterTheDropThoughThePalletIsGone) {
    Open();
    // Changed after opening level 1, so that level's objects are kept while the drop takes the
    // level five branch.
    gm().levelselected = 5;
    auto* jobCam = At("/Ground");  // any live object stands in for the camera
    gm().mode3lvl4Job2_cam = jobCam;
    engine::GameObject* trig = At("/P1/Trig");
    Deliver(1);
    EXPECT_TRUE(jobCam->activeSelf());
    EXPECT_FALSE(trig->activeSelf());
    // 240 frames are four seconds and the next 80 bring the total to about 5.3, either side of the
    // five-second mark. The pallet's trigger object is inactive from the drop on, so the countdown
    // must not depend on it staying active.
    world.RunFrames(4 * 60);
    EXPECT_TRUE(jobCam->activeSelf());
    world.RunFrames(80);
    EXPECT_FALSE(jobCam->activeSelf());
}

}  // namespace
}  // namespace game
