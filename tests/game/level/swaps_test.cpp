// Mid-level vehicle swaps, truck unloading with its tipping bed, the free-roam vehicle requests
// and the house finale.
#include "LevelFixture.h"
#include "game/level/Truckcontroller.h"

namespace game::leveltest {
namespace {

using namespace engine;

// Each test starts a mission with Play, calls the manager's methods directly and checks which
// vehicle, camera and panel are active afterwards. The shared state sits in the manager that gm()
// returns and in its level script ls, so spawn points and flags are set there before the call that
// reads them. Results that come with a delay are checked after world.Advance, several of them just
// before and just after they are due.
struct Swaps : LevelWorld {};

TEST_F(Swaps, TruckTakesOverWhenTheExcavatorHasLoadedIt) {
    Play(Mode::ManualExcavator, 1);
    GamanagerScript& m = gm();
    // Held before the swap, because usetruckctrls points m.Player at the truck and the old vehicle
    // could not be reached through it afterwards.
    GameObject* excavator = m.Player.get();
    GameObject* second = world.CreateGameObject("Second");
    second->transform()->SetPosition({5, 0.6, 5});
    m.ls->secondspawnpoint = second;
    m.ls->trolley = true;
    m.usetruckctrls();
    EXPECT_EQ(m.ls->Truck, 1);
    EXPECT_TRUE(m.ls->fullstones);
    EXPECT_FALSE(excavator->activeSelf());
    ASSERT_EQ(m.Player->name(), "Truck(Clone)");
    EXPECT_LT(Vector3::Distance(m.Player->transform()->position(), {5, 0.6f, 5}), 0.01f);
    Truckcontroller* tc = m.TruckCtrlScript.get();
    ASSERT_NE(tc, nullptr);
    EXPECT_TRUE(tc->stones->activeSelf());
    EXPECT_TRUE(tc->trolley->activeSelf());
    EXPECT_FALSE(m.ExcavatorCtrls->activeSelf());
}

TEST_F(Swaps, ExcavatorTakesOverToFillTheHoles) {
    Play(Mode::AutoExcavator, 1);
    GamanagerScript& m = gm();
    // Puts the truck in the player's place first, so that the swap under test really goes from
    // truck to excavator.
    m.ls->Truck = 1;
    m.Playermanager();
    GameObject* truck = m.Player.get();
    GameObject* third = world.CreateGameObject("Third");
    third->transform()->SetPosition({-5, 0.6, 3});
    m.ls->thirdspawnpoint = third;
    m.ls->picksand_fillholes = true;
    m.useexcvatorctrls();
    EXPECT_FALSE(truck->activeSelf());
    ASSERT_EQ(m.Player->name(), "Excavator(Clone)");
    EXPECT_LT(Vector3::Distance(m.Player->transform()->position(), {-5, 0.6f, 3}), 0.01f);
    EXPECT_FALSE(m.PlayerRB->isKinematic());
    EXPECT_TRUE(m.ExcavatorCtrls->activeSelf());
    EXPECT_EQ(m.Vdxcam->followed(), m.Player->GetComponent<VehicleController>());
}

TEST_F(Swaps, UnloadingTipsTheBedAndCompletes) {
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "loaded" : "empty");
        Play(Mode::HouseConstruction, 1);
        GamanagerScript& m = gm();
        Truckcontroller* tc = m.TruckCtrlScript.get();
        ASSERT_NE(tc, nullptr);
        tc->fullsand->SetActive(loaded);
        Transform* bed = tc->trolley->transform();
        // Tipping lowers the angle, so starting at 359 leaves 59 degrees down to 300, just under
        // two seconds at 30 degrees a second.
        bed->SetLocalEulerAngles({359, 0, 0});
        m.unloadtruck();
        EXPECT_TRUE(m.rotatstart);
        EXPECT_TRUE(m.PlayerRB->isKinematic());
        EXPECT_FLOAT_EQ(m.Vdxcam->tpsDistance, 21);
        EXPECT_EQ(tc->SandObject->activeSelf(), loaded);
        world.Advance(0.4f);
        EXPECT_FALSE(m.Completepanel->activeSelf());
        // Together with the 0.4 s above this makes 4.2 s for a loaded truck and 1.7 s for an empty
        // one, whose panel comes much sooner.
        world.Advance(loaded ? 3.8f : 1.3f);
        EXPECT_TRUE(m.Completepanel->activeSelf());
        EXPECT_FALSE(m.rotatstart);
        float pitch = bed->localEulerAngles().x;
        // The same pitch can be reported as -60 or 300; adding a full turn gives the two checks
        // below one range to compare in.
        if (pitch < 0) pitch += 360;
        // The bed tips at 30 degrees a second until past 300, or until the panel stops it.
        if (loaded) {
            EXPECT_NEAR(pitch, 300, 1);
        } else {
            // About 1.5 s of tipping before the panel stops the bed: 359 - 45 = 314, still well
            // short of 300.
            EXPECT_NEAR(pitch, 359 - 30 * 1.5f, 2);
        }
    }
}

