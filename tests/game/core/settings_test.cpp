// Sound, music, input and device-class settings of the menu, the audio manager and the control
// selector, on small scenes loaded from inline JSON.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Facades.h"
#include "engine/services/Services.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/AudioManager.h"
#include "game/core/DeviceClass.h"
#include "game/core/Keys.h"
#include "game/core/controllerSelection.h"
#include "game/menu/MenuScript.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using namespace engine;

// The cases come in pairs on both sides of a limit: 1050 MB is still class 1 and 1051 is class 2,
// and likewise at 2100, 3150 and 6200. Classes 1 and 2 share quality level 0, and class 5 goes to
// level 4, skipping 3. Only class 5 runs at 60 frames per second.
TEST(DeviceClassTest, BoundsAreInclusiveAsWritten) {
    struct Case {
        int mb, cls, level, fps;
    };
    const Case cases[] = {{512, 1, 0, 30},  {1050, 1, 0, 30}, {1051, 2, 0, 30}, {2100, 2, 0, 30},
                          {2101, 3, 1, 30}, {3150, 3, 1, 30}, {3151, 4, 2, 30}, {6200, 4, 2, 30},
                          {6201, 5, 4, 60}, {32768, 5, 4, 60}};
    for (const Case& c : cases) {
        DeviceClass d = DeviceClassForMemory(c.mb);
        EXPECT_EQ(d.qualitySetting, c.cls) << c.mb;
        EXPECT_EQ(d.qualityLevel, c.level) << c.mb;
        EXPECT_EQ(d.targetFrameRate, c.fps) << c.mb;
    }
}

// A menu with the settings panel, as a scene file would wire it: marks, toggle images and
// labels, click and music sources.
constexpr const char* kMenuScene = R"({"objects": [
  {"name": "Music", "components": {"AudioSource": {"clip": "asset:music", "loop": true, "playOnAwake": false}}},
  {"name": "Click", "components": {"AudioSource": {"clip": "asset:click", "playOnAwake": false}}},
  {"name": "Menu", "components": {"MenuScript": {
     "arrowpointr": "/Marks/Arrow", "steerpointr": "/Marks/Steer", "TiltPointr": "/Marks/Tilt",
     "soundimg": "/SoundImg", "musicimg": "/MusicImg",
     "soundOn": "asset:generated:#00FF00", "soundOff": "asset:generated:#FF0000",
     "musicOn": "asset:generated:#0000FF", "musicOff": "asset:generated:#FFFF00",
     "SoundONText": "/Labels/SoundON", "SoundOFFText": "/Labels/SoundOFF",
     "MusicONText": "/Labels/MusicON", "MusicOFFText": "/Labels/MusicOFF",
     "BtnSound": "/Click", "Menubackgroundmusic": "/Music"}}},
  {"name": "Marks", "children": [
    {"name": "Arrow", "components": {"Image": {}}},
    {"name": "Steer", "components": {"Image": {}}},
    {"name": "Tilt", "components": {"Image": {}}}]},
  {"name": "SoundImg", "components": {"Image": {}}},
  {"name": "MusicImg", "components": {"Image": {}}},
  {"name": "Labels", "children": [
    {"name": "SoundON"}, {"name": "SoundOFF"}, {"name": "MusicON"}, {"name": "MusicOFF"}]}
]})";

// Runs the menu scene with a recording audio output. The pointers stay null until Build has looked
// them up, so a test calls Build first and uses them afterwards. Preferences or device values that
// the menu should see at its start have to be set before Build.
struct MenuFixture : ::testing::Test {
    RecordingAudioOutput audio;  // outlives the world that plays into it
    engine::testing::SceneFixture scene;
    World& world = scene.world;
    MenuScript* menu = nullptr;
    Image *arrow = nullptr, *steer = nullptr, *tilt = nullptr, *soundimg = nullptr, *musicimg = nullptr;
    GameObject *soundOnText = nullptr, *soundOffText = nullptr, *musicOnText = nullptr,
               *musicOffText = nullptr;

    /// Loads the menu scene (plus `extra` root objects) and runs the first frame.
    void Build(const std::string& extra = {}) {
        // Set before the scene loads, so that sounds played during the first frame are recorded
        // too.
        world.GetSystem<AudioSystem>().SetOutput(&audio);
        std::string doc = kMenuScene;
        // The last closing bracket in the document ends the root object list, so the extra objects
        // are inserted just before it. They must be comma-separated objects without a leading
        // comma, which is added here.
        if (!extra.empty()) doc.insert(doc.rfind(']'), "," + extra);
        // On failure this returns from Build only. The test that called it goes on, with the
        // pointers below still null.
        ASSERT_TRUE(scene.LoadAndStart(doc));
        menu = scene.Script<MenuScript>("/Menu");
        arrow = scene.Script<Image>("/Marks/Arrow");
        steer = scene.Script<Image>("/Marks/Steer");
        tilt = scene.Script<Image>("/Marks/Tilt");
        soundimg = scene.Script<Image>("/SoundImg");
        musicimg = scene.Script<Image>("/MusicImg");
        soundOnText = scene.Object("/Labels/SoundON");
        soundOffText = scene.Object("/Labels/SoundOFF");
        musicOnText = scene.Object("/Labels/MusicON");
        musicOffText = scene.Object("/Labels/MusicOFF");
    }
    // Counts by clip, not by source, so clicks of the menu and of the audio manager land in the
    // same total.
    int Clicks() const { return audio.CountPlays("click"); }
};

