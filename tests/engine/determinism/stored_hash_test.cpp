// Stones settling and a vehicle driving give the same poses, bit for bit, as when these values were
// stored: a physics change that moves anything shows up here. When a change is meant to alter the
// simulation, run the test, check the new behaviour by eye (a scene and a screenshot) and store
// the printed hash.
#include <gtest/gtest.h>

#include <cstring>

#include "../vehicle/VehicleFixture.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Input.h"

namespace engine {
namespace {

uint64_t Fnv(uint64_t h, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        h ^= (bits >> (8 * i)) & 0xffu;
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t HashPoses(World& world) {
    uint64_t h = 1469598103934665603ull;
    world.ForEachObject([&](GameObject* g) {
        Vector3 p = g->transform()->position();
        Quaternion q = g->transform()->rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h = Fnv(h, v);
    });
    return h;
}

TEST(StoredDeterminism, StonesSettlingInAPit) {
    World world;
    GameObject* floor = world.CreateGameObject("Floor");
    floor->AddComponent<BoxCollider>()->SetSize({6, 1, 6});
    floor->transform()->SetPosition({0, -0.5f, 0});
    const Vector3 walls[] = {{3.2f, 1, 0}, {-3.2f, 1, 0}, {0, 1, 3.2f}, {0, 1, -3.2f}};
    for (const Vector3& w : walls) {
        GameObject* wall = world.CreateGameObject("Wall");
        wall->transform()->SetPosition(w);
        wall->AddComponent<BoxCollider>()->SetSize(std::abs(w.x) > 0 ? Vector3{0.4f, 2, 6.8f}
                                                                     : Vector3{6.8f, 2, 0.4f});
    }
    for (int i = 0; i < 60; ++i) {
        GameObject* stone = world.CreateGameObject("Stone");
        stone->transform()->SetPosition({-2.0f + 0.7f * static_cast<float>(i % 6),
                                         1.0f + 0.6f * static_cast<float>(i / 6),
                                         -1.5f + 0.5f * static_cast<float>(i % 5)});
        stone->AddComponent<SphereCollider>()->SetRadius(0.25f);
        stone->AddComponent<Rigidbody>()->SetMass(20);
    }
    for (int i = 0; i < 300; ++i) world.Step(0.02f);
    const uint64_t h = HashPoses(world);
    EXPECT_EQ(h, 12758492915994287537ull) << "stones hash is now " << h;
}

TEST(StoredDeterminism, AVehicleDrivingAndSteering) {
    World world;
    test::MakeGround(world);
    VehicleController* car = test::MakeCar(world, {0, 0.5f, 0});
    car->externalController = false;
    world.RunFrames(30);
    car->StartEngine();
    auto& input = world.GetSystem<InputSystem>();
    input.InjectKey("UpArrow", true);
    world.RunFrames(120);
    input.InjectKey("RightArrow", true);
    world.RunFrames(60);
    input.InjectKey("RightArrow", false);
    input.InjectKey("UpArrow", false);
    input.InjectKey("Space", true);
    world.RunFrames(60);
    const uint64_t h = HashPoses(world);
    EXPECT_EQ(h, 4466328564087247726ull) << "vehicle hash is now " << h;
}

}  // namespace
}  // namespace engine
