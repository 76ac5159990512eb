// The small level scripts: the elapsed-time display, the early auto-excavator environment and
// the truck bed in free roam.
#include "LevelFixture.h"
#include "game/level/Time_.h"
#include "game/level/Truckcontroller.h"
#include "game/level/leveldata1.h"

namespace game::leveltest {
namespace {

using namespace engine;

// Drives three small scripts in the test world through their fields, stored keys and a few frames,
// without starting a level. Stored keys are written before the object that depends on them starts
// running.
struct LevelHelpers : LevelWorld {};

TEST_F(LevelHelpers, ElapsedTimeCountsUpFromZeroShowingTheNextSecond) {
    GameObject* go = world.CreateGameObject("Clock");
    auto* label = world.CreateGameObject("Label")->AddComponent<Text>();
    auto* t = go->AddComponent<Time_>();
    t->timeText = label;
    EXPECT_EQ(Time_::instance.get(), t);
    EXPECT_FLOAT_EQ(t->timeRemaining, 10);
    world.RunFrames(1);
    EXPECT_TRUE(t->timerIsRunning);
    // The label runs one second ahead: after 1/60 s it shows 0 + 1, and 60 s later 60 + 1, which
    // is 01:01.
    EXPECT_EQ(label->text, "00:01");
    world.Advance(60);
    EXPECT_EQ(label->text, "01:01");
}

TEST_F(LevelHelpers, EarlyExcavatorLevelsRemoveThePieceTheyLack) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        PlayerPrefs::SetInt(keys::excvatorlevelstart, level);
        GameObject* a = world.CreateGameObject("A");
        GameObject* b = world.CreateGameObject("B");
        GameObject* holder = world.CreateGameObject("Env");
        // The holder stays inactive while the list is filled, so the script starts with both
        // pieces in M1L1.
        holder->SetActive(false);
        auto* env = holder->AddComponent<CheckENVIRONMENT>();
        env->M1L1 = {a, b};
        holder->SetActive(true);
        world.RunFrames(1);
        // Level 1 loses entry 0, level 2 loses entry 1 and level 3 keeps both.
        EXPECT_EQ(env->M1L1[0].get() != nullptr, level != 1);
        EXPECT_EQ(env->M1L1[1].get() != nullptr, level != 2);
    }
}

TEST_F(LevelHelpers, TruckShowsNoBedInFreeRoamOrWhenFreeRoamWasNeverWritten) {
    struct Case {
        int freeRoam;  ///< -1: never written
        bool bed;
    } cases[] = {{-1, false}, {1, false}, {0, true}};
    // The unwritten case has to come first: once a row has stored the key, later rows can't see it
    // missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeRoam);
        if (c.freeRoam >= 0) PlayerPrefs::SetInt(keys::FreeRoamMode, c.freeRoam);
        GameObject* t = Instantiate(scenes().GetTemplate("Truck"));
        world.RunFrames(1);
        EXPECT_EQ(t->GetComponent<Truckcontroller>()->truckbed->activeSelf(), c.bed);
    }
}

}  // namespace
}  // namespace game::leveltest
