// Every on-screen control a level shows can be touched: nothing drawn over it (a dialogue box, a
// hint, a banner) takes the touch at its centre. The driver refuses to press a covered button,
// but the drive buttons are not buttons to it; this looks at all of them once the level has
// opened. With adverts on screen (a banner at the top or the bottom, the rectangle at the
// bottom left) no advert lies over a control or over a text the player reads (titles, counters,
// instructions, timers), on every screen of the menu and of each mode's first and last level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "engine/Script.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/vehicle/VehicleDashboardInput.h"
#include "game/core/Modes.h"
#include "support/HeadlessGame.h"
#include "support/LevelLaunch.h"

namespace {

using namespace engine;

bool Within(const GameObject* hit, const GameObject* control) {
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == control) return true;
    return false;
}

std::string PathOf(const GameObject* go) {
    std::string path;
    for (const Transform* t = go->transform(); t; t = t->parent())
        path = "/" + t->gameObject()->name() + path;
    return path;
}

// A panel that takes the whole screen while it is up (pause, results, loading): what it covers is
// meant to wait behind it. The topmost object below the canvas that holds `hit` is the panel.
bool UnderModalPanel(World& world, GameObject* hit) {
    const Transform* t = hit ? hit->transform() : nullptr;
    while (t && t->parent() && !t->parent()->gameObject()->GetComponent<Canvas>()) t = t->parent();
    if (!t) return false;
    const Rect r = ComputeLayout(t->gameObject()).reference();
    const Rect safe = UiSafeArea(world);
    return r.width * r.height >= 0.4f * safe.width * safe.height;
}

// Controls under the pointer's centre that a touch there would not reach.
std::vector<std::string> CoveredControls(World& world, bool modalsAllowed = false) {
    std::vector<GameObject*> controls;
    for (auto* b : FindObjectsOfType<VehicleControlButton>())
        if (b->isActiveAndEnabled()) controls.push_back(b->gameObject());
    for (auto* s : FindObjectsOfType<Selectable>())
        if (s->isActiveAndEnabled() && s->IsInteractable()) controls.push_back(s->gameObject());
    EventSystem& es = world.GetSystem<EventSystem>();
    std::vector<std::string> covered;
    for (GameObject* go : controls) {
        const Rect r = ComputeLayout(go).reference();
        if (r.width <= 0 || r.height <= 0 || r.xMax() < 0 || r.yMax() < 0 || r.x > 1280 || r.y > 720)
            continue;
        GameObject* hit = es.Raycast(r.center());
        GameObject* taker = EventSystem::GetEventHandler<IPointerDownHandler>(hit);
        if (Within(hit, go) && taker == go) continue;
        // A part of the control that takes the press itself (a level's lock) is the control's own.
        if (modalsAllowed && (Within(hit, go) || UnderModalPanel(world, hit))) continue;
        covered.push_back(PathOf(go) + " under " + (hit ? PathOf(hit) : std::string("nothing")));
    }
    return covered;
}

struct Case {
    game::Mode mode;
    int level;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << game::ModeOf(c.mode).name << " level " << c.level;
}

class ControlsReachable : public ::testing::TestWithParam<Case> {};

TEST_P(ControlsReachable, NothingCoversAControlOnceTheLevelHasOpened) {
    const Case c = GetParam();
    engine::testing::HeadlessGame game("Gameplay");
    ASSERT_TRUE(game.world) << game.error;
    app::Automation driver(*game.world);
    engine::testing::WriteLevelLaunch(driver, c.mode, c.level);
    ASSERT_TRUE(game.Start()) << game.error;
    // Past the openings and cut scenes, with the level's first dialogue up.
    ASSERT_TRUE(driver.Wait(20).ok);
    const std::vector<std::string> covered = CoveredControls(*game.world);
    EXPECT_TRUE(covered.empty()) << ::testing::PrintToString(covered);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ControlsReachable,
    ::testing::Values(Case{game::Mode::AutoExcavator, 1}, Case{game::Mode::AutoExcavator, 8},
                      Case{game::Mode::ManualExcavator, 1}, Case{game::Mode::SteerExcavator, 1},
                      Case{game::Mode::Forklift, 1}, Case{game::Mode::Forklift, 9},
                      Case{game::Mode::Loader, 1}, Case{game::Mode::Loader, 10},
                      Case{game::Mode::SteerLoader, 1}, Case{game::Mode::Crane, 1},
                      Case{game::Mode::Crane, 6}, Case{game::Mode::HouseConstruction, 1},
                      Case{game::Mode::HouseConstruction, 2}, Case{game::Mode::RoadConstruction, 1},
                      Case{game::Mode::RoadConstruction, 9}, Case{game::Mode::Stunt, 1},
                      Case{game::Mode::Stunt, 6}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name(game::ModeOf(info.param.mode).name);
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name + "_" + std::to_string(info.param.level);
    });


