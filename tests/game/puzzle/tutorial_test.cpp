// The first level's hand tutorial: each step unlocks one piece and moves the hand; the tip at
// step 2 counts as a step once, and only while its hand is shown.
#include "PuzzleFixture.h"
#include "game/puzzle/PuzzleTutorial.h"

namespace game::puzzletest {
namespace {

using namespace engine;

constexpr const char* kTutorial = R"({"objects": [
    {"name": "Manager", "components": {"PuzzleLevelManager": {"Puzzles": [5]}}},
    {"name": "Tutorial", "components": {"PuzzleTutorial": {
        "Hands": ["./H0", "./H1", "./H2", "./H3", "./H4"],
        "Parts": ["/P0", "/P1", "/P2", "/P3"], "Tut3Parts": ["./Shade", "./Card"]}},
     "children": [{"name": "H0"}, {"name": "H1", "active": false}, {"name": "H2", "active": false},
                  {"name": "H3", "active": false}, {"name": "H4", "active": false},
                  {"name": "Shade", "active": false}, {"name": "Card", "active": false}]},
    {"repeat": {"count": 4, "from": 0, "name": "P{i}", "components": {
        "SpriteRenderer": {"sortingOrder": 5}, "PolygonCollider2D": {"enabled": false},
        "BoxCollider2D": {"enabled": false}}}}
]})";

struct Tutorial : ::testing::Test {
    engine::testing::SceneFixture scene;
    PuzzleTutorial* tut = nullptr;

    void SetUp() override {
        scene.world.MakeCurrent();
        ASSERT_TRUE(scene.Load(kTutorial));
        // The manager's own start would build a board; only its count is needed here.
        scene.Script<PuzzleLevelManager>("/Manager")->SetEnabled(false);
        scene.Frames(1);
        PuzzleLevelManager::instance = scene.Script<PuzzleLevelManager>("/Manager");
        tut = PuzzleTutorial::instance.get();
        ASSERT_NE(tut, nullptr);
    }
    bool Shown(const char* path) { return scene.Object(path)->activeInHierarchy(); }
    bool Unlocked(const char* part) {
        GameObject* p = scene.Object(part);
        return p->GetComponent<PolygonCollider2D>()->enabled() &&
               p->GetComponent<BoxCollider2D>()->enabled() &&
               p->GetComponent<SpriteRenderer>()->sortingOrder == 10;
    }
};

TEST_F(Tutorial, EachStepUnlocksOnePieceAndMovesTheHand) {
    tut->Next(1);
    EXPECT_FALSE(Shown("/Tutorial/H0"));
    EXPECT_TRUE(Shown("/Tutorial/H1"));
    EXPECT_TRUE(Unlocked("/P1"));
    EXPECT_FALSE(Unlocked("/P2"));
    EXPECT_FALSE(Shown("/Tutorial/Card"));

    tut->Next(2);
    EXPECT_TRUE(Shown("/Tutorial/H2"));
    EXPECT_TRUE(Shown("/Tutorial/Shade"));
    EXPECT_TRUE(Shown("/Tutorial/Card"));
    EXPECT_TRUE(Unlocked("/P2"));
}

TEST_F(Tutorial, TheTipCountsOnceAndOnlyWhileItsHandIsShown) {
    PuzzleLevelManager& m = *PuzzleLevelManager::instance.get();
    m.Counter = 1;
    tut->Tut3();  // step 1: the tip's hand is not up yet
    EXPECT_EQ(m.Counter, 1);

    m.Counter = 2;
    tut->Next(2);
    tut->Tut3();
    EXPECT_EQ(m.Counter, 3);
    EXPECT_FALSE(Shown("/Tutorial/H2"));
    EXPECT_FALSE(Shown("/Tutorial/Shade"));
    EXPECT_FALSE(Shown("/Tutorial/Card"));
    EXPECT_TRUE(Shown("/Tutorial/H3"));
    EXPECT_TRUE(Unlocked("/P3"));

    tut->Tut3();
    EXPECT_EQ(m.Counter, 3) << "a second press of the tip counts nothing";
}

TEST_F(Tutorial, StepsPastTheLastHandEndTheTutorial) {
    tut->Next(4);  // beyond the parts list: the hand moves, no piece to unlock
    EXPECT_TRUE(Shown("/Tutorial/H4"));
    tut->Next(5);
    EXPECT_FALSE(scene.Object("/Tutorial")->activeSelf());
}

}  // namespace
}  // namespace game::puzzletest
