// Level openings on the real gameplay scene: from levelload to the moment play begins, the chase
// camera, the controls, the cut-scene camera and the scheduled cut-scene end of each branch.
#include <cmath>
#include <functional>

#include "../LevelFixture.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Tags.h"
#include "game/level/openings/CutSceneEvents.h"

namespace game::leveltest {
namespace {

using namespace engine;

/// -1: not checked.
struct Shown {
    // Each field is 1 for shown, 0 for hidden. Rows name just the fields they care about, as in
    // {.cam = 1, .ctl = 0}, and the default keeps the others out of the comparison.
    int cam = -1, ctl = -1, cut = -1, third = -1, start = -1, red = -1;
};

// Swaps the level scene for a small one built from text, so each opening branch runs against known
// objects and not against the content of the real level. Tests call PlayInline, compare the state
// with Expect, move game time on and compare again. Play is used instead where the real level's
// objects matter. gm() and ls() are looked up on each use, because every start replaces both.
struct Openings : LevelWorld {
    /// Plays a level whose scene is given inline: scene 2 first, then the level scene on top, as
    /// the level marker would add it, and one frame for levelload.
    void PlayInline(Mode mode, int level, int quality, std::string_view flags,
                    const std::function<void()>& beforeLevel = {}) {
        // Mode, level and quality have to be stored before scene 2 loads, because the manager
        // reads them as it starts.
        Select(mode, level, quality);
        ASSERT_TRUE(scenes().LoadNow(2).ok);
        world.RunFrames(2);
        // At this point the manager exists but levelload has not run for the inline level, so a
        // test can plant values for levelload to use or record values it will change.
        if (beforeLevel) beforeLevel();
        // The marker may already have added the real level under this name. It has to go, or two
        // level scenes would compete.
        if (SceneLoaded(Name(mode, level))) scenes().UnloadNow(Name(mode, level));
        const std::string n = Name(mode, level);
        // Doubled braces come out as single ones, {0} becomes the level name and {1} any extra
        // levelData fields. Those need a leading comma, which is added only when there are some.
        std::string json = Format(R"({{"objects": [
          {{"template": "LevelData", "name": "{0}",
            "overrides": {{"levelData": {{"Truck": 1, "CutScenelevel1": "/{0}/CutScene", "Playerthird": "/{0}/Walker",
                                         "Level1Start": "/{0}/Tasks", "TaskContinue": "/{0}/Next",
                                         "CameraRoad": "/{0}/RoadCam", "RespawnPos": ["/{0}/Respawn"] {1}}}}},
            "children": [{{"name": "CutScene", "active": false}}, {{"name": "Walker", "active": false}},
                         {{"name": "Tasks", "active": false}}, {{"name": "Next", "active": false}},
                         {{"name": "RoadCam"}}, {{"name": "Respawn", "transform": {{"position": [5, 1, 9]}}}}]}}]}})",
                                  n, flags.empty() ? "" : ", " + std::string(flags));
        // Additive keeps the gameplay scene with its manager, cameras and controls loaded
        // underneath.
        auto r = scenes().LoadFromString(json, n + ".json", LoadSceneMode::Additive);
        ASSERT_TRUE(r.ok) << r.ErrorText();
        world.RunFrames(2);
        // Shows that the inline level has registered itself with the manager; ls() dereferences
        // this.
        ASSERT_NE(gm().ls.get(), nullptr);
    }
    // Tells apart just the two modes these inline levels use: house level 3 gives mode8lvl3,
    // anything else counts as road and gets mode11.
    static std::string Name(Mode mode, int level) {
        return Format("mode{0}lvl{1}", mode == Mode::HouseConstruction ? 8 : 11, level);
    }
    levelData& ls() { return *gm().ls; }
    // A reference that isn't set counts as 0, the same as a hidden object. The object's own flag
    // is read, whatever its parents' state.
    int On(const Ref<GameObject>& go) { return go && go->activeSelf() ? 1 : 0; }
    // The same for a component, judged by the object it sits on.
    template <class C>
    int On(const Ref<C>& c) {
        return c && c->gameObject()->activeSelf() ? 1 : 0;
    }
    // Compares the fields a row has set and reports all mismatches at once, each with the name of
    // the part; when tells which stage of the opening failed.
    void Expect(const Shown& s, const char* when) {
        SCOPED_TRACE(when);
        GamanagerScript& m = gm();
        levelData& l = ls();
        if (s.cam >= 0) {
            EXPECT_EQ(On(m.Vdxcam), s.cam) << "chase camera";
        }
        if (s.ctl >= 0) {
            EXPECT_EQ(On(m.Controls), s.ctl) << "Controls";
        }
        if (s.cut >= 0) {
            EXPECT_EQ(On(l.CutScenelevel1), s.cut) << "cut scene";
        }
        if (s.third >= 0) {
            EXPECT_EQ(On(l.Playerthird), s.third) << "walking person";
        }
        if (s.start >= 0) {
            EXPECT_EQ(On(l.Level1Start), s.start) << "task objects";
        }
        if (s.red >= 0) {
            EXPECT_EQ(On(m.Redbtn), s.red) << "engine start button";
        }
    }
};

