// The button excavator's guided level on a small zone: levers locked and unlocked step by step,
// the joint marks that move the lesson on, out-of-turn levers ending the guidance, the drop test,
// the house-construction variant, the skip button and the zone firing once.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/core/Tags.h"
#include "game/tutorials/Excvtrtutorial.h"
#include "tests/support/SceneFixture.h"

namespace game {
namespace {

using namespace engine;
using engine::testing::SceneFixture;

// Four levers, the hints, three joints and a pick-up zone; no level manager.
constexpr const char* kZone = R"({"objects": [
  {"name": "Canvas", "components": {"RectTransform": {}, "Canvas": {}}, "children": [
    {"name": "Arm", "components": {"RectTransform": {}, "Slider": {"value": 0.5}}},
    {"name": "Boom", "components": {"RectTransform": {}, "Slider": {"value": 0.5}}},
    {"name": "Bucket", "components": {"RectTransform": {}, "Slider": {"value": 0.5}}},
    {"name": "Body", "components": {"RectTransform": {}, "Slider": {"value": 0.5}}},
    {"name": "armrotatup", "active": false}, {"name": "armrotatdown", "active": false},
    {"name": "boomdown", "active": false}, {"name": "boomup", "active": false},
    {"name": "bucketdown", "active": false}, {"name": "bucketup", "active": false},
    {"name": "LeftRight", "active": false}, {"name": "CamPanel", "active": false},
    {"name": "Drive"}]},
  {"name": "BoomJoint", "components": {"ExcuvatorSandPart1Move": {}}},
  {"name": "ArmJoint", "components": {"ExcuvatorPartMove2": {}}},
  {"name": "BucketJoint", "components": {"ExcuvatorSandPart3": {}}},
  {"name": "Zone", "components": {
     "BoxCollider": {"isTrigger": true, "size": [4, 3, 2], "center": [0, 1.5, 0]},
     "Excvtrtutorial": {"armrotate": "/Canvas/Arm", "boom": "/Canvas/Boom", "bucket": "/Canvas/Bucket",
       "Bodyrotate": "/Canvas/Body", "armrotatup": "/Canvas/armrotatup", "armrotatdown": "/Canvas/armrotatdown",
       "boomdown": "/Canvas/boomdown", "boomup": "/Canvas/boomup", "bucketdown": "/Canvas/bucketdown",
       "bucketup": "/Canvas/bucketup", "LeftRight": "/Canvas/LeftRight", "cam360anglepanel": "/Canvas/CamPanel",
       "vdxcontrols": "/Canvas/Drive", "Racepointer": "./Pointer", "dummypos": "./DummyPos",
       "Level4tutrpick": true}},
   "children": [{"name": "Pointer", "active": false}, {"name": "DummyPos"}]}
]})";

// Fixture for the lesson tests. It loads the small zone, waits until the joints are found, then
// takes over the timing of the checks. Tests turn joints with Pose or set lever values, run a
// check, and read the outcome from jobcountr, the hints and the levers' interactable flags.
struct AutoTutorial : ::testing::Test {
    SceneFixture s;
    Excvtrtutorial* tut = nullptr;

