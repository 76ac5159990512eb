/*
 * Compares the chase camera's position in each view with coordinates that can be worked out by
 * hand. The fixture puts a vehicle at (5, 0, 5) and the camera on an object of its own, linked
 * only through playerCar. A test changes the settings or the vehicle's pose, steps the world so
 * that the camera follows, and then reads the camera's transform.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/vehicle/VehicleCamera.h"

namespace engine {
namespace {

// The camera only needs the target's transform; no physics here.
class VehicleCameraTest : public ::testing::Test {
protected:
    VehicleCameraTest() {
        world.MakeCurrent();
        GameObject* car = world.CreateGameObject("Car");
        car->transform()->SetPosition({5, 0, 5});
        vehicle = car->AddComponent<VehicleController>();
        // Only the last test, which needs an active player vehicle, turns control on.
        vehicle->canControl = false;
        GameObject* cam = world.CreateGameObject("ChaseCamera");
        camera = cam->AddComponent<Camera>();
        chase = cam->AddComponent<VehicleCamera>();
        chase->playerCar = vehicle;
        chase->tpsPitch = 0;
        chase->tpsDistance = 6;
        chase->tpsHeight = 2;
    }
    Vector3 CameraPosition() const { return chase->transform()->position(); }
    World world;
    VehicleController* vehicle = nullptr;
    VehicleCamera* chase = nullptr;
    Camera* camera = nullptr;
};

TEST_F(VehicleCameraTest, ChangeCameraCyclesThroughTheViews) {
    using View = VehicleCamera::View;
    EXPECT_EQ(chase->view(), View::ThirdPerson);
    // The list goes one entry past a full round, so the wrap from the last view to the first is
    // checked too.
    const View expected[] = {View::Wheel, View::Top, View::ThirdPerson, View::Wheel};
    for (View v : expected) {
        chase->ChangeCamera();
        EXPECT_EQ(chase->view(), v);
    }
    chase->SetView(static_cast<int>(View::Top));
    EXPECT_EQ(chase->view(), View::Top);
}

TEST_F(VehicleCameraTest, ThirdPersonSitsBehindAndAboveWithItsOffsets) {
    world.Step();
    // With no pitch the camera is 2 above and 6 behind the vehicle: (5, 0 + 2, 5 - 6) = (5, 2,
    // -1).
    EXPECT_EQ(CameraPosition(), Vector3(5, 2, -1));
    EXPECT_EQ(camera->fieldOfView, chase->minimumFOV);

    chase->tpsOffsetX = 1;
    chase->tpsOffsetY = 0.5f;
    chase->tpsPitch = 10;
    world.Step();
    const Quaternion pitch = Quaternion::Euler(10, 0, 0);
    // The offsets move the point looked at to (6, 2.5, 5), and the distance is then taken back
    // along the pitched forward axis. At 10 degrees that raises the camera by about 1.04, to y =
    // 3.54, and leaves it about 5.91 back, at z = -0.91.
    EXPECT_EQ(CameraPosition(), Vector3(6, 2.5f, 5) - pitch * Vector3::forward() * 6);
    EXPECT_EQ(chase->transform()->rotation(), pitch);

    // The view swings round behind a turned vehicle, and an orbit turns it further.
    chase->tpsOffsetX = chase->tpsOffsetY = chase->tpsPitch = 0;
    vehicle->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    world.Advance(5.0f);
    // A yaw of 90 makes forward +x, so six units behind is x = 5 - 6 = -1 while z stays 5. The
    // five seconds before this let the swing finish.
    EXPECT_EQ(CameraPosition(), Vector3(-1, 2, 5));
    chase->Orbit({180, 0});  // 0.5 degrees per pixel sideways
    world.Step();
    EXPECT_NEAR(chase->orbitX, 90.0f, 1e-4f);
    // Heading 90 plus orbit 90 is 180, whose forward is -z; six units back from there is z = 5 + 6
    // = 11.
    EXPECT_EQ(CameraPosition(), Vector3(5, 2, 11));  // now in front, looking back
    chase->Orbit({0, 1000});
    // The vertical orbit is clamped inside Orbit itself, as no step runs before this check.
    EXPECT_EQ(chase->orbitY, chase->maxOrbitY);
}

TEST_F(VehicleCameraTest, TopAndWheelViews) {
    chase->topDistance = 30;
    chase->SetView(static_cast<int>(VehicleCamera::View::Top));
    world.Step();
    EXPECT_EQ(CameraPosition(), Vector3(5, 30, 5));
    // A dot product above 0.999 allows a tilt of about 2.5 degrees from straight down.
    EXPECT_GT(Vector3::Dot(chase->transform()->forward(), Vector3::down()), 0.999f);
    EXPECT_EQ(camera->fieldOfView, chase->topFOV);

    GameObject* mount = world.CreateGameObject("WheelCam");
    mount->transform()->SetParent(vehicle->transform(), false);
    mount->transform()->SetLocalPosition({-1, 0.5f, 1});
    vehicle->wheelCameraMount = mount->transform();
    chase->ChangeCamera();  // top -> third person
    chase->ChangeCamera();  // -> wheel
    world.Step();
    // The vehicle is not rotated, so the mount's local offset simply adds up: (5 - 1, 0 + 0.5, 5 +
    // 1).
    EXPECT_EQ(CameraPosition(), Vector3(4, 0.5f, 6));
    EXPECT_EQ(camera->fieldOfView, chase->wheelFOV);
}

TEST_F(VehicleCameraTest, DisabledCameraStopsFollowingAndUnsetTargetFollowsTheActiveVehicle) {
    world.Step();
    chase->SetEnabled(false);
    vehicle->transform()->SetPosition({50, 0, 50});
    world.Step();
    EXPECT_EQ(CameraPosition(), Vector3(5, 2, -1));

    chase->SetEnabled(true);
    // Without a target of its own the camera takes the active player vehicle, now at (50, 0, 50),
    // and one step is enough to reach z = 50 - 6 = 44.
    chase->playerCar = nullptr;
    vehicle->canControl = true;
    VehicleController::SetActivePlayerVehicle(vehicle);
    world.Step();
    EXPECT_EQ(CameraPosition(), Vector3(50, 2, 44));
}

}  // namespace
}  // namespace engine
