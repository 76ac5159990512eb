// Dragging pieces onto slots through the pointer: what a right, a wrong and a withdrawn drop do.
#include "PuzzleFixture.h"

namespace game::puzzletest {
namespace {

using namespace engine;

using DragPieces = PuzzleWorld;

// Follows one correct drop from press to reward. The piece is checked twice: in mid-drag, when it
// must be green and at full size, and again after the release, when it must be gone from the tray
// and its slot filled.
TEST_F(DragPieces, ADropOnItsOwnSlotFillsTheSlotAndLeavesTheTray) {
    Play(1);
    GameObject* a = Piece("A");
    // The false leaves the pointer pressed, so the checks below see the piece while it is still
    // held; the release is injected by hand afterwards.
    DragThrough(a, {{-3, 0, 0}}, false);
    Drag* d = DragOf("A");
    EXPECT_TRUE(d->Dragged);
    EXPECT_TRUE(d->Correct);
    EXPECT_EQ(a->GetComponent<SpriteRenderer>()->color, Color(0, 1, 0, 1));
    EXPECT_EQ(a->transform()->localScale(), Vector3(1, 1, 1)) << "board size while dragged";
    EXPECT_NEAR(a->transform()->position().x, -3, 0.02) << "the piece follows the finger";

    world.GetSystem<InputSystem>().InjectPointerUp(Screen({-3, 0, 0}));
    world.RunFrames(2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(manager().Counter, 1);
    EXPECT_TRUE(Slot("A")->GetComponent<SpriteRenderer>()->enabled()) << "the slot shows its picture";
    EXPECT_FALSE(Slot("A")->GetComponent<BoxCollider2D>()->enabled()) << "a filled slot takes no more pieces";
    EXPECT_EQ(manager().GetComponent<AudioSource>()->clip.get(), manager().Right.get());
}

// Each row drags piece A along its path and lets go at the last point. The colour expected just
// before release is red over a slot of another name and white over no slot, including after
// leaving the right one.
TEST_F(DragPieces, AnythingButAGreenDropSpringsBack) {
    struct Case {
        const char* name;
        std::vector<Vector3> path;
        Color whileOver;
    } cases[] = {
        {"on a slot of another name", {{-1, 0, 0}}, {1, 0, 0, 1}},
        {"over its own slot, then off it", {{-3, 0, 0}, {-2, 2, 0}}, Color::white()},
        {"on empty board", {{-2, -2.5f, 0}}, Color::white()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(1);
        GameObject* a = Piece("A");
        // Taken before the drag, because dragging changes both the position and the scale, and the
        // piece must return to exactly these values.
        const Vector3 rest = a->transform()->localPosition(), scale = a->transform()->localScale();
        DragThrough(a, c.path, false);
        EXPECT_EQ(a->GetComponent<SpriteRenderer>()->color, c.whileOver);
        EXPECT_FALSE(DragOf("A")->Correct);
        world.GetSystem<InputSystem>().InjectPointerUp(Screen(c.path.back()));
        world.RunFrames(2);
        EXPECT_TRUE(a->activeSelf());
        EXPECT_EQ(a->transform()->localPosition(), rest);
        EXPECT_EQ(a->transform()->localScale(), scale);
        EXPECT_EQ(a->GetComponent<SpriteRenderer>()->color, Color::white());
        EXPECT_TRUE(a->GetComponent<PolygonCollider2D>()->enabled()) << "it can be grabbed again";
        EXPECT_FALSE(a->GetComponent<BoxCollider2D>()->enabled());
        EXPECT_FALSE(DragOf("A")->Dragged);
        EXPECT_EQ(manager().Counter, 0);
        EXPECT_FALSE(Slot("A")->GetComponent<SpriteRenderer>()->enabled());
        EXPECT_EQ(manager().GetComponent<AudioSource>()->clip.get(), manager().Wrong.get());
    }
}

// The scale is 100 px to a unit and screen y grows downward, so 200 px left and 100 px down take
// the piece from (4.8, 2) to (2.8, 1). Were its middle to jump to the pointer, x would be 3.1,
// well outside the tolerance.
TEST_F(DragPieces, TheGrabOffsetIsKeptAndTheTrayDoesNotScrollUnderADrag) {
    Play(1);
    GameObject* a = Piece("A");
    auto* content = a->transform()->parent()->GetComponent<RectTransform>();
    const Vector2 contentAt = content->anchoredPosition;
    auto& input = world.GetSystem<InputSystem>();
    // Pressed 30 px right of its middle, moved 200 px left and 100 px down.
    const Vector2 grab = Screen(a->transform()->position()) + Vector2{30, 0};
    input.InjectPointerDown(grab);
    world.RunFrames(2);
    input.InjectPointerMove(grab + Vector2{-200, 100});
    world.RunFrames(2);
    EXPECT_NEAR(a->transform()->position().x, 4.8f - 2, 0.01);
    EXPECT_NEAR(a->transform()->position().y, 2 - 1, 0.01);
    EXPECT_EQ(content->anchoredPosition, contentAt);
    // The piece's parent is the scrolled content and its grandparent holds the ScrollRect, which
    // stays disabled until the release.
    EXPECT_FALSE(a->transform()->parent()->parent()->GetComponent<ScrollRect>()->enabled());
    input.InjectPointerUp(grab + Vector2{-200, 100});
    world.RunFrames(2);
    EXPECT_TRUE(a->transform()->parent()->parent()->GetComponent<ScrollRect>()->enabled());
}

}  // namespace
}  // namespace game::puzzletest
