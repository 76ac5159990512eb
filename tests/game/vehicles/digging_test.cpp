// Digging in the real gameplay scene: the bucket's load handling by tag, the numbered task, the
// stone counters, the guide paths, the hole layouts and which lever work digs a level's soil.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/Script.h"
#include "game/core/LateBound.h"
#include "game/core/Tags.h"
#include "game/level/LevelFixture.h"
#include "game/vehicles/digging/BucketChecking.h"
#include "game/vehicles/digging/StoneDropManager.h"
#include "game/vehicles/digging/StoneQuantityController.h"
#include "game/vehicles/digging/holesobjmanger.h"
#include "game/vehicles/digging/sand_controller.h"
#include "game/vehicles/digging/stonecounter.h"
#include "game/vehicles/excavator/ExcavatorController.h"
#include "game/vehicles/excavator/ExcuvatorPartMove2.h"
#include "game/vehicles/excavator/ExcuvatorSandBoom.h"
#include "game/vehicles/excavator/ExcuvatorSandBucket.h"
#include "tests/support/SceneFixture.h"

namespace game::leveltest {
namespace {

using namespace engine;

// Gives the tests a bucket of their own inside a running level. Handlers are called directly with
// tagged colliders, so each call stands for one physics step and no digging motion is needed. The
// level's lists are replaced by markers whose active state shows what the handler did.
struct Digging : LevelWorld {
    ExcuvatorSandPart3* bucket = nullptr;
    sand_controller* sc = nullptr;
    GameObject *full = nullptr, *particles = nullptr;