    // Order matters here. The world is made current before anything loads, the component is looked
    // up after the load, and the repeat is cancelled last. Were it left running, a timed check
    // could pass a step between two lines of a test and the counts below would no longer match the
    // number of Check calls.
    void SetUp() override {
        s.world.MakeCurrent();
        ASSERT_TRUE(s.LoadAndStart(kZone));
        tut = s.Script<Excvtrtutorial>("/Zone");
        ASSERT_NE(tut, nullptr);
        s.Frames(61);  // the joints are found a second after start
        ASSERT_TRUE(tut->EXC_Sand_Part1 && tut->EXC_Sand_Part2 && tut->EXC_Sand_Part3);
        // The checks run when the test says.
        tut->CancelInvoke(&Excvtrtutorial::checkrepaet);
    }
    // The result is used without a null test by Unlocked and by the tests, so the name must be one
    // of the four sliders under Canvas in kZone.
    Slider* Lever(std::string_view name) {
        return s.Script<Slider>(std::string("/Canvas/") + std::string(name));
    }
    bool Unlocked(std::string_view name) { return Lever(name)->interactable; }
    bool Shown(std::string_view hint) {
        return s.Object(std::string("/Canvas/") + std::string(hint))->activeSelf();
    }
    // Replaces the whole local rotation, so degrees is an absolute angle and not a turn added to
    // the last one. A second Pose of the same joint simply overwrites the first.
    void Pose(std::string_view joint, float degrees) {
        s.Object(std::string("/") + std::string(joint))
            ->transform()
            ->SetLocalRotation(Quaternion::Euler({degrees, 0, 0}));
    }
    /// One check, then the frames its sequences need to act.
    void Check() {
        tut->checkrepaet();
        s.Frames(2);
    }
    // Opens the lesson by a direct call, with no body placed in the trigger. The path through the
    // collider is exercised separately in AutoTutorialZone.
    void Arrive() { tut->set360camangle(); }
    /// Arm, boom and bucket marks reached in turn: the bucket-done sequence has started.
    void ToBucketDone() {
        // One check passes one step, which is why arm and boom are posed together but need two
        // checks: the first takes the counter from 0 to 1 on the arm, the second from 1 to 2 on
        // the boom. The bucket is curled after that, and the third check starts the closing
        // sequence.
        Arrive();
        Pose("ArmJoint", -2);
        Pose("BoomJoint", 0);
        Check();
        Check();
        Pose("BucketJoint", 5);
        Check();
    }
    /// Plays game time with the checks as the zone runs them, every second.
    void Seconds(float t) {
        // The cast drops fractions, so pass whole seconds: 2.5 would play 2. The check comes
        // before its 60 frames, so Seconds(3) checks at 0, 1 and 2 seconds and plays 180 frames.
        for (int i = 0; i < static_cast<int>(t); ++i) {
            tut->checkrepaet();
            s.Frames(60);
        }
    }
};

// The scene text leaves the pointer inactive and says nothing about locked levers, so both results
// must come from the component's own start.
TEST_F(AutoTutorial, StartLocksEveryLeverAndShowsThePointer) {
    for (const char* lever : {"Arm", "Boom", "Bucket", "Body"}) EXPECT_FALSE(Unlocked(lever)) << lever;
    EXPECT_TRUE(s.Object("/Zone/Pointer")->activeSelf());
    EXPECT_EQ(tut->jobcountr, 0);
}

TEST_F(AutoTutorial, EachJointMarkUnlocksTheNextLeverOnly) {
    Arrive();
    EXPECT_TRUE(Shown("armrotatup"));
    EXPECT_TRUE(Unlocked("Arm"));
    // The boom raised past its mark: the arm step does not pass on its own boom test.
    Pose("BoomJoint", -25);
    // An arm at 0 degrees does not pass while -2 does. The boom is already raised at this point,
    // so a step that looked at the wrong joint would show up as a counter of 1 here.
    Pose("ArmJoint", 0);
    Check();
    EXPECT_EQ(tut->jobcountr, 0) << "the arm has not reached out";
    Pose("ArmJoint", -2);
    Check();
    EXPECT_EQ(tut->jobcountr, 1);
    EXPECT_FALSE(Shown("armrotatup"));
    EXPECT_TRUE(Shown("boomdown"));
    EXPECT_FALSE(Unlocked("Arm"));
    EXPECT_TRUE(Unlocked("Boom"));
    // The boom still stands at -25 from the start of the test, so this check must leave the
    // counter alone. At -10 the next one passes, which puts the boom's mark between those two
    // angles.
    Check();
    EXPECT_EQ(tut->jobcountr, 1) << "the boom is still above its mark";
    Pose("BoomJoint", -10);
    Check();
    EXPECT_EQ(tut->jobcountr, 2);
    EXPECT_TRUE(Shown("bucketdown"));
    EXPECT_FALSE(Shown("boomdown"));
    EXPECT_FALSE(Unlocked("Boom"));
    EXPECT_TRUE(Unlocked("Bucket"));
    // The curl swaps the bucket hint for the swing hint and hands over from the bucket lever to
    // the body lever. The counter's move to 3 belongs to the sequence that starts here and is
    // checked in the next test.
    Pose("BucketJoint", 5);
    Check();
    EXPECT_FALSE(Shown("bucketdown"));
    EXPECT_TRUE(Shown("LeftRight"));
    EXPECT_FALSE(Unlocked("Bucket"));
    EXPECT_TRUE(Unlocked("Body"));
}

