// Every puzzle level played to its completion panel in the real scene, only through the pointer
// (app::Automation's pointer and click verbs): press a piece in the tray, drag it over the slot of
// the same picture part, let go when it shows green; scroll the tray by dragging its free space
// when no piece is in sight; close the tutorial's tip with its button. A stuck run names the level
// and the step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Automation.h"
#include "engine/Script.h"
#include "game/puzzle/Drag.h"
#include "game/puzzle/PuzzleLevelManager.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;
using game::Drag;
using game::PuzzleLevelManager;

// The board plane and the tray's free middle column, in reference pixels.
constexpr float kTrayGapX = 1120;

class Solver {
public:
    Solver(World& world, app::Automation& driver, int level)
        : world_(world), driver_(driver), level_(level) {}

    std::string failure;
    int placed = 0, scrolls = 0;

    bool Fail(const std::string& step, const std::string& why) {
        failure = "level " + std::to_string(level_) + ": stuck at '" + step + "': " + why;
        return false;
    }
    bool Ok(const app::StepResult& r, const std::string& step) { return r.ok || Fail(step, r.message); }

    /// Where an object shows on the screen, reference pixels from the top left.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 Screen(const GameObject* go) {
        const Vector3 v = Camera::main()->WorldToViewportPoint(go->transform()->position());
        return {v.x * kUiReferenceWidth, (1 - v.y) * kUiReferenceHeight};
    }
    static bool OnScreen(const GameObject* go) {
        const Vector2 p = Screen(go);
        return p.y > 60 && p.y < kUiReferenceHeight - 60 && p.x > 0 && p.x < kUiReferenceWidth;
    }

    GameObject* Board() const {
        PuzzleLevelManager* m = PuzzleLevelManager::instance.get();
        GameObject* b = m ? m->CurrentLevel.get() : nullptr;
        return b && b->activeInHierarchy() ? b : nullptr;
    }

    std::vector<Drag*> PiecesLeft() const {
        std::vector<Drag*> out;
        if (GameObject* b = Board())
            for (Drag* d : b->GetComponentsInChildren<Drag>(false)) out.push_back(d);
        return out;
    }

    /// The tutorial's tip with its button, when it is up.
    bool CloseTipIfShown() {
        GameObject* b = Board();
        Transform* okT = b ? b->transform()->Find("Tutorial/TipCard/OK") : nullptr;
        GameObject* ok = okT ? okT->gameObject() : nullptr;
        if (!ok || !ok->activeInHierarchy()) return true;
        return Ok(driver_.Click(ok->path(), false), "close the tip");
    }

    /// Presses the piece, drags it over its slot in small moves and lets go once it shows green.
    bool Place(Drag* piece) {
        const std::string step = "place " + piece->gameObject()->name();
        Transform* slotT = Board()->transform()->Find("Slots/" + piece->gameObject()->name());
        GameObject* slot = slotT ? slotT->gameObject() : nullptr;
        if (!slot) return Fail(step, "no slot of that name");
        const Ref<GameObject> ref(piece->gameObject());
        const Vector2 from = Screen(piece->gameObject());
        if (!Ok(driver_.PointerDown(from), step) || !Ok(driver_.Frames(2), step)) return false;
        // The first drag frame has grown the piece about its middle, which stays under the finger.
        const Vector2 to = Screen(slot);
        const int moves = 12;
        for (int i = 1; i <= moves; ++i) {
            if (!Ok(driver_.PointerMove(Lerp(from, to, static_cast<float>(i) / moves)), step)) return false;
            if (!Ok(driver_.Frames(1), step)) return false;
        }
        if (!Ok(driver_.Frames(3), step)) return false;
        const bool green = piece->GetComponent<SpriteRenderer>()->color == Color(0, 1, 0, 1);
        if (!Ok(driver_.PointerUp(to), step) || !Ok(driver_.Frames(2), step)) return false;
        if (!green) return Fail(step, "the piece did not turn green over its slot");
        if (ref && ref->activeSelf()) return Fail(step, "the piece stayed after a green drop");
        ++placed;
        return true;
    }

    /// Drags the tray's free middle column up to bring lower pieces into view.
    bool ScrollTray() {
        const Vector2 from{kTrayGapX, 600}, to{kTrayGapX, 200};
        const std::string step = "scroll the tray";
        ++scrolls;
        if (!Ok(driver_.PointerDown(from), step) || !Ok(driver_.Frames(1), step)) return false;
        for (int i = 1; i <= 8; ++i)
            if (!Ok(driver_.PointerMove(Lerp(from, to, i / 8.0f)), step) || !Ok(driver_.Frames(1), step))
                return false;
        return Ok(driver_.PointerUp(to), step) && Ok(driver_.Frames(1), step);
    }

    bool Solve() {
        if (!Ok(driver_.Wait(5.2f), "wait for the board") || !Board())
            return Fail("wait for the board", "no board shown");
        for (int guard = 0; guard < 200; ++guard) {
            if (!CloseTipIfShown()) return false;
            std::vector<Drag*> left = PiecesLeft();
            if (left.empty()) return true;
            // A piece the player can take: in sight and not locked by the tutorial.
            Drag* next = nullptr;
            for (Drag* d : left) {
                auto* outline = d->GetComponent<PolygonCollider2D>();
                if (OnScreen(d->gameObject()) && outline && outline->enabled()) {
                    next = d;
                    break;
                }
            }
            if (next) {
                if (!Place(next)) return false;
            } else if (!ScrollTray()) {
                return false;
            }
        }
        return Fail("place the pieces", "no progress");
    }

