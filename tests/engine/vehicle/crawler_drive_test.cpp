// Skid steering of tracked machines: turning on the spot with the tracks running opposite ways,
// driving straight on the same inputs as a wheeled vehicle, and the track texture scrolling.
#include <cmath>

#include "VehicleFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CrawlerDrive.h"

namespace engine::test {
namespace {

// Each test gets a fresh world with a car standing on flat ground and its engine running, so a
// test only has to set inputs and advance time. The two pointers do not own anything; the objects
// belong to the world.
struct Crawler : ::testing::Test {
    World world;
    VehicleController* v = nullptr;
    CrawlerDrive* crawler = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        MakeGround(world);
        v = MakeCar(world, {0, 0.6f, 0});
        // With a steering angle of zero the wheels cannot turn the car, so the yaw measured in the
        // tests has to come from the tracks.
        v->maxSteerAngle = 0;
        v->maxspeed = 15;
        crawler = v->gameObject()->AddComponent<CrawlerDrive>();
        v->StartEngine();
        world.Advance(1);
    }
    float Yaw() const { return v->transform()->eulerAngles().y; }
};

TEST_F(Crawler, TurnsOnTheSpotWithOneTrackForwardAndOneBack) {
    const Vector3 start = v->transform()->position();
    // The inputs start with throttle and have steer in third place; with no throttle here, steer
    // alone must turn the machine.
    v->SetInputs({0, 0, 1, 0});
    world.Advance(2);
    // DeltaAngle folds the yaw into -180 to 180, so 357 reads as -3. The comparison below
    // therefore holds only while two seconds of turning stay under 180 degrees.
    const float turned = Mathf::DeltaAngle(0, Yaw());
    EXPECT_NEAR(turned, 2 * crawler->spotTurnRateDeg, 10);
    const Vector3 moved = v->transform()->position() - start;
    EXPECT_LT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 0.5f);
    EXPECT_GT(crawler->leftTrackSpeed(), 0);
    EXPECT_LT(crawler->rightTrackSpeed(), 0);

    // The same time at opposite steer undoes the first turn, which brings the yaw back to about
    // zero.
    v->SetInputs({0, 0, -1, 0});
    world.Advance(2);
    EXPECT_NEAR(Mathf::DeltaAngle(0, Yaw()), 0, 10);
    EXPECT_LT(crawler->leftTrackSpeed(), 0);
}

TEST_F(Crawler, DrivesStraightAndHoldsItsHeadingWithoutSteer) {
    v->SetInputs({1, 0, 0, 0});
    world.Advance(3);
    EXPECT_GT(Z(v), 2);
    EXPECT_NEAR(Mathf::DeltaAngle(0, Yaw()), 0, 3);
    EXPECT_NEAR(crawler->leftTrackSpeed(), crawler->rightTrackSpeed(), 1e-4f);
    EXPECT_GT(crawler->leftTrackSpeed(), 0);
}

TEST_F(Crawler, TrackTextureScrollsWithTrackSpeedAndStopsWithTheEngine) {
    auto* left = world.CreateGameObject("TrackL")->AddComponent<MeshRenderer>();
    crawler->leftTrack = left;
    v->SetInputs({0, 0, 1, 0});
    world.Advance(0.5f);
    const float moving = left->material()->mainTextureOffset.y;
    EXPECT_NE(moving, 0);
    v->KillEngine();
    world.Advance(1.0f);
    // Read a second after the engine stops, when the tracks have had time to run down; half a
    // second more may then shift the texture by 0.01 at most.
    const float stopped = left->material()->mainTextureOffset.y;
    world.Advance(0.5f);
    EXPECT_NEAR(left->material()->mainTextureOffset.y, stopped, 0.01f);
}

}  // namespace
}  // namespace engine::test