// The bucket joint stays curled while Seconds goes on checking, so further runs of the sequence
// can start before the first has ended. With 15 seconds played in total, a run begun as late as
// second 7 would still be over by second 14, and the state read at the end is the settled one.
TEST_F(AutoTutorial, TheBucketDoneRunsOverlapAndEndOnTheDropStep) {
    ToBucketDone();
    Seconds(3);
    EXPECT_FALSE(tut->sandpick) << "the first run lasts 7 seconds";
    Seconds(12);
    EXPECT_TRUE(tut->sandpick);
    EXPECT_FALSE(tut->Level4tutrpick);
    EXPECT_TRUE(tut->Level4tutrdrop);
    EXPECT_EQ(tut->jobcountr, 3);
    for (const char* lever : {"Arm", "Boom", "Bucket", "Body"}) EXPECT_TRUE(Unlocked(lever)) << lever;
    EXPECT_FALSE(Shown("LeftRight"));
    EXPECT_FALSE(Shown("CamPanel"));
}

TEST_F(AutoTutorial, ADropTakenWhileLaterRunsEndStaysDone) {
    ToBucketDone();
    // Eight seconds is just past the seven of the first run, so the drop step is open while runs
    // started by later checks may still be under way.
    Seconds(8);
    ASSERT_EQ(tut->jobcountr, 3);
    Lever("Bucket")->SetValueWithoutNotify(0.2f);
    Check();
    EXPECT_TRUE(tut->sanddrop);
    EXPECT_EQ(tut->jobcountr, 5);
    // The lever goes back to rest before the wait. Left at 0.2 it would satisfy the drop check
    // again and restore 5, which would hide a late run that had set the counter back to 3.
    Lever("Bucket")->SetValueWithoutNotify(0.5f);
    Seconds(10);
    EXPECT_EQ(tut->jobcountr, 5) << "never back to the drop step";
}

TEST_F(AutoTutorial, HouseConstructionTakesABoomUpStepInsteadOfTheSwing) {
    // The mode is stored before the steps are played, so it is already in place when the bucket
    // mark is reached and the sequence chooses between the swing and the boom-up step.
    PlayerPrefs::SetInt(keys::ConstructionMode, 1);
    ToBucketDone();
    // Ends the component's timed calls, so the frames below play the run already started without
    // fresh checks joining in. The samples then fall at about 3, 5 and 9 seconds: hint gone, boom
    // locked again, and finally the bucket free with the counter at 3.
    tut->CancelInvoke();
    EXPECT_TRUE(Shown("boomup"));
    EXPECT_FALSE(Shown("LeftRight"));
    EXPECT_TRUE(Unlocked("Boom"));
    EXPECT_FALSE(Unlocked("Body"));
    EXPECT_FALSE(Unlocked("Arm"));
    s.Frames(3 * 60 + 2);
    EXPECT_FALSE(Shown("boomup"));
    s.Frames(2 * 60);
    EXPECT_FALSE(Unlocked("Boom"));
    EXPECT_FALSE(Unlocked("Bucket"));
    EXPECT_FALSE(tut->sandpick);
    s.Frames(4 * 60);
    EXPECT_TRUE(Unlocked("Bucket"));
    EXPECT_TRUE(tut->sandpick);
    EXPECT_EQ(tut->jobcountr, 3);
    EXPECT_FALSE(Unlocked("Body")) << "the body lever stays locked in this variant";
}

