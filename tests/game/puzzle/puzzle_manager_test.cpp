// The puzzle level manager: the load sequence, completion and progress, Next, Restart, Pause.
#include "PuzzleFixture.h"

namespace game::puzzletest {
namespace {

using namespace engine;
namespace k = keys;

using PuzzleManager = PuzzleWorld;

// The checks walk one timeline. About 1 s in, the board copy exists but is hidden; by 2 s the
// cover has given way to the picture; at 4.95 s the board is still hidden, and at 5.1 s it is
// shown. Other tests wait 5.05 s for the same reason.
TEST_F(PuzzleManager, LoadingCoverThenThreeSecondsOfPictureThenTheBoard) {
    PlayerPrefs::SetInt(k::PuzzleLevelSelected, 2);
    ASSERT_TRUE(scene.Load(Scene()));
    world.RunFrames(1);
    PuzzleLevelManager* m = PuzzleLevelManager::instance.get();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(scene.Object("/Loading")->activeSelf());
    EXPECT_EQ(m->CurrentLevel.get(), nullptr);
    EXPECT_TRUE(HasEvent("Puzzle2Start"));

    world.Advance(1.05f);
    ASSERT_NE(m->CurrentLevel.get(), nullptr);
    EXPECT_FALSE(m->CurrentLevel->activeSelf()) << "the copy stays hidden until the preview is over";
    // The level in play must be a copy, so that playing it leaves the template under Boards
    // untouched.
    EXPECT_NE(m->CurrentLevel.get(), scene.Object("/Boards/B2"));

    world.Advance(1.0f);
    EXPECT_FALSE(scene.Object("/Loading")->activeSelf());
    EXPECT_TRUE(scene.Object("/Display")->activeSelf());
    EXPECT_TRUE(scene.Object("/Display/Pic2")->activeSelf());
    EXPECT_FALSE(scene.Object("/Display/Pic1")->activeSelf());

    world.Advance(2.9f);
    EXPECT_FALSE(m->CurrentLevel->activeSelf());
    world.Advance(0.15f);
    EXPECT_TRUE(m->CurrentLevel->activeSelf());
    EXPECT_FALSE(scene.Object("/Display")->activeSelf());
    EXPECT_FALSE(scene.Object("/Display/Pic2")->activeSelf());
    EXPECT_EQ(m->Counter, 0);
}

// Board 1 has two pieces, so the first drop must not complete it. The event and the unlocked level
// are written with the second drop, while the panel waits for the confetti to end.
TEST_F(PuzzleManager, TheLastPieceCompletesTheLevelAfterTwoSecondsOfConfetti) {
    Play(1);
    DragThrough(Piece("A"), {{-3, 0, 0}});
    EXPECT_FALSE(HasEvent("Puzzle1Completed"));
    DragThrough(Piece("B"), {{-1, 0, 0}});
    EXPECT_EQ(manager().Counter, 2);
    EXPECT_TRUE(HasEvent("Puzzle1Completed"));
    EXPECT_EQ(Int(k::PuzzleLevelUnlocked), 2);
    EXPECT_TRUE(scene.Object("/Particles")->activeSelf());
    EXPECT_FALSE(scene.Object("/Complete")->activeSelf());
    // The wait is in real time: a stopped clock does not hold the panel back.
    Time::SetTimeScale(0);
    world.Advance(2.1f);
    // The time scale is static state, so it is put back before anything later depends on a running
    // clock.
    Time::SetTimeScale(1);
    EXPECT_FALSE(scene.Object("/Particles")->activeSelf());
    EXPECT_TRUE(scene.Object("/Complete")->activeSelf());
}

// In all five rows the result is the larger of the old value and the selected level plus one: 3
// with 3 open gives 4, 2 with 4 open stays 4, and 5 with 3 open gives 6. Finishing level 8 stores
// 9, one past the last board.
TEST_F(PuzzleManager, CompletionOpensTheNextLevelOnlyFromTheHighestOpenOne) {
    struct Case {
        int selected, unlockedBefore, unlockedAfter;
    } cases[] = {{1, 0, 2}, {3, 3, 4}, {2, 4, 4}, {8, 8, 9}, {5, 3, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.selected << ", unlocked " << c.unlockedBefore);
        ASSERT_TRUE(scene.Load(Scene()));
        PlayerPrefs::SetInt(k::PuzzleLevelSelected, c.selected);
        // A zero in the table means the key is not written by this row.
        if (c.unlockedBefore > 0) PlayerPrefs::SetInt(k::PuzzleLevelUnlocked, c.unlockedBefore);
        world.RunFrames(1);
        manager().LevelComplete();
        EXPECT_EQ(Int(k::PuzzleLevelUnlocked), c.unlockedAfter);
        EXPECT_TRUE(HasEvent("Puzzle" + std::to_string(c.selected) + "Completed"));
    }
}

TEST_F(PuzzleManager, NextBuildsTheFollowingBoardInPlaceAndLeavesAfterTheLast) {
    Play(1);
    // The Ref tests false once its object is destroyed, which is how the old board's removal is
    // seen below.
    const Ref<GameObject> first(Board());
    manager().Next();
    EXPECT_EQ(Int(k::PuzzleLevelSelected), 2);
    world.RunFrames(1);
    EXPECT_FALSE(first) << "the old board goes at once";
    world.Advance(5.05f);
    ASSERT_NE(Board(), nullptr);
    EXPECT_TRUE(Board()->activeSelf());
    EXPECT_TRUE(HasEvent("Puzzle2Start"));
    EXPECT_EQ(world.FindObjectsOfType<PuzzleLevelManager>().size(), 1u);

    // Jumps to the last level by writing the preference. Next then keeps the selection at 8, shows
    // the cover and changes scene between 1.9 and 2.1 s later.
    PlayerPrefs::SetInt(k::PuzzleLevelSelected, 8);
    manager().Next();
    EXPECT_EQ(Int(k::PuzzleLevelSelected), 8);
    EXPECT_TRUE(scene.Object("/Loading")->activeSelf());
    world.Advance(1.9f);
    EXPECT_EQ(scene.scenes().activeScene().name, "Fixture");
    world.Advance(0.2f);
    EXPECT_EQ(scene.scenes().activeScene().buildIndex, 1) << "the menu";
}

TEST_F(PuzzleManager, RestartResetsTheCountAndGivesAFreshBoard) {
    Play(1);
    DragThrough(Piece("A"), {{-3, 0, 0}});
    ASSERT_EQ(manager().Counter, 1);
    const Ref<GameObject> old(Board());
    manager().Restart();
    EXPECT_EQ(manager().Counter, 0);
    EXPECT_TRUE(HasEvent("Puzzle1Restart"));
    // A second restart while the first is still building leaves one board, not two.
    world.Advance(0.5f);
    // Half a second in, the first rebuild is still under way; the full 5.05 s is then counted from
    // this second call.
    manager().Restart();
    world.Advance(5.05f);
    EXPECT_FALSE(old) << "the played board is destroyed";
    int boards = 0;
    // Inactive pieces are searched too, so a hidden leftover board would be counted. Those under
    // the Boards root are templates and are skipped.
    for (Drag* d : world.FindObjectsOfType<Drag>(true))
        if (d->gameObject()->name() == "A" && d->transform()->root()->gameObject()->name() != "Boards")
            ++boards;
    EXPECT_EQ(boards, 1);
    EXPECT_TRUE(Piece("A")->activeSelf()) << "the fresh board has every piece in its tray";
    EXPECT_FALSE(Slot("A")->GetComponent<SpriteRenderer>()->enabled());
}

TEST_F(PuzzleManager, PauseShowsAndHidesItsPanelWithoutStoppingTime) {
    Play(1);
    manager().Pause(true);
    EXPECT_TRUE(scene.Object("/Pause")->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    manager().Pause(false);
    EXPECT_FALSE(scene.Object("/Pause")->activeSelf());
}

}  // namespace
}  // namespace game::puzzletest