private:
    World& world_;
    app::Automation& driver_;
    int level_;
};

class PuzzleLevels : public ::testing::TestWithParam<int> {};

TEST_P(PuzzleLevels, FinishThroughThePointerAndNextGoesOn) {
    const int level = GetParam();
    engine::testing::HeadlessGame game("PuzzleMode");
    ASSERT_TRUE(game.world) << game.error;
    engine::World* world = game.world.get();
    app::Automation driver(*world);
    // What the menu writes when the level is launched and open.
    driver.SetPrefInt("PuzzleLevelSelected", level);
    driver.SetPrefInt("PuzzleLevelUnlocked", level);
    ASSERT_TRUE(game.Start()) << game.error;

    Solver solver(*world, driver, level);
    ASSERT_TRUE(solver.Solve()) << solver.failure;
    // Levels whose pieces fill more than a screen of tray are only finished by scrolling it.
    EXPECT_EQ(solver.scrolls > 0, level >= 3) << solver.scrolls << " scrolls";
    EXPECT_GE(solver.placed, 4);
    EXPECT_TRUE(driver.Wait(2.2f).ok);
    const app::StepResult shown = driver.ExpectActive("/Canvas/LevelCompletePanel", true);
    ASSERT_TRUE(shown.ok) << "level " << level << ": " << shown.message;
    EXPECT_TRUE(driver.ExpectPrefInt("PuzzleLevelUnlocked", level + 1).ok);

    const app::StepResult next = driver.Click("/Canvas/LevelCompletePanel/Card/Next", false);
    ASSERT_TRUE(next.ok) << next.message;
    EXPECT_TRUE(driver.ExpectActive("/Canvas/LevelCompletePanel", false).ok);
    EXPECT_TRUE(driver.Wait(2.5f).ok);
    if (level < 8) {
        EXPECT_TRUE(driver.ExpectPrefInt("PuzzleLevelSelected", level + 1).ok);
        EXPECT_TRUE(driver.ExpectActive("/Canvas/DisplayImage/Picture" + std::to_string(level + 1), true).ok);
    } else {
        const app::StepResult menu = driver.ExpectScene("MainMenu");
        EXPECT_TRUE(menu.ok) << menu.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Puzzle, PuzzleLevels, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