// Both times are seconds of game time from the end of PlayInline, not from each other. With camAt
// 2 and endAt 5 the cut-scene camera runs for three seconds.
struct Row {
    int level;
    int quality;
    Shown open;   ///< right after levelload
    float camAt;  ///< when the cut-scene camera takes over; < 0: never
    float endAt;  ///< when LevelCutScene runs; < 0: not scheduled
    Shown end;    ///< just after the end (or 6 s on when there is none)
};

/// Steps through one row: the state after levelload, the cut-scene camera, the end.
void RunRow(Openings& t, const Row& r) {
    t.Expect(r.open, "after levelload");
    // The end must be pending exactly when the row gives a time for it.
    EXPECT_EQ(t.ls().IsInvoking(&levelData::LevelCutScene), r.endAt >= 0);
    const float t0 = Time::time();
    if (r.camAt >= 0) {
        // Looks 0.1 s before and 0.1 s after the change: for camAt 2 that is at 1.9 s and 2.1 s.
        t.world.Advance(r.camAt - 0.1f);
        // Until then the chase camera keeps its opening state. A row that leaves cam open compares
        // it with itself and checks nothing.
        EXPECT_EQ(t.On(t.gm().Vdxcam), r.open.cam >= 0 ? r.open.cam : t.On(t.gm().Vdxcam));
        t.world.Advance(0.2f);
        t.Expect({.cam = 0, .cut = 1}, "cut-scene camera");
    }
    if (r.endAt >= 0) {
        // Takes off the time already spent on the camera step. With endAt 5 and 2.1 s gone it
        // waits 2.8 s and stops at 4.9 s, where the end is still pending.
        t.world.Advance(r.endAt - (Time::time() - t0) - 0.1f);
        EXPECT_TRUE(t.ls().IsInvoking(&levelData::LevelCutScene));
        t.world.Advance(0.2f);
        EXPECT_FALSE(t.ls().IsInvoking(&levelData::LevelCutScene));
    } else {
        // Nothing is scheduled, so the wait shows that the opening state lasts.
        t.world.Advance(6);
    }
    t.Expect(r.end, "play begins");
}