    void SetUp() override {
        Play(Mode::AutoExcavator, 1);
        GameObject* b = world.CreateGameObject("TestBucket");
        bucket = b->AddComponent<ExcuvatorSandPart3>();
        full = world.CreateGameObject("Full");
        particles = world.CreateGameObject("Particles");
        full->SetActive(false);
        particles->SetActive(false);
        sc = b->AddComponent<sand_controller>();
        sc->bucketFull = full;
        sc->sandparticles = particles;
        sc->buckScript = bucket;
        // The references are filled in before this frame, in which the controller finds the game
        // manager and level data by itself. The assertion guards ld(), which dereferences that
        // result.
        world.RunFrames(1);
        ASSERT_TRUE(sc->GMscriipt && sc->LDScript);
    }
    levelData& ld() { return *sc->LDScript; }
    // Sets the tilt that the handlers read: the tests use 30 degrees to take a load and -20 to
    // drop it.
    void Curl(float degrees) { bucket->transform()->SetLocalRotation(Quaternion::Euler({degrees, 0, 0})); }
    // Just a collider with a tag; its position does not matter because it is handed to the handler
    // as an argument.
    Collider* Zone(std::string_view tag) {
        GameObject* go = world.CreateGameObject(std::string(tag));
        go->SetTag(tag);
        return go->AddComponent<BoxCollider>();
    }
    // Markers are created in the state opposite to the one a test expects wherever the change
    // itself is to be proved.
    std::vector<Ref<GameObject>> Markers(int n, bool active) {
        std::vector<Ref<GameObject>> out;
        for (int i = 0; i < n; ++i) {
            GameObject* go = world.CreateGameObject("M" + std::to_string(i));
            go->SetActive(active);
            out.push_back(go);
        }
        return out;
    }
    int Coins() { return Int(keys::totalcoins); }
};

// Follows one load through both zones. Entering the pile costs one step for the camera before the
// bucket fills, whereas the drop zone turns the camera and drops on one step.
TEST_F(Digging, SandPickTakesTheLoadFromTheSecondStepAndDropCountsOncePerFill) {
    // Two loads are asked for, so the single drop below does not complete the level.
    ld().excavatorpickdrops = 2;
    ld().Pick = Markers(2, true);
    ld().PickArrows = Markers(3, true);
    ld().DropArrows = Markers(2, false);
    ld().DropTrigger = Markers(2, false);
    ld().Drop = Markers(2, false);
    Collider* pile = Zone(tags::sand);
    Collider* drop = Zone(tags::dropsand);

    Curl(30);
    sc->OnTriggerStay(pile);
    EXPECT_FALSE(full->activeSelf()) << "the first step only turns the camera";
    EXPECT_FLOAT_EQ(gm().Vdxcam->orbitX, -55);
    sc->OnTriggerStay(pile);
    EXPECT_TRUE(full->activeSelf());
    EXPECT_FALSE(ld().Pick[0]->activeSelf());
    EXPECT_TRUE(ld().DropTrigger[0]->activeSelf());

    Curl(-20);
    sc->OnTriggerStay(drop);  // turns the camera and drops on the same step
    // The count goes from 0 to 1. Entry 0 of the drop lists is switched over and entry 1 of the
    // pick arrows, the next load's, is showing.
    EXPECT_EQ(sc->pickdropscalculation, 1);
    EXPECT_TRUE(particles->activeSelf());
    EXPECT_TRUE(ld().Drop[0]->activeSelf());
    EXPECT_TRUE(ld().PickArrows[1]->activeSelf());
    EXPECT_FALSE(ld().DropTrigger[0]->activeSelf());
    // The bucket is still tipped inside the zone, as it would be on the following physics steps.
    // The drop has used up the load, so the count must stay at 1.
    sc->OnTriggerStay(drop);
    EXPECT_EQ(sc->pickdropscalculation, 1) << "no second drop without refilling";

    // The falling sand and the load in the bucket are cleared by a timer of about two seconds, not
    // by the drop itself.
    world.Advance(2.1f);
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_FALSE(full->activeSelf());
}

// The same last drop ends in two ways. Normally 200 coins arrive two seconds later; with
// picksand_fillholes set there is no reward and the count goes back to 0 for the next stage.
TEST_F(Digging, TheLastDropCompletesTwoSecondsLaterOrHandsOverToTheTruck) {
    for (bool fillHoles : {false, true}) {
        SCOPED_TRACE(fillHoles);
        // The first round leaves the count at 1, so without this the second would start with the
        // task already done.
        sc->pickdropscalculation = 0;
        ld().excavatorpickdrops = 1;
        ld().picksand_fillholes = fillHoles;
        // The lists all refer to the same two markers, so showing one entry may undo hiding
        // another. That is fine here because the markers' state is not checked.
        ld().Pick = ld().PickArrows = ld().DropArrows = ld().DropTrigger = ld().Drop = Markers(2, true);
        // Read again in each round, since the first round has already paid its 200.
        const int coins = Coins();
        Collider* pile = Zone(tags::sand);
        Curl(30);
        sc->OnTriggerStay(pile);
        sc->OnTriggerStay(pile);
        Curl(-20);
        sc->OnTriggerStay(Zone(tags::dropsand));
        // The delay is bracketed: nothing has been paid after 1.5 s, and the result is checked at
        // 2.5 s.
        world.Advance(1.5f);
        EXPECT_EQ(Coins(), coins);
        world.Advance(1.0f);
        EXPECT_EQ(Coins(), fillHoles ? coins : coins + 200);
        EXPECT_EQ(sc->pickdropscalculation, fillHoles ? 0 : 1);
    }
}

// With the count at 4 the bucket still fills, but Pick[4] stays visible even though the list has
// such an entry.
TEST_F(Digging, PickOutsideTheMarkedLoadsShowsTheLoadOnly) {
    sc->pickdropscalculation = 4;
    ld().Pick = Markers(5, true);
    Collider* pile = Zone(tags::sand);
    Curl(30);
    sc->OnTriggerStay(pile);
    sc->OnTriggerStay(pile);
    EXPECT_TRUE(full->activeSelf());
    EXPECT_TRUE(ld().Pick[4]->activeSelf());
}

// The debris task has two piles and two drop zones, told apart by tag and not by the drop count.
// Each zone gets a first step that turns the camera, then a step that does the work.
TEST_F(Digging, DebrisTaskPicksBothPilesAndCompletesOnce) {
    ld().StonePack1 = Markers(1, true)[0];
    ld().StonePack2 = Markers(1, true)[0];
    ld().StonePack3 = Markers(1, false)[0];
    ld().DropTrigger = Markers(2, false);
    ld().DropArrows = Markers(2, false);
    ld().Drop = Markers(2, false);
    // These arrows start visible so that the first drop can be seen to hide entry 0 while leaving
    // entry 1 as the guide to the second zone.
    ld().droparrw = Markers(2, true);
    Curl(30);
    Collider* d0 = Zone(tags::debris);
    sc->OnTriggerStay(d0);
    sc->OnTriggerStay(d0);
    EXPECT_FALSE(ld().StonePack1->activeSelf());

    Curl(-20);
    Collider* z1 = Zone(tags::debrisdrop1);
    sc->OnTriggerStay(z1);
    EXPECT_TRUE(sc->Onetimebool);
    EXPECT_FALSE(ld().Drop[0]->activeSelf()) << "the first step in a debris zone only turns the camera";
    sc->OnTriggerStay(z1);
    EXPECT_TRUE(ld().Drop[0]->activeSelf());
    // The first drop also brings out the third pack, which started hidden.
    EXPECT_TRUE(ld().StonePack3->activeSelf());
    EXPECT_FALSE(ld().droparrw[0]->activeSelf());
    EXPECT_TRUE(ld().droparrw[1]->activeSelf());

    Curl(30);
    Collider* d1 = Zone(tags::debris1);
    sc->OnTriggerStay(d1);
    EXPECT_TRUE(ld().DropTrigger[1]->activeSelf()) << "shown on every step, also the first";
    sc->OnTriggerStay(d1);
    EXPECT_FALSE(ld().StonePack2->activeSelf());

    const int coins = Coins();
    Curl(-20);
    Collider* z2 = Zone(tags::debrisdrop2);
    // Five steps stand for a bucket resting in the zone. The coins are there without any time
    // passing, unlike in the sand task with its two-second wait, and they are paid a single time.
    for (int step = 0; step < 5; ++step) sc->OnTriggerStay(z2);
    EXPECT_TRUE(ld().Drop[1]->activeSelf());
    EXPECT_EQ(Coins(), coins + 200) << "the completing drop happens once";
}

// In this mode on level 2 one drop raises the count from 0 to 2, which meets the two required
// drops at once. So a single load completes the level and pays 200.
TEST_F(Digging, ConstructionModeLevel2DropCountsTwice) {
    PlayerPrefs::SetInt(keys::ConstructionMode, 1);
    // Replaces the level 1 chosen by SetUp; the special count depends on this number together with
    // the mode setting.
    gm().levelselected = 2;
    ld().excavatorpickdrops = 2;
    // Three entries keep index 2 inside the lists after the count has jumped to 2.
    ld().Pick = ld().PickArrows = ld().DropArrows = ld().DropTrigger = ld().Drop = Markers(3, true);
    const int coins = Coins();
    Collider* pile = Zone(tags::sand);
    Curl(30);
    sc->OnTriggerStay(pile);
    sc->OnTriggerStay(pile);
    Curl(-20);
    sc->OnTriggerStay(Zone(tags::dropsand));
    world.Advance(2.1f);
    EXPECT_EQ(sc->pickdropscalculation, 2);
    EXPECT_EQ(Int(keys::ConstructionExcavator), 2);
    EXPECT_EQ(Coins(), coins + 200);
}

// The counter marks a stone as counted by removing its tag, so later contacts with this counter or
// another one are ignored. Four stones are sent in for a target of three to test what happens past
// the end.
TEST_F(Digging, StoneCounterCountsDownCompletesOnceAndRetagsItsStones) {
    GameObject* c = world.CreateGameObject("Counter");
    auto* label = world.CreateGameObject("Label")->AddComponent<Text>();
    auto* slider = world.CreateGameObject("Slider")->AddComponent<Slider>();
    GameObject* fullObj = world.CreateGameObject("Full");
    fullObj->SetActive(false);
    // The object is kept inactive while its component is configured, so that its startup code sees
    // the target of 3 and the label and slider. Activating it and running a frame then fills them
    // in.
    c->SetActive(false);
    auto* counter = c->AddComponent<stonecounter>();
    counter->countstones = 3;
    counter->stonepanelshow = true;
    counter->stonetxtshow = label;
    counter->stoncountslidr = slider;
    counter->StoneFullObj = fullObj;
    c->SetActive(true);
    world.RunFrames(1);
    EXPECT_EQ(label->text, "3");
    EXPECT_FLOAT_EQ(slider->maxValue, 3);

    // A second counter with its own target, used below to show that a stone counted elsewhere does
    // not lower it.
    auto* other = world.CreateGameObject("Other")->AddComponent<stonecounter>();
    other->countstones = 5;
    const int coins = Coins();
    std::vector<Collider*> stones;
    for (int i = 0; i < 4; ++i) stones.push_back(Zone(tags::stone));
    // The remaining count stops at 0: the fourth stone is still untagged but changes neither the
    // text nor the reward.
    const char* texts[] = {"2", "1", "0", "0"};
    for (int i = 0; i < 4; ++i) {
        counter->OnTriggerEnter(stones[static_cast<size_t>(i)]);
        EXPECT_EQ(label->text, texts[i]) << i;
        // The slider's maximum is the starting count, so it holds there.
        EXPECT_FLOAT_EQ(slider->value, static_cast<float>(std::min(i + 1, 3)));
        EXPECT_TRUE(stones[static_cast<size_t>(i)]->CompareTag(tags::Untagged));
    }
    EXPECT_TRUE(fullObj->activeSelf());
    // The third stone completes the task and pays 200; the fourth must not pay again.
    EXPECT_EQ(Coins(), coins + 200);
    // A bouncing stone that enters again, or enters another counter, is not counted again.
    counter->OnTriggerEnter(stones[0]);
    other->OnTriggerEnter(stones[0]);
    EXPECT_EQ(other->countstones, 5);
    EXPECT_FLOAT_EQ(slider->value, 3);
}

// Unlike the counter above, this one keeps the stone's tag, so the same stone passing twice counts
// as two.
TEST_F(Digging, StoneQuantityCountsEveryPassAndStopsShowingPastTheTarget) {
    auto* q = world.CreateGameObject("Q")->AddComponent<StoneQuantityController>();
    auto* label = world.CreateGameObject("Label")->AddComponent<Text>();
    auto* bar = world.CreateGameObject("Bar")->AddComponent<Image>();
    q->stoneDropText = label;
    q->levelStoneBar = bar;
    world.RunFrames(1);
    // The starting text has no space after the slash, while the text written after a stone does;
    // the two are compared exactly.
    EXPECT_EQ(label->text, "0/30");
    Collider* stone = Zone(tags::stone);
    q->OnTriggerEnter(stone);
    q->OnTriggerEnter(stone);
    EXPECT_EQ(label->text, "2/ 30");
    EXPECT_TRUE(stone->CompareTag(tags::stone));
    // With the two already counted this makes 32 calls. The target of 30 is reached on the 28th
    // call of the loop, and the last two must leave the text at 30 and the bar full.
    for (int i = 0; i < 30; ++i) q->collectPoint();
    EXPECT_EQ(label->text, "30/ 30");
    EXPECT_TRUE(q->levelCompleteBool);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1);
}

// The first path guides until a stone is taken and the second until it is delivered. The two parts
// communicate through the static flag TriggerEnterStone, so the manager shows the matching path
// without a direct call from the test.
TEST_F(Digging, GuidePathsSwitchWhenTheBucketTakesAndLosesAStone) {
    GameObject* p1 = world.CreateGameObject("P1");
    GameObject* p2 = world.CreateGameObject("P2");
    // The paths begin the wrong way round, the first hidden and the second visible, so the first
    // check proves that both were actually switched.
    p1->SetActive(false);
    auto* m = world.CreateGameObject("Paths")->AddComponent<StoneDropManager>();
    m->path1 = p1;
    m->path2 = p2;
    auto* check = bucket->gameObject()->AddComponent<BucketChecking>();
    world.RunFrames(1);
    Collider* stone = Zone(tags::StonerPlus);
    check->OnTriggerStay(stone);
    EXPECT_TRUE(BucketChecking::TriggerEnterStone);
    EXPECT_TRUE(p1->activeSelf());
    EXPECT_FALSE(p2->activeSelf());
    check->OnTriggerExit(stone);
    EXPECT_FALSE(p1->activeSelf());
    EXPECT_TRUE(p2->activeSelf());
    // Ends the guidance: the second path is hidden too.
    m->path2Complete();
    EXPECT_FALSE(p2->activeSelf());
}

// Repeats the counting rule with real physics, where the stone reaches the trigger by falling. The
// trigger covers heights 0 to 2 above the ground, so a stone dropped from 4 passes into it and
// comes to rest inside.
TEST(StoneCounterPhysics, AStoneThatFallsInBouncesOutAndBackIsCountedOnce) {
    engine::testing::SceneFixture s;
    s.world.MakeCurrent();
    ASSERT_TRUE(s.LoadAndStart(R"({"objects": [
      {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": {"BoxCollider": {"size": [40, 1, 40]}}},
      {"name": "Truck", "components": {"BoxCollider": {"isTrigger": true, "size": [3, 2, 3], "center": [0, 1, 0]},
                                        "stonecounter": {"countstones": 2}}},
      {"template": "Stone", "name": "Stone", "tag": "stone", "transform": {"position": [0, 4, 0]}}
    ]})"));
    auto* counter = s.Script<stonecounter>("/Truck");
    GameObject* stone = s.Object("/Stone");
    s.world.Advance(2);
    // The target of 2 goes down to 1, leaving the counter unfinished, so a second count would show
    // up both here and in oncecomplete.
    EXPECT_EQ(counter->countstones, 1);
    EXPECT_TRUE(stone->CompareTag(tags::Untagged));
    // Thrown out and falling back in, the stone enters the trigger again.
    stone->GetComponent<Rigidbody>()->SetIsKinematic(true);
    stone->transform()->SetPosition({6, 1, 0});
    // Gives physics a few steps with the stone outside; moved out and back at once, it might not
    // be seen as leaving.
    s.world.Advance(0.2f);
    stone->transform()->SetPosition({0, 4, 0});
    stone->GetComponent<Rigidbody>()->SetIsKinematic(false);
    s.world.Advance(2);
    EXPECT_EQ(counter->countstones, 1);
    EXPECT_FALSE(counter->oncecomplete);
}

// Marks per piece: large holes, large intact, holes A-D, intact A-D (o on, - off, x gone).
struct LayoutCase {
    // Name of the holesobjmanger method, looked up at run time, so a misspelled name shows up as a
    // failed call and not as a compile error.
    const char* op;
    // Ten characters, one for each piece, in the same order as the names array in the test.
    const char* marks;
};

// Runs each operation in a scene of its own, because some pieces are destroyed and could not be
// used by the next case. For example "oxxxxxoooo" means the large holes stay on, the large intact
// piece and holes A-D are gone, and intact A-D are on.
TEST(HoleLayouts, EachOperationSetsItsPieces) {
    const LayoutCase cases[] = {
        {"level6holes_Set_call", "o-----oooo"},       {"Dlevel6holes_Set_call", "oxxxxxoooo"},
        {"levelwithoutholes_Set_call", "-o----oooo"}, {"level12holes_Set_call", "-ooooo----"},
        {"Dlevel12holes_Set_call", "xoooooxxxx"},     {"Dwithoutholes_Set_call", "xoxxxxoooo"},
        {"MElevel3holes_Set_call", "xooxxxooox"},     {"MElevel4holes_Set_call", "xoxoxxoxoo"},
        {"MElevel11holes_Set_call", "xoxxoxxooo"},    {"MElevel12holes_Set_call", "xoxxxoooxo"},
        {"LDlevel3holes_Set_call", "xoxoxxoxoo"},     {"LDlevel4holes_Set_call", "xoxxxoooxo"},
        {"LDlevel7_8holes_Set_call", "oxxxxxoooo"},   {"LDlevel11holes_Set_call", "xoxxoxxooo"},
        {"LDlevel12holes_Set_call", "xooxxxooox"},
    };
    // The position in this list picks the mark, so the order must match the marks strings and the
    // piece names in the scene text below.
    const char* names[] = {"LH", "LI", "HA", "HB", "HC", "HD", "IA", "IB", "IC", "ID"};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.op);
        engine::testing::SceneFixture s;
        s.world.MakeCurrent();
        std::string objects = R"({"name": "Holes", "components": {"holesobjmanger": {
          "level6_9holesObj": "/LH", "level6_9RealObj": "/LI",
          "level12AholesObj": "/HA", "level12BholesObj": "/HB", "level12CholesObj": "/HC", "level12DholesObj": "/HD",
          "level12RealObjA": "/IA", "level12RealObjB": "/IB", "level12RealObjC": "/IC", "level12RealObjD": "/ID"}}})";
        // Every piece starts in the opposite state of the one the layout wants, so each is set.
        for (int i = 0; i < 10; ++i)
            objects += std::string(R"(, {"name": ")") + names[i] + R"(", "active": )" +
                       (c.marks[i] == 'o' ? "false" : "true") + "}";
        ASSERT_TRUE(s.LoadAndStart(R"({"objects": [)" + objects + "]}"));
        auto* h = s.Script<holesobjmanger>("/Holes");
        ASSERT_TRUE(CallIfPresent(h, c.op));
        // Destroyed objects leave the world with the frame, so the check for missing pieces comes
        // after it.
        s.Frames(1);
        for (int i = 0; i < 10; ++i) {
            // This lookup has to find inactive objects as well: a piece marked '-' must exist and
            // be off, which is different from one marked 'x'.
            GameObject* go = s.world.FindByPath(std::string("/") + names[i]);
            if (c.marks[i] == 'x') {
                EXPECT_EQ(go, nullptr) << names[i];
            } else {
                ASSERT_NE(go, nullptr) << names[i];
                EXPECT_EQ(go->activeSelf(), c.marks[i] == 'o') << names[i];
            }
        }
    }
}

