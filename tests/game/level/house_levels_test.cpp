// The house levels' own work, played in the real level scenes: what ends each level, and the
// shortcuts that must not.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "game/level/GamanagerScript.h"
#include "game/level/levelData.h"
#include "game/vehicles/house/AreaClearance.h"
#include "game/vehicles/house/UnloadBay.h"
#include "game/vehicles/stunt/StuntGate.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using engine::Vector3;

struct HouseLevel : leveltest::LevelWorld {
    void Start(int level) {
        Play(Mode::HouseConstruction, level);
        ASSERT_NE(gm().ls.get(), nullptr);
    }
    bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    bool Completed() { return Shown(gm().Completepanel); }
    /// Holds the object still at a place for a few frames, as if it stood there.
    void Put(engine::GameObject* go, Vector3 at, float yaw = 0) {
        auto* rb = go->GetComponent<engine::Rigidbody>();
        if (rb) rb->SetIsKinematic(true);
        go->transform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
        world.RunFrames(3);
        if (rb) rb->SetIsKinematic(false);
    }
};

// Level 3: the yard is level once no heap is left on the marked ground, wherever the machine is.
TEST_F(HouseLevel, ThreeCompletesOnlyWhenTheLastHeapIsOffTheMarkedGround) {
    Start(3);
    auto* yard = At("/mode8lvl3/Yard")->GetComponent<AreaClearance>();
    ASSERT_NE(yard, nullptr);
    ASSERT_EQ(yard->Heaps.size(), 3u);
    for (int s = 0; s < 20; ++s) world.Advance(1);  // standing still
    EXPECT_FALSE(Completed());
    EXPECT_EQ(yard->left, 3);
    // The worker walks through the heaps: only a machine moves them.
    EXPECT_TRUE(
        engine::Physics::GetIgnoreLayerCollision(yard->Heaps[0]->layer(), gm().ls->Playerthird->layer()));
    const Vector3 c = yard->transform()->position();
    Put(yard->Heaps[0].get(), c + Vector3(-11, 0.4f, 0));
    Put(yard->Heaps[1].get(), c + Vector3(0, 0.4f, 0.5f));  // pushed about, still on it
    Put(yard->Heaps[2].get(), c + Vector3(11, 0.4f, 0));
    world.Advance(2);
    EXPECT_EQ(yard->left, 1);
    ASSERT_TRUE(yard->Count);
    EXPECT_EQ(yard->Count->text, "Heaps left: 1");
    EXPECT_FALSE(Completed());
    Put(yard->Heaps[1].get(), c + Vector3(0, 0.4f, -3.3f));  // on the edge line is not off
    world.Advance(0.5f);
    EXPECT_EQ(yard->left, 1);
    Put(yard->Heaps[1].get(), c + Vector3(0, 0.4f, -4.5f));
    world.Advance(2);
    EXPECT_TRUE(Completed());
    EXPECT_EQ(Int(keys::Constructoinlevelsplayed), 3);
}

// Levels 1, 5 and 8: the truck must stand in the bay, facing its way and stopped, before the
// Unload button shows; pressing it completes the level.
TEST_F(HouseLevel, TheUnloadButtonShowsOnlyForATruckParkedSquareInTheBay) {
    Start(8);
    auto* bay = At("/mode8lvl8/Bay")->GetComponent<UnloadBay>();
    ASSERT_NE(bay, nullptr);
    engine::GameObject* truck = gm().Player.get();
    const Vector3 at = bay->transform()->position() + Vector3(0, 0.6f, 0);
    const float yaw = bay->transform()->eulerAngles().y;
    Put(truck, at + Vector3(0, 0, 4), yaw);  // beside the bay
    EXPECT_FALSE(Shown(gm().UnloadTruckBtn));
    Put(truck, at, yaw + 90);  // across it
    world.Advance(0.5f);
    EXPECT_FALSE(Shown(gm().UnloadTruckBtn));
    EXPECT_FALSE(Completed());
    Put(truck, at, yaw + 10);
    world.Advance(0.5f);
    ASSERT_TRUE(Shown(gm().UnloadTruckBtn));
    gm().unloadtruck();
    world.Advance(5);
    EXPECT_TRUE(Completed());
}

// Level 14: the finish shows only after the worker has been to every corner point, in order.
TEST_F(HouseLevel, FourteenFinishesOnlyAfterEveryPointInOrder) {
    Start(14);
    world.Advance(1);
    engine::GameObject* worker = gm().ls->Playerthird.get();
    engine::GameObject* finish = At("/mode8lvl14/Finish");
    ASSERT_TRUE(worker && finish);
    EXPECT_FALSE(finish->activeSelf());
    Put(worker, finish->transform()->position());
    Put(worker, At("/mode8lvl14/Point3")->transform()->position());  // not yet its turn
    EXPECT_FALSE(At("/mode8lvl14/Point3")->GetComponent<StuntGate>()->passed);
    for (int i = 1; i <= 4; ++i)
        Put(worker, At("/mode8lvl14/Point" + std::to_string(i))->transform()->position());
    EXPECT_TRUE(finish->activeSelf());
    EXPECT_FALSE(Completed());
    Put(worker, finish->transform()->position() + Vector3(0, 0.2f, 0));
    world.Advance(1.5f);
    EXPECT_TRUE(Completed());
}

TEST_F(HouseLevel, TwoClosesTheCustomizationHintAndGivesTheControlsBack) {
    Start(2);
    world.Advance(5.5f);
    ASSERT_TRUE(Shown(gm().Customizebtn));
    EXPECT_FALSE(Shown(gm().Controls));
    world.Advance(6);
    EXPECT_FALSE(Shown(gm().Customizebtn));
    EXPECT_TRUE(Shown(gm().Controls));
    EXPECT_TRUE(Shown(gm().Redbtn));
}

}  // namespace
}  // namespace game