// Not every opening ends behind the wheel. Levels 3 and 5 end with the walking person, level 14
// starts on foot with no scheduled end, and level 2 holds the controls back for the customization
// hint. Level 15 schedules an end although its cut scene isn't shown.
TEST_F(Openings, HouseLevelsOpenWithTheirCutScenes) {
    const Row rows[] = {
        {1,
         4,
         {.cam = 0, .ctl = 0, .cut = 1, .red = 0},
         -1,
         5,
         {.cam = 1, .ctl = 1, .cut = 0, .start = 1, .red = 1}},
        {2, 4, {.red = 0}, 2, 5, {.cam = 1, .ctl = 0, .cut = 0, .start = 1, .red = 0}},
        {3, 4, {.ctl = 0, .red = 0}, 2, 4, {.cam = 0, .ctl = 0, .cut = 0, .third = 1, .red = 0}},
        {4, 4, {.ctl = 0}, -1, 4, {.cam = 1, .ctl = 1, .start = 1, .red = 1}},
        {5, 4, {.ctl = 0, .start = 0, .red = 0}, 2, 4, {.ctl = 0, .cut = 0, .third = 1}},
        {6, 4, {.ctl = 0}, 2, 5, {.cam = 1, .ctl = 0, .cut = 0}},
        {7, 4, {.ctl = 0}, 2, 5, {.cam = 1, .ctl = 1, .cut = 0}},
        {11, 4, {.cam = 0, .ctl = 0, .cut = 1}, -1, 5, {.cam = 1, .ctl = 1, .cut = 0}},
        {12, 4, {.ctl = 0}, 2, 4, {.cam = 1, .ctl = 1, .cut = 0}},
        {13, 4, {.ctl = 0}, 2, 6, {.cam = 1, .ctl = 1, .cut = 0}},
        {14, 4, {.cam = 0, .ctl = 0, .third = 1}, -1, -1, {.cam = 0, .ctl = 0, .third = 1}},
        {15, 4, {.cut = 0}, -1, 2, {.cut = 0}},
        // Level 16's cut-scene end brings the controls back (nothing else would).
        {16, 4, {.ctl = 0}, 2, 4, {.cam = 1, .ctl = 1, .cut = 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Format("house level {0}", r.level));
        PlayInline(Mode::HouseConstruction, r.level, r.quality, "");
        RunRow(*this, r);
    }
}

TEST_F(Openings, HouseLevelOneCutSceneEndFramesTheChaseCamera) {
    PlayInline(Mode::HouseConstruction, 1, 4, "");
    // Just past the scheduled end at 5 s, which sets the camera values and opens the dialogue.
    world.Advance(5.1f);
    VehicleCamera& cam = *gm().Vdxcam;
    EXPECT_FLOAT_EQ(cam.tpsHeight, 2.4f);
    EXPECT_FLOAT_EQ(cam.tpsPitch, 15);
    EXPECT_FLOAT_EQ(cam.tpsOffsetY, 5);
    EXPECT_TRUE(IsActive(gm().DialoguePanel));
}

TEST_F(Openings, HouseLevelOneWithTheExcavatorOnTheTruckStartsWithTheChaseCamera) {
    // Uses the real level, because the excavator on the truck and the animated flight come from
    // its content. With them the chase camera and engine start button are on from the beginning,
    // unlike in the inline level.
    Play(Mode::HouseConstruction, 1);
    ASSERT_TRUE(gm().ls->dummyecxcavator);
    Expect({.cam = 1, .ctl = 0, .cut = 1, .red = 1}, "after levelload");
    // A scheduled end as well would finish the cut scene a second time, apart from the clip.
    EXPECT_FALSE(ls().IsInvoking(&levelData::LevelCutScene));
    // The flight over the plot ends the cut scene itself, through its clip's event.
    world.Advance(4.7f);
    Expect({.ctl = 0, .cut = 1}, "flying");
    world.Advance(0.4f);
    Expect({.cam = 1, .ctl = 1, .cut = 0, .red = 1}, "play begins");
    EXPECT_FLOAT_EQ(gm().Vdxcam->tpsHeight, 2.4f);
}

TEST_F(Openings, HouseLevelOneSiteProps) {
    Play(Mode::HouseConstruction, 1);
    GameObject* lamp = At("/mode8lvl1/Beacon-8_19/Lamp");
    GameObject* arrow = At("/mode8lvl1/PlotArrow");
    GameObject* sign = At("/mode8lvl1/PlotSign");
    ASSERT_TRUE(lamp && arrow && sign);
    // Taken before time runs, to compare with the turned lamp.
    const Quaternion lampAt = lamp->transform()->localRotation();
    world.Advance(0.5f);
    EXPECT_NE(lamp->transform()->localRotation(), lampAt);
    // The sign turns to whichever camera is the main one.
    GameObject* cam = GameObject::FindWithTag(tags::MainCamera);
    ASSERT_NE(cam, nullptr);
    // Direction from sign to camera with length 1, so the dot product below is the cosine of the
    // angle between them; above 0.99 means within about 8 degrees.
    const Vector3 toCam = (cam->transform()->position() - sign->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(sign->transform()->forward(), toCam), 0.99f);
    EXPECT_TRUE(arrow->activeSelf());
    // The arrow is a passing hint: still there after 0.5 s, gone by 12.5 s.
    world.Advance(12);
    EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(Openings, HouseLevelTwoEndsOnTheCustomizationHint) {
    PlayInline(Mode::HouseConstruction, 2, 4, "");
    world.Advance(5.1f);
    EXPECT_TRUE(IsActive(gm().Customizebtn));
    // Closing the hint is what hands over the controls and the engine start button, which the
    // cut-scene end left off on this level.
    gm().customTutOFF();
    Expect({.ctl = 1, .red = 1}, "hint closed");
    EXPECT_FALSE(gm().Customizebtn->activeSelf());
}

TEST_F(Openings, HouseLevelsThreeAndFourSetTheVehicleMassAndTopSpeed) {
    struct Case {
        int level;
        float mass, speed;
    } cases[] = {{3, 1300, 250}, {4, 1400, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PlayInline(Mode::HouseConstruction, c.level, 4, "");
        world.RunFrames(10);  // past the vehicle's build, which must keep the mass
        ASSERT_NE(gm().PlayerRB.get(), nullptr);
        EXPECT_FLOAT_EQ(gm().PlayerRB->mass(), c.mass);
        EXPECT_FLOAT_EQ(gm().VDX_Controller_REF->maxspeed, c.speed);
    }
}

TEST_F(Openings, LevelsWithoutAnOpeningLeaveTheSceneAsItIs) {
    struct Case {
        Mode mode;
        int level;
    } cases[] = {{Mode::HouseConstruction, 8}, {Mode::RoadConstruction, 8}, {Mode::RoadConstruction, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.mode, c.level));
        PlayInline(c.mode, c.level, 4, "");
        // The state right after levelload is the baseline, whatever the gameplay scene sets, and
        // it has to be the same ten seconds later.
        const int cam = On(gm().Vdxcam), ctl = On(gm().Controls);
        // Without an argument this covers any scheduled call, not just the cut-scene end.
        EXPECT_FALSE(ls().IsInvoking());
        world.Advance(10);
        Expect({.cam = cam, .ctl = ctl, .cut = 0}, "later");
        EXPECT_FALSE(IsActive(gm().DialoguePanel));
    }
}

TEST_F(Openings, HouseDialogueLevelsOpenTheDialogueAtOnce) {
    // These levels have no cut scene to wait for, so the dialogue is open as soon as levelload has
    // run.
    for (int level : {9, 10, 17}) {
        SCOPED_TRACE(level);
        PlayInline(Mode::HouseConstruction, level, 4, "");
        EXPECT_TRUE(IsActive(gm().DialoguePanel));
        EXPECT_FALSE(ls().IsInvoking(&levelData::LevelCutScene));
    }
}

// Levels 1, 2, 5 and 6 are ready at once on the lower qualities listed and fly over the road on 4
// and 5. The flight camera takes over at 3 s and play begins at 8 s, on level 6 already at 6 s.
TEST_F(Openings, RoadLevelsOpenByQuality) {
    const Row rows[] = {
        // Low quality: no cut scene, play begins at once.
        {1, 1, {.ctl = 1, .cut = 0, .red = 1}, -1, -1, {.ctl = 1, .cut = 0, .red = 1}},
        {2, 2, {.ctl = 1, .red = 1}, -1, -1, {.ctl = 1, .red = 1}},
        {5, 3, {.ctl = 1, .red = 1}, -1, -1, {.ctl = 1, .red = 1}},
        {6, 1, {.ctl = 1, .red = 1}, -1, -1, {.ctl = 1, .red = 1}},
        // High quality: the flight over the road first.
        {1,
         4,
         {.cam = 0, .ctl = 0, .cut = 1, .red = 0},
         3,
         8,
         {.cam = 1, .ctl = 1, .cut = 0, .start = 1, .red = 1}},
        {2, 5, {.ctl = 0}, 3, 8, {.cam = 1, .ctl = 1, .cut = 0, .red = 1}},
        {5, 4, {.ctl = 0}, 3, 8, {.cam = 1, .ctl = 1, .cut = 0, .red = 1}},
        {6, 5, {.ctl = 0}, 3, 6, {.cam = 1, .ctl = 1, .cut = 0, .red = 1}},
        // Any quality.
        {3, 1, {.start = 1}, -1, -1, {.start = 1}},
        {3, 5, {.start = 1}, -1, -1, {.start = 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Format("road level {0} at quality {1}", r.level, r.quality));
        PlayInline(Mode::RoadConstruction, r.level, r.quality, "");
        RunRow(*this, r);
    }
}

TEST_F(Openings, RoadLevelOneThunderAndDarkSkyOnlyAtHighQualityUntilTheCutSceneEnds) {
    Material sky, dark;
    for (int q : {1, 4}) {
        SCOPED_TRACE(q);
        // The two skies are planted before levelload, since that is when the dark one replaces the
        // ordinary one.
        PlayInline(Mode::RoadConstruction, 1, q, "", [&] {
            gm().Skycolor = &sky;
            gm().Skycolordark = &dark;
            RenderSettings::SetSkybox(&sky);
        });
        GamanagerScript& m = gm();
        ASSERT_NE(m.Thundersound.get(), nullptr);
        ASSERT_NE(m.Skycolordark.get(), nullptr);
        EXPECT_EQ(m.Thundersound->isPlaying(), q == 4);
        // At quality 1 the comparison must be false, so the same line proves both that the sky
        // darkens and that it doesn't.
        EXPECT_EQ(RenderSettings::skybox() == m.Skycolordark.get(), q == 4);
        // 7.8 s is just before the cut scene's end at 8 s, and the next step to 8.1 s just after
        // it, when thunder and dark sky must both be gone.
        world.Advance(7.8f);
        EXPECT_EQ(RenderSettings::skybox() == m.Skycolordark.get(), q == 4);
        world.Advance(0.3f);
        EXPECT_FALSE(m.Thundersound->isPlaying());
        EXPECT_NE(RenderSettings::skybox(), m.Skycolordark.get());
    }
}

// Quality makes no difference once the real level has its loader on the truck. The inline level 1
// without one opens with the flight at quality 4.
TEST_F(Openings, RoadLevelOneWithTheLoaderOnTheTruckIsReadyAtAnyQuality) {
    for (int q : {1, 4, 0}) {
        SCOPED_TRACE(q);
        Play(Mode::RoadConstruction, 1, q);
        ASSERT_TRUE(ls().dummyloader);
        Expect({.cam = 1, .ctl = 1, .red = 1}, "after levelload");
        EXPECT_FALSE(ls().IsInvoking(&levelData::LevelCutScene));
    }
}

TEST_F(Openings, RoadLevelsFrameTheChaseCamera) {
    struct Case {
        int level, quality;
        float height, distance, offsetX, offsetY;  ///< NAN: the camera's own
    } cases[] = {
        {4, 1, 2.89f, NAN, -3.53f, 3.33f},
        {5, 2, 0.19f, 10.69f, 1.75f, 3.96f},
        {9, 5, 2.68f, 13.81f, -3.02f, 2.11f},
        {13, 4, -1.57f, 14.1f, 1.66f, 5.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        float sceneDistance = 0;
        // The hook records the distance the scene came with before levelload can change it. Level
        // 4 is expected to leave it alone.
        PlayInline(Mode::RoadConstruction, c.level, c.quality, "",
                   [&] { sceneDistance = gm().Vdxcam->tpsDistance; });
        VehicleCamera& cam = *gm().Vdxcam;
        EXPECT_FLOAT_EQ(cam.tpsHeight, c.height);
        // NAN is unequal to everything, itself included, so it has to be recognized with isnan.
        EXPECT_FLOAT_EQ(cam.tpsDistance, std::isnan(c.distance) ? sceneDistance : c.distance);
        EXPECT_FLOAT_EQ(cam.tpsOffsetX, c.offsetX);
        EXPECT_FLOAT_EQ(cam.tpsOffsetY, c.offsetY);
        EXPECT_TRUE(IsActive(gm().DialoguePanel));
    }
}

// The end changes just the height, from the 0.19 set by levelload to 2.4. Distance and offsets
// keep their levelload values.
TEST_F(Openings, RoadLevelFiveCutSceneEndRaisesTheCamera) {
    PlayInline(Mode::RoadConstruction, 5, 4, "");
    world.Advance(8.1f);
    VehicleCamera& cam = *gm().Vdxcam;
    EXPECT_FLOAT_EQ(cam.tpsHeight, 2.4f);
    EXPECT_FLOAT_EQ(cam.tpsDistance, 10.69f);
    EXPECT_FLOAT_EQ(cam.tpsOffsetX, 1.75f);
    EXPECT_FLOAT_EQ(cam.tpsOffsetY, 3.96f);
}

TEST_F(Openings, SkipEndsTheRoadCutSceneEarlyAndTheScheduledEndRepeatsIt) {
    // The extra flag goes into the inline levelData, so the test can see the skip clear it.
    PlayInline(Mode::RoadConstruction, 1, 4, R"("RoadConstructionArea": true)");
    // Inside the flight, after its camera took over at 3 s and before the end at 8 s.
    world.Advance(4);
    Expect({.cam = 0, .cut = 1}, "flight");
    gm().skippBtn();
    Expect({.cam = 1, .ctl = 1, .cut = 0, .start = 1, .red = 1}, "skipped");
    EXPECT_FALSE(ls().RoadConstructionArea);
    EXPECT_FALSE(IsActive(gm().Skipp));
    // Skipping does the end's work at once but leaves the scheduled call pending. LevelCutScene
    // therefore has to bear running twice without disturbing play.
    EXPECT_TRUE(ls().IsInvoking(&levelData::LevelCutScene));
    // Reaches 8.2 s, past the scheduled end, and the state has to be the same as after the skip.
    world.Advance(4.2f);
    Expect({.cam = 1, .ctl = 1, .cut = 0, .start = 1, .red = 1}, "scheduled end");
}

// This opening keeps its own times: level 1 at quality 5 ends after 10 s where the usual one takes
// 8. Level 2 has a cut scene even at quality 1.
TEST_F(Openings, AlternativeRoadOpening) {
    struct Case {
        int level, quality;
        Shown open;
        float endAt;
        Shown end;
    } cases[] = {
        {1, 2, {.ctl = 1, .start = 1, .red = 1}, -1, {.ctl = 1, .start = 1}},
        {1, 5, {.cam = 0, .ctl = 0, .red = 0}, 10, {.cam = 1, .ctl = 1, .cut = 0, .start = 1}},
        {2, 1, {.cam = 0, .ctl = 0}, 8, {.cam = 1, .ctl = 1, .cut = 0}},
        {6, 1, {.cam = 0, .cut = 1}, 5, {.cam = 1, .ctl = 1, .cut = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("road level {0} at quality {1}", c.level, c.quality));
        PlayInline(Mode::RoadConstruction, c.level, c.quality, "");
        // levelload may have scheduled an end already. Without the cancel, that call could be
        // taken for one made by RoadConstruction.
        ls().CancelInvoke();
        ls().RoadConstruction();
        Expect(c.open, "after RoadConstruction");
        if (c.level == 1 && c.quality == 2) {
            EXPECT_TRUE(IsActive(gm().DialoguePanel));
        }
        EXPECT_EQ(ls().IsInvoking(&levelData::LevelCutScene), c.endAt >= 0);
        // Goes 0.1 s past the scheduled end, or 2 s on to show that an opening without one stays
        // as it is.
        world.Advance(c.endAt >= 0 ? c.endAt + 0.1f : 2);
        Expect(c.end, "later");
    }
}

TEST_F(Openings, AlternativeRoadOpeningIsForRoadLevelsOnly) {
    PlayInline(Mode::HouseConstruction, 6, 4, "");
    // House level 6 has its own end pending, which would make the last check fail although
    // RoadConstruction did nothing.
    ls().CancelInvoke();
    const int cam = On(gm().Vdxcam);
    ls().RoadConstruction();
    EXPECT_EQ(On(gm().Vdxcam), cam);
    EXPECT_FALSE(ls().IsInvoking());
}

// Being a first level isn't enough: the manual excavator starts without the tutorial skip.
TEST_F(Openings, PlainModesShowTheTutorialSkipOnTheirFirstLevel) {
    struct Case {
        Mode mode;
        int level;
        bool skip;
    } cases[] = {{Mode::AutoExcavator, 1, true},
                 {Mode::Loader, 1, true},
                 {Mode::Forklift, 1, true},
                 {Mode::ManualExcavator, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ModeOf(c.mode).name);
        Play(c.mode, c.level);
        EXPECT_EQ(IsActive(gm().SkipTut), c.skip);
    }
}

// ---- the level's helpers and the manager's scene-bound operations ------------------------------

TEST_F(Openings, TaskHelpersBringTheNextTaskOnAfterThreeSeconds) {
    using Fn = void (levelData::*)();
    // The plain helpers act at once, with after at 0. The Invoke ones wait three seconds.
    struct Case {
        const char* name;
        Fn call;
        float after;
    } cases[] = {{"TaskActivate", &levelData::TaskActivate, 0},
                 {"ThirdpersonTask", &levelData::ThirdpersonTask, 0},
                 {"InvokeTask", &levelData::InvokeTask, 3},
                 {"InvokeTaskForklift", &levelData::InvokeTaskForklift, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // House level 8 has no opening, so nothing but the helper can bring on the next task.
        PlayInline(Mode::HouseConstruction, 8, 4, "");
        // Shown first, so that the helper hiding it can be seen.
        Show(gm().Loadmid);
        (ls().*c.call)();
        if (c.after > 0) {
            // Checked at 2.9 s and again at 3.1 s, on either side of the delay.
            world.Advance(c.after - 0.1f);
            EXPECT_FALSE(IsActive(ls().TaskContinue));
            EXPECT_TRUE(IsActive(gm().Loadmid));
            world.Advance(0.2f);
        }
        EXPECT_TRUE(IsActive(ls().TaskContinue));
        EXPECT_FALSE(IsActive(gm().Loadmid));
    }
}

TEST_F(Openings, ManagerCameraHelpers) {
    PlayInline(Mode::HouseConstruction, 8, 4, "");
    GamanagerScript& m = gm();
    // Going on foot swaps the chase camera and vehicle controls for the walking person.
    m.ThirdpersonControlTut();
    Expect({.cam = 0, .ctl = 0, .third = 1}, "on foot");
    m.VdxCamOn();
    Expect({.cam = 1}, "VdxCamOn");
    m.ConstrucionlevelTwoCam();
    Expect({.cam = 0}, "level two camera");
}

// The level decides what the call does. House level 5 and road level 7 leave the chase camera off,
// and house level 5 turns on its task objects instead.
TEST_F(Openings, VdxCamOnByLevel) {
    struct Case {
        Mode mode;
        int level;
        Shown after;
    } cases[] = {
        {Mode::HouseConstruction, 1, {.cam = 1, .cut = 0, .third = 0}},
        {Mode::HouseConstruction, 5, {.cam = 0, .start = 1}},
        {Mode::HouseConstruction, 7, {.cam = 1}},
        {Mode::RoadConstruction, 7, {.cam = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.mode, c.level));
        PlayInline(c.mode, c.level, 1, "");
        // Keeps a pending cut-scene end from changing the objects that are set by hand below.
        ls().CancelInvoke();
        // Starts from the opposite of what house level 1 expects: camera off, walking person and
        // cut scene on. Each change must then come from VdxCamOn.
        Hide(gm().Vdxcam);
        Show(ls().Playerthird);
        Show(ls().CutScenelevel1);
        gm().VdxCamOn();
        Expect(c.after, "VdxCamOn");
    }
}

TEST_F(Openings, CutSceneAnimationEventsReachTheLevel) {
    PlayInline(Mode::HouseConstruction, 11, 4, "");
    // With the scheduled end gone, only the relay can finish the cut scene.
    ls().CancelInvoke();
    auto* relay = ls().CutScenelevel1->AddComponent<CutSceneEvents>();
    // Stands in for the event an animation clip raises on its own object; the relay passes it on
    // to the level.
    ls().CutScenelevel1->SendMessage("LevelCutScene");
    // The test never sets this reference, so the relay has found the level by itself.
    EXPECT_EQ(relay->level.get(), &ls());
    Expect({.cam = 1, .ctl = 1, .cut = 0}, "after the event");
}

TEST_F(Openings, DelayRoadPutsANewTruckAtTheFirstRespawnPoint) {
    PlayInline(Mode::RoadConstruction, 7, 1, "");
    GameObject* before = gm().Player.get();
    // Camera and controls are hidden first, so the final check shows that delayRoad brings them
    // back.
    Hide(gm().Vdxcam);
    Hide(gm().Controls);
    gm().delayRoad();
    GameObject* truck = gm().Player.get();
    ASSERT_NE(truck, nullptr);
    EXPECT_NE(truck, before);
    // The position given to the Respawn object in PlayInline, the first and only entry of
    // RespawnPos.
    EXPECT_EQ(truck->transform()->position(), Vector3(5, 1, 9));
    // The manager's body reference must move to the new truck together with Player, or it would
    // still mean the old one.
    EXPECT_EQ(gm().PlayerRB.get(), truck->GetComponent<Rigidbody>());
    EXPECT_FALSE(IsActive(ls().CameraRoad));
    Expect({.cam = 1, .ctl = 1}, "after the hand-over");
}

}  // namespace
}  // namespace game::leveltest