// The real excavator in a real dig-and-dump level (one load: the soil ahead, the skip to the left),
// worked through its joints' button operations: which lever work takes the load and drops it.
struct DigPose {
    // Also used as the end of the test's name, so it must be unique and without spaces.
    const char* name;
    // Which levers are worked before the bucket is curled.
    bool armOut, boomDown;
    // Whether that curl must take the soil.
    bool loads;
};
// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const DigPose& p, std::ostream* os) {
    *os << p.name;
}

// Plays the real level and moves the machine through its button handlers, so joint limits,
// triggers and soil positions are tested together. The joints come from their static instances,
// which are read after the level has run for 2.5 s.
struct LeverWork : LevelWorld, ::testing::WithParamInterface<DigPose> {
    ExcuvatorSandPart1Move* boom = nullptr;
    ExcuvatorPartMove2* arm = nullptr;
    ExcuvatorSandPart3* bucket = nullptr;
    ExcavatorController* body = nullptr;

    void SetUp() override {
        Play(Mode::AutoExcavator, 2);
        world.Advance(2.5f);
        boom = ExcuvatorSandPart1Move::Static.get();
        arm = ExcuvatorPartMove2::Static.get();
        bucket = ExcuvatorSandPart3::Static.get();
        body = ExcavatorController::Static.get();
        ASSERT_TRUE(boom && arm && bucket && body);
    }
    levelData& ld() { return *gm().ls; }
    // The visible load object in the bucket serves as the sign that soil was taken.
    bool Full() { return ActiveSelf("/Excavator(Clone)/Model/Machine/Body/Boom/Arm/Bucket/BucketFull"); }
    // Presses, lets game time pass and releases, for whichever joint is given. The joint and both
    // handlers must belong to the same class J, so handlers of another joint do not compile.
    template <class J>
    void Hold(J* joint, void (J::*down)(), void (J::*up)(), float seconds) {
        (joint->*down)();
        world.Advance(seconds);
        (joint->*up)();
    }
    // Here curling is done by holding the bucket's button, so the angle reached depends on the
    // time and the joint's limit.
    void Curl(float seconds) {
        Hold(bucket, &ExcuvatorSandPart3::UPBtnClickDown, &ExcuvatorSandPart3::UPBtnClickUp, seconds);
    }
    void Tip(float seconds) {
        Hold(bucket, &ExcuvatorSandPart3::DownBtnClickDown, &ExcuvatorSandPart3::DownBtnClickUp, seconds);
    }
    void BoomDown() {
        Hold(boom, &ExcuvatorSandPart1Move::DOWNBtnClickDown, &ExcuvatorSandPart1Move::DOWNBtnClickUp, 2.5f);
    }
    void BoomUp(float seconds) {
        Hold(boom, &ExcuvatorSandPart1Move::UPBtnClickDown, &ExcuvatorSandPart1Move::UPBtnClickUp, seconds);
    }
    void ArmOut() { Hold(arm, &ExcuvatorPartMove2::UPBtnClickDown, &ExcuvatorPartMove2::UPBtnClickUp, 3.0f); }
    /// Swings (to the left) until the bucket points at `target`.
    void SwingTo(Vector3 target) {
        // Keeps the swing button held and stops by watching the angle, since the time needed
        // depends on where the target lies. The 1200 frames bound the wait; on reaching them the
        // button is still released.
        body->rotateBtnClick(-1);
        for (int i = 0; i < 1200; ++i) {
            const Vector3 c = body->bodyExcavator->transform()->position();
            const Vector3 b =
                world.FindByPath("/Excavator(Clone)/Model/Machine/Body/Boom/Arm/Bucket/BucketTrigger")
                    ->transform()
                    ->position();
            // Signed angle between the directions from the body to the bucket and to the target,
            // seen from above. Using both cross and dot product avoids a jump at half a turn and
            // tells ahead from behind: bucket along x and target along z give -1.57, opposite
            // directions give about 3.14. The loop stops below 0.03 radians, about 1.7 degrees.
            const float err = std::atan2((b.z - c.z) * (target.x - c.x) - (b.x - c.x) * (target.z - c.z),
                                         (b.x - c.x) * (target.x - c.x) + (b.z - c.z) * (target.z - c.z));
            if (std::fabs(err) < 0.03f) break;
            world.RunFrames(1);
        }
        body->pointerUpBtn();
    }
};