// ---- adverts on screen ---------------------------------------------------------------------------

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Where a text's letters are: its rect, narrowed to the width and height the letters take at
// their size (an estimate, generous for the glyphs of the UI font) and placed by its alignment.
Rect InkOf(const Text& text, const UiElement& e) {
    const std::string shown = text.displayText();
    int lines = 1, longest = 0, run = 0;
    for (char ch : shown) {
        if (ch == '\n') {
            ++lines;
            run = 0;
            continue;
        }
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) longest = std::max(longest, ++run);
    }
    const float size = static_cast<float>(text.fontSize) * e.scale;
    const float w = std::min(e.rect.width, 0.6f * size * static_cast<float>(longest));
    const float h = std::min(e.rect.height, 1.2f * size * static_cast<float>(lines));
    const int a = static_cast<int>(text.alignment);
    const float x = e.rect.x + (e.rect.width - w) * static_cast<float>(a % 3) / 2;
    const float y = e.rect.y + (e.rect.height - h) * static_cast<float>(a / 3) / 2;
    return {x, y, w, h};
}

// Controls a touch cannot reach and texts an advert hides, on the screen as it is.
std::vector<std::string> HiddenByAdverts(World& world) {
    std::vector<std::string> found = CoveredControls(world, true);
    const std::vector<Rect> adverts = ShownBannerRects(world.services());
    if (adverts.empty()) found.push_back("no advert on screen to test against");
    for (const UiElement& e : CollectUi(world)) {
        if (auto* text = e.go->GetComponent<Text>(); text && IsShown(text) && !text->displayText().empty()) {
            const Rect ink = InkOf(*text, e);
            for (const Rect& ad : adverts)
                if (Overlap(ink, ad)) found.push_back("text \"" + text->displayText() + "\" at " + PathOf(e.go) + " under an advert");
        }
        auto* control = e.go->GetComponent<Selectable>();
        const bool drive = e.go->GetComponent<VehicleControlButton>() != nullptr;
        if ((control && control->IsInteractable()) || drive)
            for (const Rect& ad : adverts)
                if (ad.Contains(e.rect.center())) found.push_back(PathOf(e.go) + " under an advert");
    }
    return found;
}

// A banner where a store build may put it, and the rectangle at the bottom left, both shown.
void ShowAdverts(app::Automation& driver, World& world, AdPosition banner) {
    AdvertService* ads = world.services().ads.get();
    ASSERT_NE(ads, nullptr);
    for (auto [size, at] : {std::pair{AdSize::Banner, banner}, std::pair{AdSize::MediumRectangle, AdPosition::BottomLeft}}) {
        const AdId id = ads->CreateBanner("test-banner", size, at);
        ads->LoadBanner(id);
        ads->ShowBanner(id);
    }
    ASSERT_TRUE(driver.Frames(3).ok);
}

const char* PositionName(AdPosition p) {
    return p == AdPosition::Top ? "top" : "bottom";
}

struct LevelScreens {
    game::Mode mode;
    int level;
    AdPosition banner;
};

void PrintTo(const LevelScreens& c, std::ostream* os) {
    *os << game::ModeOf(c.mode).name << " level " << c.level << ", banner at the " << PositionName(c.banner);
}

int LevelCount(game::Mode mode) {
    const std::pair<game::Mode, int> numbers[] = {
        {game::Mode::AutoExcavator, 1},   {game::Mode::ManualExcavator, 2}, {game::Mode::Forklift, 3},
        {game::Mode::Loader, 4},          {game::Mode::Crane, 5},           {game::Mode::SteerLoader, 6},
        {game::Mode::SteerExcavator, 7},  {game::Mode::HouseConstruction, 8},
        {game::Mode::RoadConstruction, 11}, {game::Mode::Stunt, 12}};
    const std::filesystem::path dir = std::filesystem::path(CSIM_TEST_DIR) / ".." / "content" / "scenes" / "levels";
    for (auto [m, n] : numbers)
        if (m == mode) {
            int count = 0;
            while (std::filesystem::exists(dir / ("mode" + std::to_string(n) + "lvl" + std::to_string(count + 1) + ".json")))
                ++count;
            return count;
        }
    return 0;
}

