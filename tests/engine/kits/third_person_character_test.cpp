/*
 * Walks a ThirdPersonCharacter over a flat box with injected key presses and reads the result from
 * the transforms. The phases build on each other: settle, walk along +z, turn on the spot, then
 * walk the new way. Each press is matched by a release, so that it does not carry over into the
 * next phase.
 */
#include <gtest/gtest.h>

#include "engine/kits/ThirdPersonCharacter.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Input.h"

namespace engine {
namespace {

TEST(ThirdPersonCharacterTest, WalksFromTheAxesWithACapsuleBodyAndItsCamera) {
    World world;
    world.MakeCurrent();
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    // One unit thick and centred at y -0.5, so the walking surface is at y 0.
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    GameObject* person = world.CreateGameObject("Person");
    person->transform()->SetPosition({0, 0.05f, 0});
    auto* character = person->AddComponent<ThirdPersonCharacter>();
    GameObject* cam = world.CreateGameObject("PersonCam");
    character->followCamera = cam->transform();
    // The test adds neither component, so the character has to bring both along itself.
    ASSERT_NE(person->GetComponent<CapsuleCollider>(), nullptr);
    ASSERT_NE(person->GetComponent<Rigidbody>(), nullptr);
    world.Advance(0.5f);

    auto& input = world.GetSystem<InputSystem>();
    input.InjectKey("W", true);
    world.Advance(2.0f);
    input.InjectKey("W", false);
    const Vector3 p = person->transform()->position();
    EXPECT_GT(p.z, 2.0f);
    EXPECT_NEAR(p.x, 0.0f, 0.1f);
    EXPECT_NEAR(p.y, 0.0f, 0.1f);                           // stands on the ground
    EXPECT_LT(cam->transform()->position().z, p.z - 3.0f);  // the camera trails behind

    input.InjectKey("D", true);  // turn right on the spot
    world.Advance(0.8f);
    input.InjectKey("D", false);
    world.Advance(0.5f);
    const float yaw = person->transform()->eulerAngles().y;
    // The range is wide because only the rough direction matters: between 30 and 150 degrees the
    // sine is at least 0.5, so walking forward must gain x.
    EXPECT_GT(yaw, 30.0f);
    EXPECT_LT(yaw, 150.0f);
    EXPECT_NEAR(person->transform()->position().z, p.z, 0.3f);
    input.InjectKey("W", true);  // and walk the new way
    world.Advance(1.5f);
    input.InjectKey("W", false);
    EXPECT_GT(person->transform()->position().x, 1.0f);
    EXPECT_GT(Vector3::Dot(person->transform()->up(), Vector3::up()), 0.999f);
}

}  // namespace
}  // namespace engine