// value is the bucket slider's position when the check runs; taken says whether that position
// counts as letting the load go.
struct DropCase {
    float value;
    bool taken;
};

class AutoTutorialDrop : public AutoTutorial, public ::testing::WithParamInterface<DropCase> {};

TEST_P(AutoTutorialDrop, TheBucketLetGoBelowTheMarkEndsTheLesson) {
    // These four fields copy the state that the bucket-done sequence leaves behind, as asserted in
    // TheBucketDoneRunsOverlapAndEndOnTheDropStep, so each value can be tried without playing
    // those seconds. The hint is shown by hand so that its removal can be seen.
    tut->sandpick = true;
    tut->Level4tutrpick = false;
    tut->Level4tutrdrop = true;
    tut->jobcountr = 3;
    s.Object("/Canvas/bucketup")->SetActive(true);
    Lever("Bucket")->SetValueWithoutNotify(GetParam().value);
    Check();
    EXPECT_EQ(tut->sanddrop, GetParam().taken);
    EXPECT_EQ(tut->jobcountr, GetParam().taken ? 5 : 3);
    EXPECT_EQ(Shown("bucketup"), !GetParam().taken);
}

// Brackets the mark from both sides: 0.46 itself is not taken and 0.459 is, so the comparison is a
// strict one. The rest position 0.5 must not count, and the end stop 0 must.
INSTANTIATE_TEST_SUITE_P(Values, AutoTutorialDrop,
                         ::testing::Values(DropCase{0.46f, false}, DropCase{0.459f, true},
                                           DropCase{0.0f, true}, DropCase{0.5f, false}));

// step is written straight into jobcountr, and endsGuidance is the expected answer to whether
// btnpointer becomes 4, the value that marks the guidance as ended.
struct TurnCase {
    const char* lever;
    float value;
    int step;
    bool endsGuidance;
};

class AutoTutorialOutOfTurn : public AutoTutorial, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(AutoTutorialOutOfTurn, ALeverPushedOutOfTurnEndsTheGuidance) {
    const TurnCase& c = GetParam();
    tut->jobcountr = c.step;
    Lever(c.lever)->SetValueWithoutNotify(c.value);
    // The check is called without any frames after it, because the verdict has to be set inside
    // the call itself and not by a sequence.
    tut->checkrepaet();
    EXPECT_EQ(tut->btnpointer == 4, c.endsGuidance) << c.lever << " " << c.value << " at step " << c.step;
}

// The lever of the step just passed is still tolerated: the arm at step 1, the boom at step 2, the
// bucket at step 3. One step further on it ends the guidance. Values just at 0.51, or 0.8 for the
// body, do not count as pushed, nor does the body lever at 0.1.
INSTANTIATE_TEST_SUITE_P(
    Levers, AutoTutorialOutOfTurn,
    ::testing::Values(TurnCase{"Arm", 0.52f, 0, false}, TurnCase{"Arm", 0.52f, 1, false},
                      TurnCase{"Arm", 0.52f, 2, true}, TurnCase{"Arm", 0.52f, 3, true},
                      TurnCase{"Arm", 0.51f, 3, false}, TurnCase{"Boom", 0.52f, 0, true},
                      TurnCase{"Boom", 0.52f, 2, false}, TurnCase{"Boom", 0.52f, 3, true},
                      TurnCase{"Bucket", 0.52f, 1, true}, TurnCase{"Bucket", 0.52f, 3, false},
                      TurnCase{"Body", 0.81f, 0, true}, TurnCase{"Body", 0.81f, 3, true},
                      TurnCase{"Body", 0.8f, 3, false}, TurnCase{"Body", 0.1f, 3, false}));

