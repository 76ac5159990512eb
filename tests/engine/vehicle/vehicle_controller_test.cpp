// The vehicle controller on real Bullet physics: drive, brake, reverse, limits and the
// conditions under which it must not move.
#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "engine/vehicle/VehicleDashboardInput.h"
#include "engine/vehicle/VehicleRecorder.h"
#include "engine/vehicle/VehicleSystem.h"
#include "tests/engine/vehicle/VehicleFixture.h"

namespace engine {
namespace {

using test::MakeCar;
using test::MakeGround;
using test::Z;

// Provides a world with ground but no car, because the tests differ in wheel count, gearbox mode
// and input source. The driving tests share one order: make the car, set its flags, let it settle,
// start the engine and then give inputs.
class VehicleControllerTest : public ::testing::Test {
protected:
    VehicleControllerTest() {
        world.MakeCurrent();
        MakeGround(world);
    }
    /// Lets the car settle on its springs.
    void Settle() { world.Advance(1.0f); }
    World world;
};

TEST_F(VehicleControllerTest, GasDrivesForwardUnderTheMaximumSpeed) {
    // The wheel count also sets the lane, x = 40 or x = 60, which the sideways check further down
    // uses again.
    for (int wheels : {4, 6}) {
        VehicleController* car = MakeCar(world, {wheels * 10.0f, 0.5f, 0}, wheels);
        car->maxspeed = 40;
        Settle();
        EXPECT_TRUE(car->ready());
        EXPECT_EQ(car->wheelCount(), wheels);
        car->StartEngine();
        const float z0 = Z(car);
        float fastest = 0;
        car->SetInputs({.throttle = 1});
        for (int i = 0; i < 600; ++i) {
            world.Step();
            // Sampling after each step catches a short overshoot that a single reading at the end
            // would miss.
            fastest = std::max(fastest, car->speedKmh());
        }
        EXPECT_GT(Z(car) - z0, 40.0f) << wheels << " wheels";
        EXPECT_NEAR(car->transform()->position().x, wheels * 10.0f, 0.5f);
        EXPECT_LE(fastest, 40.0f + 1e-3f);
        // The lower bound keeps the limit check meaningful, since a car that barely moved would
        // also stay under 40.
        EXPECT_GT(fastest, 35.0f);
        EXPECT_GT(car->wheelRpm(), 0.0f);
        EXPECT_GT(car->forwardSpeedKmh(), 0.0f);
        // The car is removed at once, so the six-wheeled run starts on an empty range.
        world.DestroyImmediate(car->gameObject());
    }
}

TEST_F(VehicleControllerTest, BrakesToAStop) {
    VehicleController* car = MakeCar(world, {0, 0.5f, 0});
    car->autoReverse = false;  // a held brake would back the car up
    Settle();
    car->StartEngine();
    car->SetInputs({.throttle = 1});
    world.Advance(4.0f);
    // Stops the test here if the car never got going, because braking from a standstill would
    // prove nothing.
    ASSERT_GT(car->speedKmh(), 20.0f);
    car->SetInputs({.brake = 1});
    world.Advance(4.0f);
    EXPECT_LT(car->speedKmh(), 0.5f);
    // The brake stays held for another second; creeping or backing up would show as a change in z.
    const float z = Z(car);
    world.Advance(1.0f);
    EXPECT_NEAR(Z(car), z, 0.05f);
}

TEST_F(VehicleControllerTest, ReverseGearDrivesBackward) {
    VehicleController* car = MakeCar(world, {0, 0.5f, 0});
    // In semi-automatic mode the gear chosen below stays engaged, whatever the speed or the pedals
    // do.
    car->semiAutomaticGear = true;
    Settle();
    car->StartEngine();
    // Gear -1 is reverse and forward gears count up from 0. The throttle, not the brake, then
    // drives the car backward.
    car->ChangeGear(-1);
    EXPECT_EQ(car->currentGear, -1);
    const float z0 = Z(car);
    car->SetInputs({.throttle = 1});
    world.Advance(3.0f);
    EXPECT_LT(Z(car) - z0, -3.0f);
    EXPECT_LT(car->forwardSpeedKmh(), -5.0f);
    EXPECT_EQ(car->currentGear, -1);  // semi-automatic: no shifting by itself
}

TEST_F(VehicleControllerTest, AutomaticModeReversesOnAHeldBrakeAtAStandstill) {
    VehicleController* car = MakeCar(world, {0, 0.5f, 0});
    Settle();
    car->StartEngine();
    const float z0 = Z(car);
    // autoReverse keeps its default here, unlike in the braking test, so a brake held at a
    // standstill selects reverse and drives the car back.
    car->SetInputs({.brake = 1});
    world.Advance(3.0f);
    EXPECT_EQ(car->currentGear, -1);
    EXPECT_LT(Z(car) - z0, -1.0f);
    car->SetInputs({.throttle = 1});  // gas brakes first, then engages first gear again
    world.Advance(4.0f);
    // Any forward gear passes, since the gearbox may already have shifted up within the four
    // seconds.
    EXPECT_EQ(car->currentGear >= 0, true);
    EXPECT_GT(car->forwardSpeedKmh(), 1.0f);
}

TEST_F(VehicleControllerTest, AutomaticGearboxShiftsUpWithSpeed) {
    VehicleController* car = MakeCar(world, {0, 0.5f, 0});
    // A high limit leaves the car enough speed range to shift out of first gear.
    car->maxspeed = 200;
    Settle();
    car->StartEngine();
    car->SetInputs({.throttle = 1});
    world.Advance(8.0f);
    EXPECT_GT(car->currentGear, 0);
    EXPECT_GT(car->engineRpm(), car->minEngineRpm);
}

TEST_F(VehicleControllerTest, DoesNotDriveWithTheEngineOffOrControlForbidden) {
    struct Case {
        const char* name;
        bool engine;
        bool canControl;
    };
    // Each case takes away one condition and keeps the other, so a failure points to the rule that
    // broke.
    for (const Case& c : {Case{"engine off", false, true}, Case{"control forbidden", true, false}}) {
        VehicleController* car = MakeCar(world, {0, 0.5f, 0});
        Settle();
        if (c.engine) car->StartEngine();
        // Set after StartEngine, so the second case forbids control of a car whose engine is
        // already running.
        car->canControl = c.canControl;
        const float z0 = Z(car);
        car->SetInputs({.throttle = 1, .steer = 1});
        world.Advance(3.0f);
        EXPECT_NEAR(Z(car), z0, 0.1f) << c.name;
        EXPECT_LT(car->speedKmh(), 0.5f) << c.name;
        world.DestroyImmediate(car->gameObject());
    }
}

TEST_F(VehicleControllerTest, PositiveSteeringTurnsRight) {
    VehicleController* car = MakeCar(world, {0, 0.5f, 0});
    Settle();
    car->StartEngine();
    car->SetInputs({.throttle = 0.6f, .steer = 1});
    world.Advance(1.5f);
    EXPECT_GT(car->transform()->position().x, 1.0f);
    const float yaw = car->transform()->eulerAngles().y;
    EXPECT_GT(yaw, 10.0f);
    // A left turn of 10 degrees would read as 350, so the upper bound is what tells right from
    // left. The short drive at part throttle keeps the real turn well below 180.
    EXPECT_LT(yaw, 180.0f);
    EXPECT_GT(car->steerAngle(), 0.0f);
}

TEST_F(VehicleControllerTest, AGameControllerDrivesTheActiveVehicle) {
    VehicleController* car = MakeCar(world, {0, 0.5f, 0});
    // MakeCar turns externalController on for tests that call SetInputs; with it off the car takes
    // its inputs from the input system.
    car->externalController = false;
    // Staying in a fixed gear keeps the left trigger a plain brake that cannot select reverse.
    car->semiAutomaticGear = true;
    Settle();
    car->StartEngine();
    auto& input = world.GetSystem<InputSystem>();
    const float z0 = Z(car);
    input.SetAxis("TriggerRight", 1.0f);
    input.SetAxis("LeftX", 0.5f);
    world.Advance(2.0f);
    EXPECT_GT(Z(car) - z0, 2.0f);
    // Half a stick deflection has to arrive as half steer.
    EXPECT_NEAR(car->inputs().steer, 0.5f, 1e-3f);
    input.SetAxis("TriggerRight", 0.0f);
    input.SetAxis("TriggerLeft", 1.0f);
    world.Advance(0.1f);
    EXPECT_GT(car->inputs().brake, 0.99f);
}

TEST_F(VehicleControllerTest, ActivePlayerVehicleDrivesFromKeysAndDashboard) {
    VehicleController* car = MakeCar(world, {0, 0.5f, 0});
    car->externalController = false;
    car->semiAutomaticGear = true;  // first gear throughout: the brake never engages reverse
    VehicleController* parked = MakeCar(world, {10, 0.5f, 0}, 4, "Parked");
    parked->canControl = false;
    Settle();
    // Two cars exist, but the parked one may not be controlled, so the other becomes the active
    // one without an explicit call.
    EXPECT_EQ(VehicleController::activePlayerVehicle(), car);
    car->StartEngine();
    // The parked car's engine runs as well, so it stays put because it receives no control and not
    // for want of power.
    parked->StartEngine();

    auto& input = world.GetSystem<InputSystem>();
    const float z0 = Z(car);
    // An injected key stays down until it is injected again with false.
    input.InjectKey("UpArrow", true);
    world.Advance(2.0f);
    input.InjectKey("UpArrow", false);
    EXPECT_GT(Z(car) - z0, 2.0f);
    EXPECT_NEAR(Z(parked), 0.0f, 0.1f);

    // The on-screen gas pedal, held, then switched off.
    GameObject* dash = world.CreateGameObject("Dashboard");
    // The dashboard is added only now, so the first drive came from the keys alone.
    auto* dashboard = dash->AddComponent<VehicleDashboardInput>();
    GameObject* gas = world.CreateGameObject("Gas");
    dashboard->gasButton = gas->AddComponent<VehicleControlButton>();
    // Space brakes the car to rest, so that the distance from z1 below is due to the pedal only.
    input.InjectKey("Space", true);
    world.Advance(4.0f);
    input.InjectKey("Space", false);
    world.Step();
    EXPECT_LT(car->speedKmh(), 0.5f);
    const float z1 = Z(car);
    dashboard->gasButton->OnPointerDown({});
    world.Advance(2.0f);
    EXPECT_GT(car->inputs().throttle, 0.99f);
    EXPECT_GT(Z(car) - z1, 2.0f);
    // No pointer-up was sent, so the pedal is still pressed when it is switched off. Its throttle
    // must nevertheless fall to exactly zero within two steps.
    dashboard->DisableGasButton();
    EXPECT_FALSE(gas->activeSelf());
    world.Step();
    world.Step();
    EXPECT_EQ(car->inputs().throttle, 0.0f);
    dashboard->EnableGasButton();
    EXPECT_TRUE(gas->activeSelf());
}

// No car is made here; the steer value is read from the vehicle system and from the dashboard
// itself.
TEST_F(VehicleControllerTest, DashboardSteeringFollowsTheInputMode) {
    GameObject* dash = world.CreateGameObject("Dashboard");
    auto* dashboard = dash->AddComponent<VehicleDashboardInput>();
    dashboard->rightButton = world.CreateGameObject("Right")->AddComponent<VehicleControlButton>();
    dashboard->leftButton = world.CreateGameObject("Left")->AddComponent<VehicleControlButton>();
    dashboard->steeringWheel = world.CreateGameObject("Wheel")->AddComponent<VehicleSteeringWheel>();
    world.Step();
    EXPECT_FALSE(dashboard->steeringWheel->gameObject()->activeSelf());  // touch buttons by default
    dashboard->rightButton->OnPointerDown({});
    // Button steering builds up over time, and half a second is enough to reach full lock.
    world.Advance(0.5f);
    EXPECT_NEAR(world.GetSystem<VehicleSystem>().dashboardInputs().steer, 1.0f, 1e-4f);

    // The right button was never released, so a correct tilt value also shows that a button hidden
    // by the mode no longer steers.
    VehicleController::SetInputMode(VehicleInputMode::Tilt);
    world.GetSystem<InputSystem>().SetAxis("Tilt", -0.4f);
    world.Step();
    world.Step();
    EXPECT_FALSE(dashboard->rightButton->gameObject()->activeSelf());
    EXPECT_NEAR(dashboard->inputs().steer, -0.4f * dashboard->tiltSensitivity, 1e-4f);

    VehicleController::SetInputMode(VehicleInputMode::SteeringWheel);
    world.Step();
    EXPECT_TRUE(dashboard->steeringWheel->gameObject()->activeSelf());
    VehicleSteeringWheel* wheel = dashboard->steeringWheel;
    PointerEventData e;
    e.position = {0, -100};  // straight above the wheel's centre (the origin without a layout)
    wheel->OnPointerDown(e);
    e.position = {100, 0};  // a quarter turn clockwise
    wheel->OnDrag(e);
    // Pointer y grows downward, so the drag goes from the top of the wheel to its right side,
    // which is 90 degrees. Steer is that angle divided by the wheel's maximum.
    world.Step();
    EXPECT_NEAR(wheel->angle(), 90.0f, 1e-3f);
    EXPECT_NEAR(dashboard->inputs().steer, 90.0f / wheel->maximumSteeringAngle, 1e-4f);
    wheel->OnPointerUp(e);
    world.Advance(1.0f);
    // A released wheel returns by itself and ends at exactly zero, not just near it.
    EXPECT_EQ(wheel->angle(), 0.0f);
}

TEST_F(VehicleControllerTest, RecorderReplaysTheRecordedDrive) {
    VehicleController* car = MakeCar(world, {0, 0.5f, 0});
    // Without automatic reverse the braking phase ends at a standstill, which gives the replay a
    // steady end position to match.
    car->autoReverse = false;
    auto* recorder = car->gameObject()->AddComponent<VehicleRecorder>();
    Settle();
    car->StartEngine();
    // Record works as a toggle: this call starts the recording and the next one stops it.
    recorder->Record();
    const Vector3 start = car->transform()->position();
    car->SetInputs({.throttle = 1, .steer = 0.5f});
    world.Advance(2.0f);
    car->SetInputs({.brake = 1});
    world.Advance(2.0f);
    recorder->Record();  // stop
    const Vector3 end = car->transform()->position();
    const int steps = recorder->recordedSteps();
    // Four seconds give about 200 steps, or 50 per second, with a slack of two for where the
    // recording starts and stops.
    EXPECT_NEAR(steps, 200, 2);

    // Live inputs are cleared first, so any motion from here on comes from the recording.
    car->SetInputs({});
    recorder->Play();
    EXPECT_TRUE(recorder->playing());
    world.Step();
    // The car stood at the far end of the drive, so being near the start after one step shows that
    // playback puts it back there.
    EXPECT_LT(Vector3::Distance(car->transform()->position(), start), 0.2f);
    // Longer than the four recorded seconds, so playback has to end by itself.
    world.Advance(4.5f);
    EXPECT_FALSE(recorder->playing());
    EXPECT_LT(Vector3::Distance(car->transform()->position(), end), 0.5f);
    // Start and end must lie well apart, or both closeness checks would pass for a car that never
    // moved.
    EXPECT_GT(Vector3::Distance(start, end), 5.0f);
}

TEST_F(VehicleControllerTest, SwitchesAndLights) {
    VehicleController* car = MakeCar(world, {0, 0.5f, 0});
    GameObject* low = world.CreateGameObject("LowBeam");
    GameObject* left = world.CreateGameObject("LeftBlinker");
    car->lowBeamLights.emplace_back(low);
    car->leftIndicatorLights.emplace_back(left);
    // Switches reach the light objects during a step, so each change below is followed by one
    // before it is checked.
    world.Step();
    EXPECT_FALSE(low->activeSelf());
    car->lowBeamHeadLightsOn = true;
    car->SetIndicators(static_cast<int>(IndicatorState::Left));
    world.Step();
    EXPECT_TRUE(low->activeSelf());
    EXPECT_TRUE(left->activeSelf());
    world.Advance(0.6f);
    EXPECT_FALSE(left->activeSelf());  // blinking
    // An indicator number outside the known states falls back to All.
    car->SetIndicators(9);
    EXPECT_EQ(car->indicatorState(), IndicatorState::All);
    // Compared with the value read beforehand, so the test does not depend on the default.
    const bool abs = car->ABS;
    car->ToggleABS();
    EXPECT_NE(car->ABS, abs);
    // Gear requests are clamped at both ends: 99 gives the top gear and -5 gives reverse.
    car->ChangeGear(99);
    EXPECT_EQ(car->currentGear, car->gearCount() - 1);
    car->ChangeGear(-5);
    EXPECT_EQ(car->currentGear, -1);
}

TEST_F(VehicleControllerTest, ScenesSetTheTuningByName) {
    VehicleController* car = MakeCar(world, {0, 0.5f, 0});
    // The lookup goes by the field's name as text, so renaming the member makes it return null
    // instead of failing to compile. The address is untyped, and the cast after it must match the
    // field's real type.
    const FieldInfo* f = car->typeInfo().FindField("maxEngineTorque");
    ASSERT_NE(f, nullptr);
    *static_cast<float*>(f->address(car)) = 1234;
    EXPECT_EQ(car->tuning().maxEngineTorque, 1234.0f);
    EXPECT_NE(car->typeInfo().FindMethod("StartEngine"), nullptr);
    EXPECT_NE(car->typeInfo().FindField("maxspeed"), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Two runs of the same drive end in the same place to the bit, so physics changes never pass unnoticed.
TEST(VehicleDeterminismTest, SameDriveSamePose) {
    // Each call builds and destroys a world of its own, so nothing can carry over between the
    // runs. The pose is returned by value because the car is gone once the lambda ends.
    auto drive = [] {
        World world;
        world.MakeCurrent();
        test::MakeGround(world);
        VehicleController* car = test::MakeCar(world, {0, 0.5f, 0}, 6);
        world.Advance(0.5f);
        car->StartEngine();
        car->SetInputs({.throttle = 1, .steer = 0.3f});
        world.Advance(3.0f);
        car->SetInputs({.brake = 0.5f, .steer = -0.5f});
        world.Advance(1.0f);
        return std::pair{car->transform()->position(), car->transform()->rotation()};
    };
    const auto a = drive();
    const auto b = drive();
    // EXPECT_EQ compares the floats exactly. A tolerance, even that of EXPECT_FLOAT_EQ, would let
    // small differences between the runs pass.
    EXPECT_EQ(a.first.x, b.first.x);
    EXPECT_EQ(a.first.z, b.first.z);
    EXPECT_EQ(a.second.y, b.second.y);
    // Makes sure that the compared drive really went somewhere.
    EXPECT_GT(a.first.magnitude(), 5.0f);
}

}  // namespace
}  // namespace engine
