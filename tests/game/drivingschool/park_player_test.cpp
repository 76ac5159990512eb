// The parking spot of the gameplay scene's levels: only the player's vehicle completes the level.
#include <gtest/gtest.h>

#include "game/drivingschool/ParkPlayer.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using namespace engine;

// Loads a parking spot beside a real forklift level and hands its trigger handler first a cone's
// collider, then the player's. The saved coin total tells whether the level was completed.
struct ParkPlayerTest : leveltest::LevelWorld {};

TEST_F(ParkPlayerTest, OnlyThePlayerDrivingOntoTheSpotCompletesTheLevel) {
    Play(Mode::Forklift, 1);
    // Additive loading keeps the level's manager and player alive beside the spot.
    auto r = scenes().LoadFromString(R"({"objects": [
      {"name": "Spot", "components": {"BoxCollider": {"isTrigger": true}, "ParkPlayer": {}}},
      {"name": "Cone", "components": {"BoxCollider": {}}}]})",
                                     "Spot.json", LoadSceneMode::Additive);
    ASSERT_TRUE(r.ok) << r.ErrorText();
    world.RunFrames(1);
    auto* spot = At("/Spot")->GetComponent<ParkPlayer>();
    // The spot's JSON names no manager, so it must have found the running one itself.
    ASSERT_EQ(spot->GMscript.get(), &gm());
    const int coins = Int(keys::totalcoins);
    spot->OnTriggerEnter(At("/Cone")->GetComponent<Collider>());
    EXPECT_EQ(Int(keys::totalcoins), coins);
    GameObject* player = gm().Player.get();
    ASSERT_NE(player, nullptr);
    spot->OnTriggerEnter(player->GetComponent<Collider>());
    // The player's entry pays 200 coins, while the cone before it paid nothing.
    EXPECT_EQ(Int(keys::totalcoins), coins + 200);
}

}  // namespace
}  // namespace game
