/*
 * Checks where a SmoothFollow camera ends up relative to its target, and that a zero rotation
 * damping stops it from swinging round. One test lets the camera settle over simulated time, the
 * other snaps it into place first and then turns the target.
 */
#include <gtest/gtest.h>

#include "engine/kits/SmoothFollow.h"

namespace engine {
namespace {

TEST(SmoothFollowTest, ConvergesBehindTheTarget) {
    World world;
    world.MakeCurrent();
    GameObject* target = world.CreateGameObject("Target");
    target->transform()->SetPosition({10, 1, 0});
    target->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
    auto* cam = world.CreateGameObject("Camera")->AddComponent<SmoothFollow>();
    cam->target = target->transform();
    cam->distance = 6;
    cam->height = 3;
    world.Advance(6.0f);
    const Vector3 p = cam->transform()->position();
    // The target faces +x, so 6 behind x 10 is x 4, and 3 above y 1 is y 4.
    EXPECT_NEAR(p.x, 4.0f, 0.05f);
    EXPECT_NEAR(p.y, 4.0f, 0.05f);
    EXPECT_NEAR(p.z, 0.0f, 0.05f);
    const Vector3 toTarget = (target->transform()->position() - p).normalized();
    EXPECT_GT(Vector3::Dot(cam->transform()->forward(), toTarget), 0.999f);
}

TEST(SmoothFollowTest, ZeroRotationDampingKeepsTheYaw) {
    World world;
    world.MakeCurrent();
    GameObject* target = world.CreateGameObject("Target");
    auto* cam = world.CreateGameObject("Camera")->AddComponent<SmoothFollow>();
    cam->target = target->transform();
    cam->rotationDamping = 0;
    // Snapping first takes distance and height out of play, so a later movement could come only
    // from the turned target.
    cam->SnapToTarget();
    const Vector3 before = cam->transform()->position();
    target->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    world.Advance(2.0f);
    EXPECT_NEAR(Vector3::Distance(cam->transform()->position(), before), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
