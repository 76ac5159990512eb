// Vehicle placement: which template is created where, its panels, cargo, stone packs and engine.
#include "LevelFixture.h"
#include "game/level/Truckcontroller.h"

namespace game::leveltest {
namespace {

using namespace engine;

// Checks how the gameplay scene places a vehicle for a level and sets up its controls, cameras,
// cargo and engine. Tests start a level with Play, reach the level manager through gm(), and
// compare its fields and the level data in ls with what the chosen mode should give. The tests
// that loop over cases replay inside one world, so what a case needs has to be set before its Play
// call. Timed steps run by advancing the world clock, not by waiting.
struct Placement : LevelWorld {};

// Plays level 1 of ten modes in turn and follows the manager's Player to the object that was
// created. The names end in "(Clone)" because the player is an instance made from a template, so
// renaming a template breaks this table.
TEST_F(Placement, EachLevelOneStartsWithItsVehiclePlaced) {
    struct Case {
        Mode mode;
        const char* vehicle;
        const char* instruction;
    } cases[] = {
        {Mode::AutoExcavator, "Excavator(Clone)", "Follow the hints, then dig the soil into the skip: Boom down, Arm out, Curl, Boom up, Tip"},
        {Mode::ManualExcavator, "Excavator(Clone)", "Dig the soil and tip it into the skip on your right: Boom down, Arm out, Curl, Boom up, Tip"},
        {Mode::Forklift, "forklift(Clone)", "Lift the pallet and carry it to the marked place"},
        {Mode::Loader, "loader(Clone)", "Scoop 3 stones, lift them and tip them into the truck"},
        {Mode::Crane, "Crane(Clone)", "Lift the load onto the target"},
        {Mode::SteerLoader, "loader(Clone)", "Steer to the stones, scoop them and tip them into the truck"},
        {Mode::SteerExcavator, "Excavator(Clone)", "Dig the soil and tip it into the skip on your right: Boom down, Arm out, Curl, Boom up, Tip"},
        {Mode::HouseConstruction, "Truck(Clone)", "Walk to the truck, park it in the bay by the plot and unload the excavator"},
        {Mode::RoadConstruction, "Truck(Clone)", ""},
        {Mode::Stunt, "StuntTruck(Clone)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ModeOf(c.mode).name);
        Play(c.mode, 1);
        GamanagerScript& m = gm();
        // These are fatal checks because the lines after them dereference the pointers; a null
        // player would otherwise crash the run.
        ASSERT_TRUE(m.Player);
        EXPECT_EQ(m.Player->name(), c.vehicle);
        EXPECT_TRUE(m.PlayerRB);
        ASSERT_TRUE(m.ls && m.ls->spawnPos);
        // The half-unit tolerance accepts a small shift from the spawn point, while a vehicle left
        // at another place still fails.
        EXPECT_LT(Vector3::Distance(m.Player->transform()->position(), m.ls->spawnPos->position()), 0.5f);
        // A case with an empty instruction skips the text comparison, so the table does not pin
        // the wording for that mode.
        if (*c.instruction) {
            EXPECT_EQ(m.levelinstructionmanual->text, c.instruction);
        }
    }
}

// The crane waits for the player as well as the two construction modes. Each case looks at three
// moments: just after Play, about one second later and about two seconds later.
TEST_F(Placement, EngineStartsByItselfOneSecondLaterExceptInHouseAndRoad) {
    struct Case {
        Mode mode;
        bool autoStart;
    } cases[] = {{Mode::Loader, true},
                 {Mode::Stunt, true},
                 {Mode::HouseConstruction, false},
                 {Mode::RoadConstruction, false},
                 {Mode::Crane, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ModeOf(c.mode).name);
        Play(c.mode, 1);
        GamanagerScript& m = gm();
        ASSERT_TRUE(m.VDX_Controller_REF);
        EXPECT_FALSE(m.VDX_Controller_REF->engineRunning);
        // The extra 0.05 s puts the clock safely past the one-second mark, so frame rounding
        // cannot leave the timer pending.
        world.Advance(1.05f);
        EXPECT_EQ(m.VDX_Controller_REF->engineRunning, c.autoStart);
        // AutoStartEngine reads opposite to its name here: after the first second it is true for
        // the modes whose engine is still off, and false for the loader and stunt truck that have
        // started.
        EXPECT_EQ(m.AutoStartEngine, !c.autoStart);
        // The engine button is checked a further second on, at about 2.1 s, when it should show
        // just for the modes that need a manual start.
        world.Advance(1.05f);
        EXPECT_EQ(m.EngineBtn->activeSelf(), !c.autoStart);
        if (!c.autoStart) {
            // A manual start takes effect within the call: the engine runs and the green button
            // shows before time moves. The engine button goes away later, hence the next advance.
            m.VehicleStart();
            EXPECT_TRUE(m.VDX_Controller_REF->engineRunning);
            EXPECT_TRUE(m.Greenbtn->activeSelf());
            world.Advance(1.05f);
            EXPECT_FALSE(m.EngineBtn->activeSelf());
        }
    }
}

TEST_F(Placement, StonePacksByMemoryTier) {
    struct Case {
        int mb;
        bool second, third;
    } cases[] = {{1536, false, false}, {1537, true, false}, {2560, true, false}, {2561, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mb << " MB");
        // The memory size has to be set before Play, because the packs are chosen while the level
        // is being set up.
        world.services().device->setSystemMemorySizeMB(c.mb);
        Play(Mode::Loader, 1);
        levelData& l = *gm().ls;
        EXPECT_TRUE(l.StonePack1->activeSelf());
        EXPECT_EQ(l.StonePack2->activeSelf(), c.second);
        EXPECT_EQ(l.StonePack3->activeSelf(), c.third);
    }
}

TEST_F(Placement, TruckIsTestedFirstAndDressedWithItsCargo) {
    Play(Mode::AutoExcavator, 1);
    GamanagerScript& m = gm();
    // Kept so that its address can be compared with the new player's; nothing is read through it
    // once Playermanager has run.
    GameObject* excavator = m.Player.get();
    // Truck and Excavator are both requested, so the outcome shows which one Playermanager tests
    // first. The level is already running, so the changed flags have no effect until Playermanager
    // is called again.
    m.ls->Truck = 1;
    m.ls->Excavator = 1;
    m.ls->trolley = true;
    m.ls->Fullsand = true;
    m.Playermanager();
    world.RunFrames(1);
    ASSERT_NE(m.Player.get(), excavator);
    EXPECT_EQ(m.Player->name(), "Truck(Clone)");
    Truckcontroller* tc = m.TruckCtrlScript.get();
    ASSERT_NE(tc, nullptr);
    EXPECT_TRUE(tc->trolley->activeSelf());
    EXPECT_TRUE(tc->fullsand->activeSelf());
    // The level asked for the trolley and the sand but not for the excavator load, so the dummy
    // has to stay hidden.
    EXPECT_FALSE(tc->dummyexcvator->activeSelf());
    EXPECT_FALSE(m.ExcavatorCtrls->activeSelf());
    // Free roam was not played: the truck keeps its bed.
    EXPECT_TRUE(tc->truckbed->activeSelf());
}

// The house truck gets its load from the level's own data, unlike the test above, which sets the
// cargo flags by hand.
TEST_F(Placement, HouseTruckCarriesTheExcavatorDummyWithThePipeHidden) {
    Play(Mode::HouseConstruction, 1);
    Truckcontroller* tc = gm().TruckCtrlScript.get();
    ASSERT_NE(tc, nullptr);
    EXPECT_TRUE(tc->dummyexcvator->activeSelf());
    EXPECT_FALSE(tc->trollypipe->activeSelf());
}

TEST_F(Placement, CraneLevelSetsUpTheCraneCamera) {
    Play(Mode::Crane, 1);
    GamanagerScript& m = gm();
    EXPECT_TRUE(m.CraneCtrls->activeSelf());
    EXPECT_FALSE(m.VdxCtrls->activeSelf());
    // The camera component is switched off while the SmoothFollow on the same object is switched
    // on, so the object itself has to stay active. The drag areas swap in the same way.
    EXPECT_FALSE(m.Vdxcam->enabled());
    EXPECT_TRUE(m.Vdxcam->GetComponent<SmoothFollow>()->enabled());
    EXPECT_FALSE(m.vdxdragObj->activeSelf());
    EXPECT_TRUE(m.smoothdragObj->activeSelf());
}

TEST_F(Placement, StuntUsesTheStuntCameraAndRespawnsAtTheStart) {
    Play(Mode::Stunt, 1);
    GamanagerScript& m = gm();
    // The stunt mode hides the whole camera object, where the crane level just disables the
    // component.
    EXPECT_FALSE(m.Vdxcam->gameObject()->activeSelf());
    EXPECT_TRUE(m.StuntCam->activeSelf());
    EXPECT_TRUE(m.usetimerGM);
    EXPECT_TRUE(m.Timepanel->activeSelf());  // the course can run out of time, so it shows
    // Moves the truck well away from the start, so that the distance check after the respawn
    // cannot pass by chance.
    m.Player->transform()->SetPosition({30, 5, 30});
    m.SpawnNewStuntVehicle();
    EXPECT_LT(Vector3::Distance(m.Player->transform()->position(), m.ls->spawnPos->position()), 0.01f);
    EXPECT_FALSE(m.Camerabtn->interactable);
}

// The button writes 1 to the chosen mode's entry key and 0 to the other seven, then asks for the
// menu scene.
TEST_F(Placement, FreeRoamButtonsWriteOneEntryKeyAndLoadTheMenu) {
    Play(Mode::Forklift, 1);
    gm().CraneButton();
    // The keys as written, before the menu starts and serves them.
    EXPECT_EQ(Int(keys::CraneModeSt), 1);
    // The default of -1 tells a key that was written as 0 from one that is absent.
    for (auto key :
         {keys::ForkliftModeSt, keys::AutoExcavatorModeSt, keys::ExcavatorModeSt, keys::LoaderModeSt,
          keys::RoadConstructionModeSt, keys::HouseConstructionModeSt, keys::StuntModeSt})
        EXPECT_EQ(Int(key, -1), 0) << key;
    // The scene change completes during these frames. The keys had to be read earlier, since the
    // menu turns an entry key of 1 into 2 when it serves it.
    world.RunFrames(2);
    EXPECT_EQ(scenes().activeScene().buildIndex, 1);
}

}  // namespace
}  // namespace game::leveltest