TEST_F(AutoTutorial, AfterAnOutOfTurnLeverTheHintsGoAndTheDropIsNotTaken) {
    tut->sandpick = true;
    tut->Level4tutrpick = false;
    tut->Level4tutrdrop = true;
    tut->jobcountr = 3;
    s.Object("/Canvas/bucketup")->SetActive(true);
    s.Object("/Canvas/armrotatup")->SetActive(true);
    Lever("Arm")->SetValueWithoutNotify(0.9f);
    Check();
    ASSERT_EQ(tut->btnpointer, 4);
    // The arm returns to rest and the bucket goes below the drop mark, a pair that would normally
    // complete the lesson. The counter staying at 3 shows that the ended guidance outlasts the
    // lever movement that caused it.
    Lever("Arm")->SetValueWithoutNotify(0.5f);
    Lever("Bucket")->SetValueWithoutNotify(0.1f);
    Check();
    EXPECT_FALSE(Shown("bucketup"));
    EXPECT_FALSE(Shown("armrotatup"));
    EXPECT_FALSE(tut->sanddrop);
    EXPECT_EQ(tut->jobcountr, 3);
}

TEST_F(AutoTutorial, SkipHandsBackEveryLeverAndStopsTheChecks) {
    Arrive();
    // SetUp cancelled the repeating check, so it is started again here; without it the test could
    // not tell whether the skip stops anything. The drive controls are hidden for the same reason,
    // to see that the skip brings them back.
    tut->InvokeRepeating(&Excvtrtutorial::checkrepaet, 1, 1);
    s.Object("/Canvas/Drive")->SetActive(false);
    tut->skip_Tut();
    for (const char* lever : {"Arm", "Boom", "Bucket", "Body"}) EXPECT_TRUE(Unlocked(lever)) << lever;
    EXPECT_TRUE(s.Object("/Canvas/Drive")->activeSelf());
    EXPECT_FALSE(Shown("armrotatup"));
    // A curl after the skip starts no lesson step.
    Pose("BucketJoint", 5);
    // 130 frames are a little over two seconds, long enough for the checks due at one and two
    // seconds to have run if the skip had left the repeat alive.
    s.Frames(130);
    EXPECT_FALSE(Shown("LeftRight"));
    EXPECT_TRUE(Unlocked("Bucket"));
    EXPECT_FALSE(tut->Level4tutrpick);
}

// The zone fires for the first Player-tagged body only; other tags leave it armed.
TEST(AutoTutorialZone, FiresOnceForThePlayerAndIgnoresOtherColliders) {
    SceneFixture s;
    s.world.MakeCurrent();
    ASSERT_TRUE(s.LoadAndStart(kZone));
    ASSERT_NE(s.Script<Excvtrtutorial>("/Zone"), nullptr);
    // The zone's box spans -2 to 2 in x, 0 to 3 in y and -1 to 1 in z, so a body at height 1.5
    // with x of 0, 1 or -1 is inside it at once. Being kinematic, it stays there instead of
    // falling out.
    auto body = [&](const char* name, std::string_view tag, float x) {
        GameObject* go = s.world.CreateGameObject(name);
        go->SetTag(tag);
        go->transform()->SetPosition({x, 1.5f, 0});
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return go;
    };
    body("Crate", tags::Untagged, 0);
    s.Frames(3);
    EXPECT_FALSE(s.Object("/Canvas/armrotatup")->activeSelf());
    EXPECT_TRUE(s.Script<BoxCollider>("/Zone")->enabled()) << "another collider leaves the zone armed";
    // The crate is still inside when the player's body arrives, so this also shows that a body
    // already in the zone does not block the real one.
    body("First", tags::Player, 1);
    s.Frames(3);
    EXPECT_TRUE(s.Object("/Canvas/armrotatup")->activeSelf());
    EXPECT_TRUE(s.Object("/Canvas/CamPanel")->activeSelf());
    EXPECT_FALSE(s.Object("/Zone/Pointer")->activeSelf());
    EXPECT_FALSE(s.Script<BoxCollider>("/Zone")->enabled());
    // A second excavator: nothing is shown again.
    s.Object("/Canvas/armrotatup")->SetActive(false);
    body("Second", tags::Player, -1);
    s.Frames(3);
    EXPECT_FALSE(s.Object("/Canvas/armrotatup")->activeSelf());
}

}  // namespace
}  // namespace game