std::vector<LevelScreens> FirstAndLastLevels() {
    std::vector<LevelScreens> cases;
    for (AdPosition at : {AdPosition::Top, AdPosition::Bottom}) {
        for (game::Mode m : game::SharedSceneModes()) {
            if (m == game::Mode::FreeRoam) continue;
            for (int level : {1, LevelCount(m)}) cases.push_back({m, level, at});
        }
        cases.push_back({game::Mode::DrivingSchool, 1, at});
        cases.push_back({game::Mode::DrivingSchool, 7, at});
        cases.push_back({game::Mode::CraneLicence, 1, at});
        cases.push_back({game::Mode::CraneLicence, 5, at});
        cases.push_back({game::Mode::Puzzle, 1, at});
        cases.push_back({game::Mode::Puzzle, 8, at});
    }
    return cases;
}

class BesideAdverts : public ::testing::TestWithParam<LevelScreens> {};

// The level's screens with adverts up: loading, play, pause, and the result panels.
TEST_P(BesideAdverts, NoAdvertHidesAControlOrATextOfTheLevel) {
    const LevelScreens c = GetParam();
    const game::ModeInfo& info = game::ModeOf(c.mode);
    const bool shared = !info.selectionFlag.empty();
    // Each screen on a game of its own, so that one panel never sits over another.
    auto play = [&](const std::string& screen, const std::function<void(app::Automation&)>& reach) {
        SCOPED_TRACE(screen);
        engine::testing::HeadlessGame game(shared ? "Gameplay" : std::string(info.sceneName));
        ASSERT_TRUE(game.world) << game.error;
        app::Automation driver(*game.world);
        driver.SetPrefInt("QuailitySetting", 5);
        if (shared) {
            for (game::Mode m : game::SharedSceneModes())
                if (!game::ModeOf(m).selectionFlag.empty())
                    driver.SetPrefInt(game::ModeOf(m).selectionFlag, m == c.mode ? 1 : 0);
            driver.SetPrefInt("FreeRoamMode", 0);
            driver.SetPrefInt(info.levelStartKey, c.level);
        } else {
            driver.SetPrefInt(c.mode == game::Mode::DrivingSchool  ? "DrivingLevel"
                              : c.mode == game::Mode::CraneLicence ? "CraneLicenseLevel"
                                                                   : "PuzzleLevelSelected",
                              c.level);
            driver.SetPrefInt(c.mode == game::Mode::Puzzle ? "PuzzleLevelUnlocked" : "DrivingLevelPlayed", 8);
        }
        ASSERT_TRUE(game.Start()) << game.error;
        ShowAdverts(driver, *game.world, c.banner);
        reach(driver);
        const std::vector<std::string> hidden = HiddenByAdverts(*game.world);
        EXPECT_TRUE(hidden.empty()) << ::testing::PrintToString(hidden);
    };
    play("loading", [](app::Automation& d) { ASSERT_TRUE(d.Wait(0.3f).ok); });
    play("playing", [](app::Automation& d) { ASSERT_TRUE(d.Wait(20).ok); });
    play("paused", [](app::Automation& d) {
        ASSERT_TRUE(d.Wait(20).ok);
        ASSERT_TRUE(d.Click("Pause", true).ok);
        ASSERT_TRUE(d.Frames(2).ok);
    });
    if (!shared) return;
    play("complete", [](app::Automation& d) {
        ASSERT_TRUE(d.Wait(20).ok);
        ASSERT_TRUE(d.Call("", "GamanagerScript", "complete_call", std::nullopt).ok);
        ASSERT_TRUE(d.Wait(1.5f).ok);
    });
    play("failed", [](app::Automation& d) {
        ASSERT_TRUE(d.Wait(20).ok);
        ASSERT_TRUE(d.Call("", "GamanagerScript", "Failed_call", std::nullopt).ok);
        ASSERT_TRUE(d.Frames(2).ok);
    });
}

INSTANTIATE_TEST_SUITE_P(Levels, BesideAdverts, ::testing::ValuesIn(FirstAndLastLevels()),
                         [](const ::testing::TestParamInfo<LevelScreens>& info) {
                             std::string name(game::ModeOf(info.param.mode).name);
                             for (char& ch : name)
                                 if (ch == ' ' || ch == '-') ch = '_';
                             return name + "_" + std::to_string(info.param.level) + "_banner_" +
                                    PositionName(info.param.banner);
                         });

// ---- the menu ------------------------------------------------------------------------------------

// Buttons a player can press on the screen as it is, by path.
std::vector<std::string> PressableButtons(World& world) {
    std::vector<std::string> paths;
    for (const UiElement& e : CollectUi(world))
        if (auto* b = e.go->GetComponent<Button>(); b && b->isActiveAndEnabled() && b->IsInteractable())
            paths.push_back(PathOf(e.go));
    return paths;
}