// Each pose first swings with the bucket alone, then works its levers and curls. The load must
// appear in the bucket and vanish from the ground together, or neither. The pose that loads goes
// on to the skip.
TEST_P(LeverWork, OnlyTheBucketLoweredByTheBoomWithTheArmOutTakesTheSoil) {
    const DigPose& pose = GetParam();
    // Swinging a full turn with the bucket curled and tipped at rest never touches the soil.
    Curl(1.5f);
    body->rotateBtnClick(1);
    // Long enough for the full turn. Soil picked up on the way would stay in the bucket and fail
    // the poses that expect none.
    world.Advance(26);
    body->pointerUpBtn();
    Tip(1);
    if (pose.armOut) ArmOut();
    if (pose.boomDown) BoomDown();
    Curl(2);
    EXPECT_EQ(Full(), pose.loads);
    EXPECT_EQ(ld().Pick[0]->activeSelf(), !pose.loads);
    // Without a load there is nothing to drop, so the other poses end here.
    if (!pose.loads) return;

    // Over the skip at digging height the tip drops nothing; raised by the boom it drops the load.
    GameObject* skip = ld().DropTrigger[0].get();
    SwingTo(skip->transform()->position());
    // Tipping too low must keep the load as well as leave the skip empty, since the same load is
    // dropped further down.
    Tip(1.5f);
    EXPECT_FALSE(ld().Drop[0]->activeSelf()) << "tipped below the skip's mouth";
    // Curls back before lifting, so the bucket is not already tipped when it rises above the skip
    // and the last tip is what drops the load.
    Curl(1.5f);
    BoomUp(2.5f);
    Tip(1.5f);
    EXPECT_TRUE(ld().Drop[0]->activeSelf());
}

// The four combinations of arm and boom; soil is expected only when both have been worked.
INSTANTIATE_TEST_SUITE_P(Digging, LeverWork,
                         ::testing::Values(DigPose{"SwingAndBucketOnly", false, false, false},
                                           DigPose{"BoomOnly", false, true, false},
                                           DigPose{"ArmOnly", true, false, false},
                                           DigPose{"BoomAndArm", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::leveltest
