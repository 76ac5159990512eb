// Key and controller focus: arrows / d-pad move between reachable controls, Return / A presses,
// and a grid layout places its children in rows.
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiNavigation.h"

namespace engine::uitest {
namespace {

// Fixture for focus movement: the buttons append themselves to clicked, so a test can tell moving
// the focus from pressing, and see the order of presses.
class UiNavigationTest : public UiTest {
protected:
    // Three buttons in an L: A top-left, B right of A, C below A; a panel covers D.
    void SetUp() override {
        canvas = MakeCanvas("Canvas");
        canvas->GetComponent<RectTransform>()->StretchToParent();
        canvas->AddComponent<UiFocusNavigation>();
        a = MakeButton("A", canvas, {100, 100, 100, 50}, "A");
        b = MakeButton("B", canvas, {400, 110, 100, 50}, "B");
        c = MakeButton("C", canvas, {100, 300, 100, 50}, "C");
        d = MakeButton("D", canvas, {700, 500, 100, 50}, "D");
        // Made after D, so it is drawn on top. It spans (650, 450) to (950, 650) and hides all of
        // D, which spans (700, 500) to (800, 550).
        MakeImage("Cover", canvas, {650, 450, 300, 200});
        for (Button* x : {a, b, c, d}) x->onClick.AddListener([this, x] { clicked.push_back(x); });
        world.Step();
    }
    // Sends a whole key stroke within one frame: down and up are both queued before the single
    // step, so no key stays held between calls.
    void Key(const char* name) {
        input().InjectKey(name, true);
        input().InjectKey(name, false);
        world.Step();
    }
    // Null until a key has given some control the focus.
    GameObject* Focus() { return events().currentSelectedGameObject(); }

    GameObject* canvas = nullptr;
    Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    std::vector<Button*> clicked;
};

// With nothing focused, the first arrow picks a starting control instead of moving, so DownArrow
// lands on A and not on C. The path is then A, B, back to A, and C by the d-pad.
TEST_F(UiNavigationTest, FirstKeyFocusesTheTopLeftThenArrowsMove) {
    Key("DownArrow");
    EXPECT_EQ(Focus(), a->gameObject());
    EXPECT_EQ(a->currentSelectionState(), SelectionState::Selected);
    Key("RightArrow");
    EXPECT_EQ(Focus(), b->gameObject());
    Key("LeftArrow");
    Key("JoystickDPadDown");
    EXPECT_EQ(Focus(), c->gameObject());
    Key("DownArrow");
    EXPECT_EQ(Focus(), c->gameObject()) << "the covered button cannot take the focus";
    EXPECT_TRUE(clicked.empty());
}

// The first Return only gives A the focus. The second clicks A, and after the move right the
// controller button clicks B, which makes two clicks from three pressing keys.
TEST_F(UiNavigationTest, ReturnAndAPressTheFocusedControl) {
    Key("Return");  // nothing focused yet: focus only
    EXPECT_TRUE(clicked.empty());
    Key("Return");
    Key("RightArrow");
    Key("JoystickA");
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[0], a);
    EXPECT_EQ(clicked[1], b);
    b->interactable = false;
    Key("JoystickA");
    EXPECT_EQ(clicked.size(), 2u) << "a control that stopped taking input is not pressed";
}

// The buttons themselves stay usable; disabling the canvas's navigation component alone must keep
// both arrows and Return from having any effect.
TEST_F(UiNavigationTest, OnlyTreesThatAskForItTakeTheKeys) {
    canvas->GetComponent<UiFocusNavigation>()->SetEnabled(false);
    Key("DownArrow");
    Key("Return");
    EXPECT_EQ(Focus(), nullptr);
    EXPECT_TRUE(clicked.empty());
}

// Seven cells in three columns fill rows of 3, 3 and 1. Neighbours are 100+20=120 apart across and
// 50+10=60 apart down, so cell 3 starts the second row at y 60 and cell 6 the third at y 120.
TEST_F(UiNavigationTest, GridPlacesChildrenInRowsOfItsColumnCount) {
    GameObject* grid = MakeRect("Grid", canvas, {0, 0, 1280, 720});
    // The grid is inactive while the layout is added and configured, so the layout done on
    // activation already sees the final cell size, spacing and column count.
    grid->SetActive(false);
    std::vector<GameObject*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(MakeRect(("Cell" + std::to_string(i)).c_str(), grid, {0, 0, 1, 1}));
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 50};
    layout->spacing = {20, 10};
    layout->constraintCount = 3;
    grid->SetActive(true);  // laid out when enabled
    const auto at = [&](int i) { return ComputeLayout(cells[static_cast<size_t>(i)]).reference(); };
    // A row is 3*100 + 2*20 = 340 wide and is centred in the 1280-wide grid, so it starts half of
    // that, 170, left of 640.
    EXPECT_FLOAT_EQ(at(0).x, 640 - 170);
    EXPECT_FLOAT_EQ(at(0).y, 0);
    EXPECT_FLOAT_EQ(at(1).x - at(0).x, 120);
    EXPECT_FLOAT_EQ(at(3).x, at(0).x);
    EXPECT_FLOAT_EQ(at(3).y, 60);
    EXPECT_FLOAT_EQ(at(6).y, 120);
    // The cells were created 1x1, so this width shows that the layout sets size as well as
    // position.
    EXPECT_FLOAT_EQ(at(6).width, 100);
}

}  // namespace
}  // namespace engine::uitest