class MenuBesideAdverts : public ::testing::TestWithParam<AdPosition> {};

// Every screen one or two presses away from the main menu, and the level lists' vehicle selection
// and loading screens, with every mode open.
TEST_P(MenuBesideAdverts, NoAdvertHidesAControlOrATextOfAnyMenuScreen) {
    const AdPosition at = GetParam();
    auto open = [&](const std::vector<std::string>& presses, std::vector<std::string>* next) {
        std::string trace = "main menu";
        for (const std::string& p : presses) trace += " > " + p;
        SCOPED_TRACE(trace);
        engine::testing::HeadlessGame game("MainMenu");
        ASSERT_TRUE(game.world) << game.error;
        app::Automation driver(*game.world);
        driver.SetPrefInt("npa", 0);
        driver.SetPrefInt("FirsttimeCOINS", 1);
        for (const char* key : {"ManualEXC_Unlocked", "ForkLift_Unlocked", "Loader_Unlocked", "Crane_Unlocked",
                                "RoadConstruction_Unlocked", "FreeRoam_Unlocked"})
            driver.SetPrefInt(key, 1);
        ASSERT_TRUE(game.Start()) << game.error;
        ASSERT_TRUE(driver.Wait(1.5f).ok);
        ShowAdverts(driver, *game.world, at);
        for (const std::string& p : presses) {
            const auto r = driver.Click(p, false);
            ASSERT_TRUE(r.ok) << r.message;
            ASSERT_TRUE(driver.Frames(2).ok);
        }
        const std::vector<std::string> hidden = HiddenByAdverts(*game.world);
        EXPECT_TRUE(hidden.empty()) << ::testing::PrintToString(hidden);
        if (next) *next = PressableButtons(*game.world);
    };
    std::vector<std::string> first;
    open({}, &first);
    for (const std::string& a : first) {
        if (a.ends_with("/Quit")) continue;  // the quit panel's Yes ends the run
        std::vector<std::string> second;
        open({a}, &second);
        if (!a.ends_with("/Play")) continue;
        for (const std::string& b : second) {
            std::vector<std::string> third;
            open({a, b}, &third);
            // A level list: its first level's vehicle selection, and the loading screen after it.
            for (const std::string& c : third)
                if (c.ends_with("/Level1")) {
                    std::vector<std::string> fourth;
                    open({a, b, c}, &fourth);
                    for (const std::string& d : fourth)
                        if (d.ends_with("/SelectVehicle/Play")) open({a, b, c, d}, nullptr);
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuBesideAdverts, ::testing::Values(AdPosition::Top, AdPosition::Bottom),
                         [](const ::testing::TestParamInfo<AdPosition>& info) {
                             return std::string("banner_") + PositionName(info.param);
                         });


// ---- the engine button ---------------------------------------------------------------------------

// Its lamp (red, then green once the engine runs) sits beside the words, not over their first letter.
TEST(EngineButton, ItsLampSitsClearOfItsLabel) {
    for (auto [mode, level] : {std::pair{game::Mode::Crane, 1}, std::pair{game::Mode::RoadConstruction, 1},
                               std::pair{game::Mode::HouseConstruction, 2}, std::pair{game::Mode::Loader, 2}}) {
        SCOPED_TRACE(game::ModeOf(mode).name);
        engine::testing::HeadlessGame game("Gameplay");
        ASSERT_TRUE(game.world) << game.error;
        app::Automation driver(*game.world);
        for (game::Mode m : game::SharedSceneModes())
            if (!game::ModeOf(m).selectionFlag.empty())
                driver.SetPrefInt(game::ModeOf(m).selectionFlag, m == mode ? 1 : 0);
        driver.SetPrefInt("FreeRoamMode", 0);
        driver.SetPrefInt(game::ModeOf(mode).levelStartKey, level);
        ASSERT_TRUE(game.Start()) << game.error;
        ASSERT_TRUE(driver.Frames(3).ok);
        GameObject* label = game.world->FindByPath("/Canvas/HUD/EngineBtn/Textthis");
        ASSERT_NE(label, nullptr);
        Rect ink;
        for (const UiElement& e : CollectUi(*game.world))
            if (e.go == label) ink = InkOf(*label->GetComponent<Text>(), e);
        ASSERT_GT(ink.width, 0) << "the label is not shown";
        for (const char* lamp : {"/Canvas/HUD/EngineBtn/Redbtn", "/Canvas/HUD/EngineBtn/Greenbtn"})
            EXPECT_FALSE(Overlap(ComputeLayout(game.world->FindByPath(lamp)).reference(), ink)) << lamp;
    }
}

}  // namespace
