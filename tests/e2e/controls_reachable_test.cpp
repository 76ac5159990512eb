// Every on-screen control a level shows can be touched: nothing drawn over it (a dialogue box, a
// hint, a banner) takes the touch at its centre. The driver refuses to press a covered button,
// but the drive buttons are not buttons to it; this looks at all of them once the level has
// opened.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "engine/Script.h"
#include "engine/ui/EventSystem.h"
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

// Controls under the pointer's centre that a touch there would not reach.
std::vector<std::string> CoveredControls(World& world) {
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

}  // namespace