TEST_F(Swaps, FreeRoamRequestsAreServedOnce) {
    Play(Mode::Forklift, 1);
    GamanagerScript& m = gm();
    GameObject* walker = world.CreateGameObject("Walker");
    walker->transform()->SetPosition({10, 0, 4});
    walker->AddComponent<ThirdPersonCharacter>();
    // The stored key is the request. Playermanager answers it and writes 0 back, so a later call
    // does not serve it again.
    PlayerPrefs::SetInt(keys::RoamVehicle, 1);
    m.Playermanager();
    EXPECT_EQ(Int(keys::RoamVehicle), 0);
    ASSERT_EQ(m.Player->name(), "Truck(Clone)");
    // The truck appears beside the walker, not on top of it: (10, 0, 4) moved by 2 in x and 2 in y
    // gives (12, 2, 4).
    EXPECT_LT(Vector3::Distance(m.Player->transform()->position(), {12, 2, 4}), 0.01f);
    EXPECT_TRUE(m.ExitVehicle->activeSelf());
    PlayerPrefs::SetInt(keys::RoamPerson, 1);
    m.Playermanager();
    EXPECT_EQ(Int(keys::RoamPerson), 0);
    EXPECT_FALSE(m.thisCam->enabled());
    EXPECT_FALSE(m.ExitVehicle->activeSelf());
}

TEST_F(Swaps, HouseFinaleShowsTheHouseThenThePanel) {
    Play(Mode::HouseConstruction, 1);
    GamanagerScript& m = gm();
    m.ConstructionLastLevel();
    EXPECT_FALSE(m.Vdxcam->enabled());
    EXPECT_TRUE(m.HouseView->activeSelf());
    EXPECT_TRUE(m.Lastlevel_Camera->activeSelf());
    EXPECT_FALSE(m.Player->activeSelf());
    // The two steps enclose the panel's delay: nothing at 6.9 s, shown by 7.1 s.
    world.Advance(6.9f);
    EXPECT_FALSE(m.Completepanel->activeSelf());
    world.Advance(0.2f);
    EXPECT_TRUE(m.Completepanel->activeSelf());
}

TEST_F(Swaps, TaskResumeBringsBackTheEngineButton) {
    Play(Mode::HouseConstruction, 1);
    GamanagerScript& m = gm();
    m.EngineBtn->SetActive(false);
    m.Task_resume();
    EXPECT_TRUE(m.LoadingObj->activeSelf());
    // The resume runs in stages, so each check has its own moment: the middle loading object by
    // 1.05 s, the player hidden by 1.55 s, the engine button back by 2.55 s.
    world.Advance(1.05f);
    EXPECT_TRUE(m.Loadmid->activeSelf());
    world.Advance(0.5f);
    EXPECT_FALSE(m.Player->activeSelf());
    world.Advance(1.0f);
    EXPECT_TRUE(m.EngineBtn->activeSelf());
    EXPECT_TRUE(m.Redbtn->activeSelf());
    EXPECT_FALSE(m.Greenbtn->activeSelf());
}

}  // namespace
}  // namespace game::leveltest
