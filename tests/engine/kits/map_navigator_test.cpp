/*
 * Drives one MapNavigator through its mini map, full screen and hidden states in a single
 * scenario, so each block starts from the state the previous one left. The views, pin, arrow and
 * camera are plain objects assigned before the first Step, and changes of player or target are
 * checked after another Step. Hide and ShowNavigator are checked with no Step after them, so they
 * must switch the objects at once.
 */
#include <gtest/gtest.h>

#include "engine/kits/MapNavigator.h"

namespace engine {
namespace {

TEST(MapNavigatorTest, PresentationsShowTheirObjectsAndTheMarkerPointsAtTheTarget) {
    World world;
    world.MakeCurrent();
    GameObject* player = world.CreateGameObject("Player");
    player->transform()->SetPosition({10, 0, 10});
    auto* map = world.CreateGameObject("Map")->AddComponent<MapNavigator>();
    map->player = player->transform();
    map->mapCamera = world.CreateGameObject("MapCamera")->transform();
    map->fullScreenView = world.CreateGameObject("FullMap");
    map->navigatorView = world.CreateGameObject("MiniMap");
    map->targetPin = world.CreateGameObject("Pin")->transform();
    map->targetMarker = world.CreateGameObject("Arrow")->transform();
    world.Step();

    EXPECT_TRUE(map->isNavigator());
    EXPECT_TRUE(map->navigatorView->activeSelf());
    EXPECT_FALSE(map->fullScreenView->activeSelf());
    EXPECT_FALSE(map->targetPin->gameObject()->activeSelf());  // no target yet

    map->ShowFullScreen(0.5f);
    world.Step();
    EXPECT_TRUE(map->isFullScreen());
    EXPECT_TRUE(map->fullScreenView->activeSelf());
    EXPECT_FALSE(map->navigatorView->activeSelf());
    // The argument 0.5 blends between the two heights, so the camera sits at their midpoint.
    EXPECT_NEAR(map->mapCamera->position().y, 0.5f * (map->fullScreenMinHeight + map->fullScreenMaxHeight),
                1e-3f);

    map->SetTarget({20, 0, 10});  // due east of the player
    world.Step();
    EXPECT_TRUE(map->hasTarget());
    EXPECT_EQ(map->targetPin->position(), Vector3(20, 0, 10));
    EXPECT_NEAR(map->distanceToTarget(), 10.0f, 1e-4f);
    // A dot product above 0.999 lets the arrow be off by about 2.6 degrees at most.
    EXPECT_GT(Vector3::Dot(map->targetMarker->forward(), Vector3::right()), 0.999f);

    // From (20, 0, 0) to the target at (20, 0, 10) the direction is +z. The target is not set
    // again, so the arrow has to follow the player's movement too.
    player->transform()->SetPosition({20, 0, 0});  // now the target is due north
    world.Step();
    EXPECT_GT(Vector3::Dot(map->targetMarker->forward(), Vector3::forward()), 0.999f);

    map->Hide();
    EXPECT_EQ(map->state(), MapNavigator::State::Hidden);
    EXPECT_FALSE(map->fullScreenView->activeSelf());
    EXPECT_FALSE(map->navigatorView->activeSelf());
    EXPECT_FALSE(map->mapCamera->gameObject()->activeSelf());
    map->ShowNavigator();
    EXPECT_TRUE(map->navigatorView->activeSelf());
    EXPECT_TRUE(map->mapCamera->gameObject()->activeSelf());
}

}  // namespace
}  // namespace engine