TEST_F(MenuFixture, StoredInputChoiceShowsExactlyOneMark) {
    struct Case {
        int setcontrols;
        bool arrows, steering, tilting;
    };
    // 0, 1 and 2 are the real choices. 5 and -1 stand for values out of range, which fall back to
    // the arrows.
    const Case cases[] = {{0, true, false, false},
                          {1, false, true, false},
                          {2, false, false, true},
                          {5, true, false, false},
                          {-1, true, false, false}};
    Build();
    // All cases run on the same scene, so checksettings must also switch off the mark left on by
    // the case before.
    for (const Case& c : cases) {
        PlayerPrefs::SetInt(keys::setcontrols, c.setcontrols);
        menu->checksettings();
        EXPECT_EQ(arrow->enabled(), c.arrows) << c.setcontrols;
        EXPECT_EQ(steer->enabled(), c.steering) << c.setcontrols;
        EXPECT_EQ(tilt->enabled(), c.tilting) << c.setcontrols;
    }
}

TEST_F(MenuFixture, MenuStartAppliesStoredSoundAndMusic) {
    // Stored before Build because the menu reads it as it starts. The preference and the menu's
    // fields run opposite ways: a stored 1 means music off and gives musicval 0, while the absent
    // sound key means on and gives soundval 1.
    PlayerPrefs::SetInt(keys::music, 1);
    Build();
    EXPECT_EQ(musicimg->sprite.get(), menu->musicOff.get());
    EXPECT_EQ(soundimg->sprite.get(), menu->soundOn.get());
    EXPECT_EQ(menu->soundval, 1);
    EXPECT_EQ(menu->musicval, 0);
    EXPECT_FALSE(menu->Menubackgroundmusic->isPlaying());
}

TEST_F(MenuFixture, TurningSoundOffIsSilentAndOnAgainClicks) {
    Build();
    // The baseline for the clicks below. Turning sound off and pressing a button add nothing to
    // it, and turning sound on again adds exactly one, so the click follows the setting as it is
    // after the toggle.
    int before = Clicks();
    menu->soundONOFF();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::sound), 1);
    EXPECT_EQ(Clicks(), before) << "turning sound off makes no click";
    EXPECT_EQ(soundimg->sprite.get(), menu->soundOff.get());
    EXPECT_FALSE(soundOnText->activeSelf());
    EXPECT_TRUE(soundOffText->activeSelf());
    menu->buttonsound();
    EXPECT_EQ(Clicks(), before) << "every menu click is silent while sound is off";
    menu->soundONOFF();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::sound), 0);
    EXPECT_EQ(Clicks(), before + 1);
    EXPECT_TRUE(soundOnText->activeSelf());
}

TEST_F(MenuFixture, MusicTogglePausesAndPlays) {
    Build();
    // Must hold first, or the pause checked below would prove nothing.
    ASSERT_TRUE(menu->Menubackgroundmusic->isPlaying());
    menu->MusicONOFF();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::music), 1);
    // Checks for paused and not merely for silent, since music that was stopped would also not be
    // playing.
    EXPECT_TRUE(menu->Menubackgroundmusic->isPaused());
    EXPECT_TRUE(musicOffText->activeSelf());
    EXPECT_FALSE(musicOnText->activeSelf());
    menu->MusicONOFF();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::music), 0);
    EXPECT_TRUE(menu->Menubackgroundmusic->isPlaying());
    // The total is absolute, so it also shows that starting the menu makes no click of its own.
    EXPECT_EQ(Clicks(), 2) << "both directions click while sound is on";
}

TEST_F(MenuFixture, InputChoicesWriteTheirValueAndSetTheVehicleInput) {
    Build();
    // Each choice must change three things together: the stored number, the input mode of the
    // vehicles and the visible mark. Steering stores 1, tilt 2 and arrows 0.
    menu->steering();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::setcontrols), 1);
    EXPECT_EQ(VehicleController::inputMode(), VehicleInputMode::SteeringWheel);
    EXPECT_TRUE(steer->enabled());
    EXPECT_FALSE(arrow->enabled());
    menu->Tilt();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::setcontrols), 2);
    EXPECT_EQ(VehicleController::inputMode(), VehicleInputMode::Tilt);
    // Arrows come last because 0 is also what an absent key reads as. After a stored 2, reading 0
    // proves that the value was written.
    menu->Arrows();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::setcontrols), 0);
    EXPECT_EQ(VehicleController::inputMode(), VehicleInputMode::TouchButtons);
    EXPECT_EQ(Clicks(), 3);
}

