// The shipped puzzle: eight boards whose pieces and slots pair up by name, piece counts that agree
// with the manager's table and grow from level to level, and a preview picture for each.
#include <algorithm>
#include <set>

#include "PuzzleFixture.h"
#include "game/puzzle/PuzzleTutorial.h"

namespace game::puzzletest {
namespace {

using namespace engine;

// Sorting makes the comparison independent of child order, and duplicates are kept for the caller
// to detect. A path that isn't found gives an empty list.
std::vector<std::string> NamesUnder(GameObject* board, const char* path) {
    std::vector<std::string> names;
    if (Transform* t = board->transform()->Find(path))
        for (int i = 0; i < t->childCount(); ++i) names.push_back(t->GetChild(i)->gameObject()->name());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PuzzleContent, EveryBoardPairsItsPiecesWithItsSlotsAndTheCountsAgree) {
    engine::testing::SceneFixture scene;
    scene.world.MakeCurrent();
    auto r = scene.scenes().LoadNow("PuzzleMode");
    ASSERT_TRUE(r.ok) << r.ErrorText();
    auto* m = scene.world.FindObjectOfType<PuzzleLevelManager>(true);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Levels.size(), 8u);
    ASSERT_EQ(m->Puzzles.size(), 8u);
    // Starting from zero forces level 1 to have at least one piece, so two missing branches, which
    // would compare equal as empty lists, still fail.
    size_t previous = 0;
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        // Levels count from 1 and the lists from 0: level 8 reads index 7.
        GameObject* board = m->Levels[static_cast<size_t>(level - 1)].get();
        ASSERT_NE(board, nullptr);
        EXPECT_FALSE(board->activeSelf()) << "a copy shows only after the preview";
        const std::vector<std::string> pieces = NamesUnder(board, "Tray/Content");
        const std::vector<std::string> slots = NamesUnder(board, "Slots");
        EXPECT_EQ(pieces, slots);
        // Equal lists alone would let a shared duplicate through: A, A, B on both sides match, but
        // the set holds two names against three.
        EXPECT_EQ(std::set<std::string>(pieces.begin(), pieces.end()).size(), pieces.size())
            << "names are unique";
        EXPECT_GT(pieces.size(), previous) << "each level has more pieces than the one before";
        previous = pieces.size();
        // The true includes inactive objects, which is needed because the board itself is inactive
        // here.
        auto* tutorial = board->GetComponentInChildren<PuzzleTutorial>(true);
        EXPECT_EQ(tutorial != nullptr, level == 1);
        // The tutorial's tip counts as one placed piece.
        EXPECT_EQ(m->Puzzles[static_cast<size_t>(level - 1)],
                  static_cast<int>(pieces.size()) + (tutorial ? 1 : 0));
        if (tutorial) {
            // Each piece has its entry in Parts, and Hands must be longer: four parts need at
            // least five hands.
            EXPECT_EQ(tutorial->Parts.size(), pieces.size());
            EXPECT_GT(tutorial->Hands.size(), tutorial->Parts.size()) << "the last step ends the tutorial";
        }
        // Preview pictures are found by child order, not by name, so reordering them under
        // DisplayImage would give levels the wrong picture.
        GameObject* picture = m->DisplayImage->transform()->GetChild(level - 1)->gameObject();
        auto* image = picture->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->sprite.get(), nullptr);
    }
}

}  // namespace
}  // namespace game::puzzletest
