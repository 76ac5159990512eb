// Tweens land exactly on their targets, follow scaled time and replace each other per property.
#include <gtest/gtest.h>

#include "engine/kits/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    TweenTest() { world.MakeCurrent(); }
    World world;
    // Initialised after world because it is declared after it; swapping the two would call into a
    // world that is not constructed yet.
    GameObject* go = world.CreateGameObject("Truck");
};

// A quaternion and its negation describe the same rotation, so the sign of the dot product is
// dropped before it is compared with 1.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, RotateToEndsExactlyAtTheTargetAngles) {
    struct Case {
        Vector3 target;
        float halfwayYaw;  ///< expected local yaw after half the time, degrees
    };
    // Halfway yaws are read in the 0 to 360 range: the -360 turn has reached -180, read as 180,
    // and 270 goes by way of -90, so it has reached -45, read as 315.
    const Case cases[] = {
        {{0, 90, 0}, 45},
        {{0, 360, 0}, 180},   // a whole turn, not a standstill
        {{0, -360, 0}, 180},  // a whole turn the other way
        {{0, 270, 0}, 315},   // the short way round: -90
    };
    for (const Case& c : cases) {
        // Every case restarts from zero yaw, since the halfway values count from there.
        go->transform()->SetLocalRotation(Quaternion::identity());
        Tween::RotateTo(go->transform(), c.target, 1.0f);
        world.Advance(0.5f);
        EXPECT_NEAR(go->transform()->localEulerAngles().y, c.halfwayYaw, 1.0f) << c.target.y;
        // This makes 1.1 s in total, past the 1 s duration, so the tween must have finished and
        // left the active list.
        world.Advance(0.6f);
        ExpectSameRotation(go->transform()->localRotation(), Quaternion::Euler(c.target));
        EXPECT_EQ(Tween::activeCount(), 0);
    }
}

TEST_F(TweenTest, RollAndWorldSpaceTargets) {
    GameObject* parent = world.CreateGameObject("Parent");
    parent->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    go->transform()->SetParent(parent->transform(), false);
    // The parent is already turned, so writing these angles as a local rotation would add its 30
    // degrees on top and miss the world target.
    Tween::RotateTo(go->transform(), {0, 30, 40}, 0.5f, /*local=*/false);
    world.Advance(0.6f);
    ExpectSameRotation(go->transform()->rotation(), Quaternion::Euler(0, 30, 40));
}

TEST_F(TweenTest, FadesEndAtTheTargetColour) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->color = Color(1, 1, 1, 1);
    auto* image = world.CreateGameObject("Image")->AddComponent<Image>();
    image->color = Color(0, 0, 0, 0);
    Tween::FadeSpriteColor(sprite, Color(1, 0, 0, 0), 1.0f);
    Tween::FadeSpriteColor(image, Color(0.2f, 0.4f, 0.6f, 1), 2.0f);
    // The sprite is halfway through its 1 s here. After the next 2 s both fades are over, and the
    // end colours are compared without a tolerance.
    world.Advance(0.5f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.05f);
    world.Advance(2.0f);
    EXPECT_EQ(sprite->color.r, 1.0f);
    EXPECT_EQ(sprite->color.g, 0.0f);
    EXPECT_EQ(sprite->color.a, 0.0f);
    EXPECT_EQ(image->color.b, 0.6f);
    EXPECT_EQ(image->color.a, 1.0f);
}

TEST_F(TweenTest, NewTweenOfTheSamePropertyReplacesTheOld) {
    Tween::RotateTo(go->transform(), {0, 90, 0}, 1.0f);
    auto* sprite = go->AddComponent<SpriteRenderer>();
    Tween::FadeSpriteColor(sprite, Color::clear(), 1.0f);  // another property: both run
    EXPECT_EQ(Tween::activeCount(), 2);
    world.Advance(0.3f);
    // This turn ends at 0.8 s while the first would run until 1 s, so a first tween left alive
    // would write last and pull the rotation back to a yaw of 90.
    TweenHandle second = Tween::RotateTo(go->transform(), {0, 0, 20}, 0.5f);
    EXPECT_EQ(Tween::activeCount(), 2);
    world.Advance(1.0f);
    ExpectSameRotation(go->transform()->localRotation(), Quaternion::Euler(0, 0, 20));
    EXPECT_FALSE(second.active());
}

TEST_F(TweenTest, KillStopsWhereItIsAndPauseHolds) {
    bool completed = false;
    TweenHandle h = Tween::RotateTo(go->transform(), {0, 90, 0}, 1.0f);
    h.OnComplete([&] { completed = true; });
    world.Advance(0.5f);
    Time::SetTimeScale(0);
    const float yaw = go->transform()->localEulerAngles().y;
    world.Advance(1.0f);
    EXPECT_FLOAT_EQ(go->transform()->localEulerAngles().y, yaw);
    // Time runs again before the Kill, so the standstill that follows is due to Kill and not to
    // the pause.
    Time::SetTimeScale(1);
    h.Kill();
    world.Advance(1.0f);
    EXPECT_FLOAT_EQ(go->transform()->localEulerAngles().y, yaw);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, CompletionRunsOnceAndDestroyedTargetsDropOut) {
    int completions = 0;
    Tween::RotateTo(go->transform(), {0, 10, 0}, 0.2f).OnComplete([&] { ++completions; });
    world.Advance(1.0f);
    EXPECT_EQ(completions, 1);
    // Only 0.2 s of this 1 s tween pass, so the count can reach zero only because the target is
    // gone.
    Tween::RotateTo(go->transform(), {0, 50, 0}, 1.0f);
    world.Destroy(go);
    world.Advance(0.2f);
    EXPECT_EQ(Tween::activeCount(), 0);
}

}  // namespace
}  // namespace engine
