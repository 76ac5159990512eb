/*
 * Records a drive of 240 steps, replays it and prints positions from both runs side by side. It
 * has no expectations, so the result has to be read by eye.
 */
#include <gtest/gtest.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include "engine/vehicle/VehicleRecorder.h"
#include "tests/engine/vehicle/VehicleFixture.h"
namespace engine {
TEST(ZZDebug, Rec) {
    World world; world.MakeCurrent(); test::MakeGround(world);
    VehicleController* car = test::MakeCar(world, {0, 0.5f, 0});
    car->autoReverse = false;
    auto* recorder = car->gameObject()->AddComponent<VehicleRecorder>();
    world.Advance(1.0f); car->StartEngine();
    recorder->Record();
    // One position is stored per step, a for the drive and b for the replay, so equal indices
    // compare the same step.
    std::vector<Vector3> a, b;
    car->SetInputs({.throttle = 1, .steer = 0.5f});
    for (int i = 0; i < 120; ++i) { world.Step(); a.push_back(car->transform()->position()); }
    car->SetInputs({.brake = 1});
    for (int i = 0; i < 120; ++i) { world.Step(); a.push_back(car->transform()->position()); }
    // The second call stops the recording, before Play starts.
    recorder->Record();
    car->SetInputs({});
    recorder->Play();
    for (int i = 0; i < 240; ++i) { world.Step(); b.push_back(car->transform()->position()); }
    // Every twentieth step gives 12 rows, from 0 to 220.
    for (int i = 0; i < 240; i += 20) printf("%d a(%.2f %.2f %.2f) b(%.2f %.2f %.2f)\n", i, a[i].x,a[i].y,a[i].z,b[i].x,b[i].y,b[i].z);
}
}
