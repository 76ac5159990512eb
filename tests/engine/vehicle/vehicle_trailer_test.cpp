/*
 * Couples a trailer to a truck on real physics and checks when the coupling begins and ends. One
 * test attaches by message, tows the trailer and detaches it; the other destroys the truck while
 * it is coupled. After attaching or detaching, jointActive() is checked only once a step has run,
 * whereas attached() is already checked right after the call in the first test.
 */
#include <gtest/gtest.h>

#include "engine/vehicle/VehicleTrailer.h"
#include "tests/engine/vehicle/VehicleFixture.h"

namespace engine {
namespace {

TEST(VehicleTrailerTest, AttachTrailerMessageCouplesOnce) {
    World world;
    world.MakeCurrent();
    test::MakeGround(world);
    VehicleController* truck = test::MakeCar(world, {0, 0.5f, 0}, 6, "Truck");
    VehicleController* other = test::MakeCar(world, {20, 0.5f, 0}, 4, "Other");

    // A wheel-less trailer box that slides on the ground, hitched just behind the truck.
    GameObject* trailer = world.CreateGameObject("Trailer");
    trailer->transform()->SetPosition({0, 0.9f, -4.6f});
    auto* box = trailer->AddComponent<BoxCollider>();
    box->SetSize({1.8f, 0.8f, 4.0f});
    // The box has no wheels, so low friction lets it slide along behind instead of anchoring the
    // truck.
    box->SetFriction(0.05f);
    trailer->AddComponent<Rigidbody>()->SetMass(400);
    auto* coupling = trailer->AddComponent<VehicleTrailer>();
    GameObject* hitch = world.CreateGameObject("Hitch");
    hitch->transform()->SetParent(trailer->transform(), false);
    // In world space the hitch is at z = -4.6 + 2.3 = -2.3. That lies in the 0.6 gap between the
    // truck's rear at -2 and the trailer's front at -2.6.
    hitch->transform()->SetLocalPosition({0, 0, 2.3f});
    coupling->hitchPoint = hitch->transform();
    world.Advance(0.5f);

    // The method is found by its name as text, so renaming AttachTrailer breaks this call only at
    // run time. The truck travels as an Object pointer.
    EXPECT_EQ(trailer->SendMessage("AttachTrailer", Arg(static_cast<Object*>(truck))), 1);
    EXPECT_TRUE(coupling->attached());
    world.Step();
    EXPECT_TRUE(coupling->jointActive());
    EXPECT_EQ(coupling->towingVehicle(), truck);

    // A second request while coupled changes nothing.
    trailer->SendMessage("AttachTrailer", Arg(static_cast<Object*>(other)));
    EXPECT_EQ(coupling->towingVehicle(), truck);

    // Measured while coupled and at rest; during the tow the distance between the centres may
    // change by no more than 0.3.
    const float gap = Vector3::Distance(truck->transform()->position(), trailer->transform()->position());
    truck->StartEngine();
    truck->SetInputs({.throttle = 1});
    world.Advance(4.0f);
    EXPECT_GT(truck->transform()->position().z, 5.0f);
    EXPECT_NEAR(Vector3::Distance(truck->transform()->position(), trailer->transform()->position()), gap,
                0.3f);

    coupling->DetachTrailer();
    EXPECT_FALSE(coupling->attached());
    world.Step();
    EXPECT_FALSE(coupling->jointActive());
}

TEST(VehicleTrailerTest, DestroyedTowingVehicleEndsTheCoupling) {
    World world;
    world.MakeCurrent();
    test::MakeGround(world);
    VehicleController* truck = test::MakeCar(world, {0, 0.5f, 0});
    GameObject* trailer = world.CreateGameObject("Trailer");
    trailer->transform()->SetPosition({0, 0.9f, -4.6f});
    trailer->AddComponent<BoxCollider>()->SetSize({1.8f, 0.8f, 4.0f});
    trailer->AddComponent<Rigidbody>();
    auto* coupling = trailer->AddComponent<VehicleTrailer>();
    world.Step();
    coupling->AttachTrailer(truck);
    world.Step();
    // Without a working joint here, the checks after the truck's removal would pass for the wrong
    // reason.
    ASSERT_TRUE(coupling->jointActive());
    world.Destroy(truck->gameObject());
    // Gives the removal of the truck and the coupling's response to it time to take place.
    world.Advance(0.5f);
    EXPECT_FALSE(coupling->attached());
    EXPECT_FALSE(coupling->jointActive());
}

}  // namespace
}  // namespace engine
