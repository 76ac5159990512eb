// Completion, failure, the countdown, pause and every way out of a level, on the real gameplay
// scene. The task scripts that report completion are stood in for by calling complete_call.
#include <limits>

#include "LevelFixture.h"
#include "game/roam/Level9.h"

namespace game::leveltest {
namespace {

using namespace engine;

// Plays a level, calls the manager operation that ends or leaves it, then steps the world past the
// delay and checks panels, stored keys, events, time scale and active scene. Keys and recorded
// events outlive a scene load, so tests that loop over cases set the keys they depend on, and
// where events are counted they skip those sent earlier. Failure and pause set the time scale to
// 0, and whatever follows must bring it back to 1.
struct LevelOutcomes : LevelWorld {
    void Offline() { world.services().network->setReachability(NetworkReachability::NotReachable); }
};

// The coin bonus and the first-clear event have separate conditions. The bonus of 300 comes when
// the level is beyond the stored progress, the event when the level's FirstAttempt marker is still
// 0. Level 3 with 7 played therefore sends the event but adds just the plain 200.
TEST_F(LevelOutcomes, CompletionPaysCoinsRaisesProgressAndShowsThePanel) {
    struct Case {
        int level, playedBefore, coinsAdded, playedAfter;
        bool firstClearEvent;
    } cases[] = {
        {5, 4, 500, 5, true},   // first clear of level 5: 200 + 300
        {5, 5, 200, 5, false},  // replay
        {3, 7, 200, 7, true},   // an older level never lowers the progress
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " with " << c.playedBefore << " played");
        PlayerPrefs::SetInt(keys::excavatorlevelsplayed, c.playedBefore);
        PlayerPrefs::SetInt(keys::totalcoins, 1000);
        PlayerPrefs::SetInt(keys::FirstAttemptexvtr(c.level), c.firstClearEvent ? 0 : 1);
        Play(Mode::AutoExcavator, c.level);
        // Level 5 is played twice in the same world, so the replay must not count the event its
        // first clear left behind.
        const size_t eventsBefore = Events().size();
        gm().complete_call();
        EXPECT_TRUE(gm().LoadingObj->activeSelf());
        // The panel follows about a second after the call: still hidden at 0.9 s, shown at 1.1 s.
        world.Advance(0.9f);
        EXPECT_FALSE(gm().Completepanel->activeSelf());
        world.Advance(0.2f);
        EXPECT_TRUE(gm().Completepanel->activeSelf());
        EXPECT_EQ(Int(keys::totalcoins), 1000 + c.coinsAdded);
        EXPECT_EQ(Int(keys::excavatorlevelsplayed), c.playedAfter);
        EXPECT_EQ(Int(keys::FirstAttemptexvtr(c.level)), 1);
        std::vector<std::string> events = Events();
        events.erase(events.begin(), events.begin() + static_cast<long>(eventsBefore));
        const std::string clear = "excavator" + std::to_string(c.level) + "clear_1stAttempt";
        EXPECT_EQ(std::count(events.begin(), events.end(), clear), c.firstClearEvent ? 1 : 0);
        EXPECT_EQ(
            std::count(events.begin(), events.end(), "_CompletedExcavatorLevel_" + std::to_string(c.level)),
            1);
    }
}

TEST_F(LevelOutcomes, RoadFirstClearWritesTheMarkerWithoutAnEvent) {
    Play(Mode::RoadConstruction, 1);
    gm().complete_call();
    world.Advance(1.1f);
    EXPECT_EQ(Int(keys::FirstAttemptRoadConstructoinmode(1)), 1);
    EXPECT_EQ(Int(keys::RoadConstructoinlevelsplayed), 1);
    for (const auto& e : Events()) EXPECT_EQ(e.find("clear_1stAttempt"), std::string::npos) << e;
    EXPECT_TRUE(HasEvent("_CompletedRoadConstructionLevel_1"));
}

// The prefixes follow no common pattern, so each row spells out its event. Road and stunt failures
// still show the panel and freeze time but send nothing.
TEST_F(LevelOutcomes, FailureEventsByMode) {
    struct Case {
        Mode mode;
        const char* event;  ///< empty: none is sent
    } cases[] = {
        {Mode::AutoExcavator, "Excavator_1_FAIL"},
        {Mode::ManualExcavator, "Manualexcavator_1_FAIL"},
        {Mode::Forklift, "ForkliftMode_1_FAIL"},
        {Mode::Loader, "Loader_1_FAIL"},
        {Mode::Crane, "CraneMode_1_FAIL"},
        {Mode::SteerLoader, "steerloader_1_FAIL"},
        {Mode::SteerExcavator, "steerExcavator_1_FAIL"},
        {Mode::HouseConstruction, "Constructionmode_1_FAIL"},
        {Mode::RoadConstruction, ""},
        {Mode::Stunt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ModeOf(c.mode).name);
        Play(c.mode, 1);
        const size_t before = Events().size();
        gm().Failed_call();
        EXPECT_TRUE(gm().Failedpanel->activeSelf());
        EXPECT_EQ(Time::timeScale(), 0);
        std::vector<std::string> events = Events();
        // Counting by suffix catches a duplicate, and for road and stunt an event under any
        // prefix.
        const size_t fails =
            static_cast<size_t>(std::count_if(events.begin() + static_cast<long>(before), events.end(),
                                              [](const std::string& e) { return e.ends_with("_FAIL"); }));
        EXPECT_EQ(fails, std::string_view(c.event).empty() ? 0u : 1u);
        if (*c.event) {
            EXPECT_TRUE(HasEvent(c.event));
        }
        // Failed_call left time frozen, and the next case's level start has to run in moving time.
        Time::SetTimeScale(1);
    }
}

TEST_F(LevelOutcomes, CountdownFailsOnceAndTheWayOutStillWorks) {
    Play(Mode::Stunt, 1);
    GamanagerScript& m = gm();
    ASSERT_TRUE(m.usetimerGM);
    m.ls->CarBustedtimer = 0.5f;
    // About 0.2 s remain, which the display cuts down to 00:00, yet failure waits until the timer
    // itself runs out.
    world.Advance(0.3f);
    EXPECT_EQ(m.TimeShow->text, "00:00");
    EXPECT_FALSE(m.Failedpanel->activeSelf());
    world.Advance(0.4f);
    EXPECT_TRUE(m.Failedpanel->activeSelf());
    EXPECT_FALSE(m.usetimerGM);
    EXPECT_EQ(Time::timeScale(), 0);
    // The panel's restart runs its advert break in game time, so it sets time going first.
    m.Failedpanel->SetActive(false);
    // The panel was hidden by hand just before, so a second failure would be seen here.
    world.Advance(0.5f);
    EXPECT_FALSE(m.Failedpanel->activeSelf());  // no second failure while frozen
    m.ReStart();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(m.adPanel->activeSelf());
    world.Advance(1.1f);
    EXPECT_EQ(scenes().activeScene().buildIndex, 2);
    // Scene 2 was active before as well; a new manager is what shows that it was loaded again.
    EXPECT_NE(GamanagerScript::instance.get(), &m);
}

// INT_MAX is 2147483647 = 35791394 * 60 + 7. Both timers lie above it, and converting such a float
// to int is undefined in C++, so the shown time has to be limited first.
TEST_F(LevelOutcomes, AHugeCountdownShowsItsLongestNotGarbage) {
    Play(Mode::Stunt, 1);
    GamanagerScript& m = gm();
    for (float timer : {3e9f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(timer);
        m.ls->CarBustedtimer = timer;
        world.Advance(0.1f);
        EXPECT_EQ(m.minutes, 35791394);  // INT_MAX seconds
        EXPECT_EQ(m.seconds, 7);
        EXPECT_FALSE(m.Failedpanel->activeSelf());
    }
}

TEST_F(LevelOutcomes, CompletionStopsTheCountdown) {
    Play(Mode::Stunt, 1);
    GamanagerScript& m = gm();
    m.ls->CarBustedtimer = 0.5f;
    m.complete_call();
    // Both the 0.5 s timer and the one-second wait for the panel would end within these 2 s, so a
    // countdown still running would fail the level first.
    world.Advance(2);
    EXPECT_TRUE(m.Completepanel->activeSelf());
    EXPECT_FALSE(m.Failedpanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(LevelOutcomes, PauseFreezesAndResumeRestores) {
    Play(Mode::Loader, 8);
    GamanagerScript& m = gm();
    m.pause_click();
    EXPECT_TRUE(HasEvent("Paused"));
    EXPECT_TRUE(m.Pausepanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(m.newRestart->activeSelf());
    EXPECT_FALSE(m.oldRestart_forAll->activeSelf());
    m.Resume_click();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(m.Pausepanel->activeSelf());
}

// Inside a mode Next stores level + 1 and loads scene 2 again. On the last level, 9 for the crane
// and 16 for the loader, the key stays and the menu, scene 1, is loaded. An empty event means that
// none is checked.
TEST_F(LevelOutcomes, NextAdvancesOrReturnsToTheMenu) {
    struct Case {
        Mode mode;
        int level;
        int sceneAfter;
        int keyAfter;
        const char* event;
    } cases[] = {
        {Mode::AutoExcavator, 1, 2, 2, "_Next_Excavator_Level_1"},
        {Mode::Stunt, 3, 2, 4, "_Next__Stunt_Level_3"},
        {Mode::Crane, 9, 1, 9, ""},  // the last crane level
        {Mode::Loader, 16, 1, 16, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ModeOf(c.mode).name << " level " << c.level);
        Play(c.mode, c.level);
        gm().Next();
        world.Advance(1.1f);
        EXPECT_EQ(scenes().activeScene().buildIndex, c.sceneAfter);
        EXPECT_EQ(Int(ModeOf(c.mode).levelStartKey), c.keyAfter);
        if (*c.event) {
            EXPECT_TRUE(HasEvent(c.event));
        }
        if (c.sceneAfter == 2) {
            EXPECT_EQ(gm().levelselected, c.keyAfter);
        }
    }
}

TEST_F(LevelOutcomes, MissionFinishesOnlyOnItsTargetLevel) {
    PlayerPrefs::SetString(keys::Mission, "LoadL1");
    // Quality 1 skips the advert break, so two frames after Next are enough for the load.
    Play(Mode::Loader, 10, 1);
    gm().Next();
    world.RunFrames(2);
    EXPECT_EQ(Int(keys::loaderlevelstart), 11);
    EXPECT_EQ(Int(keys::MissionCompleted), 0);
    EXPECT_EQ(gm().levelselected, 11);
    // Level 11 is the mission's target: leaving level 10 only moved on, while this call marks
    // mission 6 done and returns to free roam.
    gm().Next();
    world.RunFrames(2);
    EXPECT_EQ(Int(keys::MissionDone(6)), 1);
    EXPECT_EQ(Int(keys::FreeRoamMode), 1);
    EXPECT_EQ(Int(keys::selectloader), 0);
    // Back in free roam, the free-roam manager has taken the hand-over: the notice shows and
    // the return and completion keys are spent.
    ASSERT_TRUE(Level9::instance);
    EXPECT_TRUE(Level9::instance->Tick && Level9::instance->Tick->activeSelf());
    EXPECT_EQ(Int(keys::MissionCompleted), 0);
    EXPECT_EQ(Int(keys::FreeRoamModeBack), 0);
}

// The break needs both a network and a quality above 1. Without it Menu loads scene 1 within two
// frames; with it scene 2 stays until about a second has passed.
TEST_F(LevelOutcomes, AdvertBreakOnlyWithNetworkAndAboveClassOne) {
    struct Case {
        int quality;
        bool online, panel;
    } cases[] = {{1, true, false}, {4, false, false}, {4, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << (c.online ? " online" : " offline"));
        world.services().network->setReachability(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                           : NetworkReachability::NotReachable);
        Play(Mode::Forklift, 1, c.quality);
        GamanagerScript* m = &gm();
        m->Menu();
        EXPECT_EQ(m->adPanel->activeSelf(), c.panel);
        world.RunFrames(2);
        EXPECT_EQ(scenes().activeScene().buildIndex, c.panel ? 2 : 1);
        if (c.panel) {
            world.Advance(1.1f);
            EXPECT_EQ(scenes().activeScene().buildIndex, 1);
        }
    }
}

TEST_F(LevelOutcomes, LeavingOperationsWriteTheirKeysAndLoad) {
    struct Case {
        void (GamanagerScript::*op)();
        std::string_view key;
        int value, scene;
    } cases[] = {
        {&GamanagerScript::LevelSelectFunction, keys::LevelSelection, 1, 1},
        {&GamanagerScript::CustomizationPanelFunc, keys::CustomizationtutPanel, 1, 1},
        {&GamanagerScript::GoBackToRoam, keys::FreeRoamMode, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Play(Mode::Forklift, 1);
        gm().Failed_call();  // time frozen, as after a failure
        (gm().*c.op)();
        EXPECT_TRUE(gm().LoadingScrn->activeSelf());
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(Int(c.key), c.value);  // as written, before the menu starts and serves it
        // Two frames are enough: unlike Menu at this quality, these operations wait for no advert
        // break.
        world.RunFrames(2);
        EXPECT_EQ(scenes().activeScene().buildIndex, c.scene);
    }
}

// Each frame of 1/60 s adds 2, so 98 is reached after 49 frames; the 61 stepped here leave room to
// spare. Completion also makes the vehicle's body kinematic, which keeps forces from moving it.
TEST_F(LevelOutcomes, LoadingBarFillsToNinetyEight) {
    Play(Mode::Forklift, 1);
    GamanagerScript& m = gm();
    m.complete_call();
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(m.loadingnumber, 2);  // 1/60 s * 120 rounds to 2
    EXPECT_EQ(m.loadingText->text, "2%");
    world.RunFrames(60);
    EXPECT_FALSE(m.StartLoading);
    EXPECT_GE(m.loadingnumber, 98);
    EXPECT_TRUE(m.PlayerRB->isKinematic());
}

}  // namespace
}  // namespace game::leveltest