TEST_F(MenuFixture, DeviceClassIsWrittenAndAppliedOnEveryMenuStart) {
    // Set before Build, since the class is worked out when the menu starts. 2101 MB is the
    // smallest size in class 3.
    world.services().device->setSystemMemorySizeMB(2101);
    Build();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::QuailitySetting), 3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // One megabyte less is the largest size in class 2. Running the step again must lower both the
    // stored class and the quality level, so an earlier result is not kept.
    world.services().device->setSystemMemorySizeMB(2100);
    menu->setquality_withMemorysize();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::QuailitySetting), 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

// The audio manager's own toggle pair and the control selector, beside the menu.
struct AudioManagerFixture : MenuFixture {
    AudioManager* manager = nullptr;
    // Adds an audio manager to the menu scene. It has its own effect source but shares the music
    // source and the two toggle images with the menu, so only the preference keys keep the two
    // settings apart. Further root objects can be passed in the same form that Build takes.
    void BuildManager(const std::string& extra = {}) {
        std::string objects = R"({"name": "Sfx", "components": {"AudioSource": {"playOnAwake": false}}},
          {"name": "AudioManager", "components": {"AudioManager": {
             "soundGo": "/Sfx", "buttonClick": "asset:click", "musicGo": "/Music",
             "soundImage": "/SoundImg", "musicImage": "/MusicImg",
             "soundOn": "asset:generated:#00FF00", "soundOff": "asset:generated:#FF0000",
             "musicOn": "asset:generated:#0000FF", "musicOff": "asset:generated:#FFFF00"}}})";
        if (!extra.empty()) objects += "," + extra;
        Build(objects);
        manager = scene.Script<AudioManager>("/AudioManager");
    }
};

TEST_F(AudioManagerFixture, TheTwoTogglePairsAreIndependent) {
    BuildManager();
    ASSERT_EQ(AudioManager::Static.get(), manager);
    manager->soundBtnClick();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Sounds), 1);
    // Asks whether the key exists, because reading an absent key gives 0 and would hide a stray
    // write of 0.
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::sound)) << "the menu's own pair is untouched";
    int before = Clicks();
    manager->clickSound();
    EXPECT_EQ(Clicks(), before) << "the manager is silent while its sounds are off";
    menu->buttonsound();
    EXPECT_EQ(Clicks(), before + 1) << "the menu click still follows \"sound\"";
    manager->musicBtnClick();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::BG), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::music));
    manager->soundBtnClick();
    manager->clickSound();
    // The two clicks are the menu's button sound and this last clickSound. The toggle calls in
    // between therefore make no click themselves.
    EXPECT_EQ(Clicks(), before + 2);
}

// The selector numbers its choices 0 wheel, 1 buttons, 2 tilt, while the menu uses 0 for arrows
// and 1 for steering. The same number means different things in the two, so they must keep
// separate keys.
TEST_F(AudioManagerFixture, ChangeControllerUsesItsOwnOrder) {
    BuildManager(R"({"name": "Selector", "components": {"controllerSelection": {
                       "BgImg": ["/Choices/Wheel", "/Choices/Buttons", "/Choices/TiltMark"]}}},
                    {"name": "Choices", "children": [{"name": "Wheel", "components": {"Image": {}}},
                                                     {"name": "Buttons", "components": {"Image": {}}},
                                                     {"name": "TiltMark", "components": {"Image": {}}}]})");
    auto* sel = scene.Script<controllerSelection>("/Selector");
    ASSERT_NE(sel, nullptr);
    // Listed in the same order as the selector's images, so that the index of a mark equals its
    // option number.
    std::vector<Image*> marks = {scene.Script<Image>("/Choices/Wheel"),
                                 scene.Script<Image>("/Choices/Buttons"),
                                 scene.Script<Image>("/Choices/TiltMark")};
    struct Case {
        int option;
        VehicleInputMode mode;
    };
    for (Case c : {Case{0, VehicleInputMode::SteeringWheel}, Case{1, VehicleInputMode::TouchButtons},
                   Case{2, VehicleInputMode::Tilt}}) {
        sel->changeController(c.option);
        EXPECT_EQ(PlayerPrefs::GetInt(keys::controls), c.option);
        EXPECT_EQ(VehicleController::inputMode(), c.mode);
        // Checks all three marks each time, so one left active by the previous option is caught.
        // Here the whole object is switched on or off, whereas the menu enables only the image
        // component.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(marks[static_cast<size_t>(i)]->gameObject()->activeSelf(), i == c.option);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::setcontrols)) << "the selector never writes the menu's key";
    int before = Clicks();
    sel->changeController(1);
    EXPECT_EQ(Clicks(), before + 1);
    // An option out of range is stored as it is, without being clamped. No mark has index 7, so
    // all three end up hidden.
    sel->changeController(7);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::controls), 7);
    for (Image* m : marks) EXPECT_FALSE(m->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
