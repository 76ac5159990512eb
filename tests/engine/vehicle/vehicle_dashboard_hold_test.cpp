// Holding the on-screen driving buttons from code, as a tutorial holds the brake.
#include <gtest/gtest.h>

#include "engine/vehicle/VehicleDashboardInput.h"

namespace engine {
namespace {

// Holds a dashboard with a brake button and no gas button, which the last test relies on. No car
// is needed, since the tests read the dashboard's own inputs.
class DashboardHoldTest : public ::testing::Test {
protected:
    DashboardHoldTest() {
        dashboard = world.CreateGameObject("Dashboard")->AddComponent<VehicleDashboardInput>();
        brake = world.CreateGameObject("Brake")->AddComponent<VehicleControlButton>();
        dashboard->brakeButton = brake;
        world.Step();
    }
    World world;
    VehicleDashboardInput* dashboard = nullptr;
    VehicleControlButton* brake = nullptr;
};

TEST_F(DashboardHoldTest, AHoldGivesFullInputUntilReleased) {
    dashboard->HoldBrake();
    world.Step();
    EXPECT_EQ(dashboard->inputs().brake, 1.0f) << "at once, without the rise";
    // A player's touch on the held button, lifted again, does not end the hold.
    brake->OnPointerDown({});
    brake->OnPointerUp({});
    world.Step();
    EXPECT_EQ(dashboard->inputs().brake, 1.0f);
    // pressing() covers a hold from code as well as a touch, so it stays true after the finger
    // lifts.
    EXPECT_TRUE(brake->pressing());

    dashboard->ReleaseBrake();
    // After a release the input gets a second to fall back to zero.
    world.Advance(1.0f);
    EXPECT_EQ(dashboard->inputs().brake, 0.0f);
    EXPECT_FALSE(brake->heldFromCode());
}

TEST_F(DashboardHoldTest, AHoldOutlastsHidingTheButton) {
    dashboard->HoldBrake();
    // Hiding a button ends a touch on it, but a hold from code must keep giving full input.
    brake->gameObject()->SetActive(false);
    world.Step();
    EXPECT_EQ(dashboard->inputs().brake, 1.0f);
    dashboard->ReleaseAllHolds();
    world.Step();
    EXPECT_EQ(dashboard->inputs().brake, 0.0f);
}

TEST_F(DashboardHoldTest, HoldingAMissingButtonDoesNothing) {
    // gasButton was never set, so both calls must cope with a null button and leave the throttle
    // at zero.
    dashboard->HoldGas();
    dashboard->ReleaseGas();
    world.Step();
    EXPECT_EQ(dashboard->inputs().throttle, 0.0f);
}

}  // namespace
}  // namespace engine
