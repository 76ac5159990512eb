// Sound, music, input and device-class settings of the menu, the audio manager and the control
// selector, on small code-built fixtures.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/WorldAccess.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Facades.h"
#include "engine/services/Services.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/AudioManager.h"
#include "game/core/DeviceClass.h"
#include "game/core/Keys.h"
#include "game/core/controllerSelection.h"
#include "game/menu/MenuScript.h"

namespace game {
namespace {

using namespace engine;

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

// A menu with the settings panel: marks, toggle images and labels, click and music sources.
struct MenuFixture : ::testing::Test {
    RecordingAudioOutput audio;  // outlives the world that plays into it
    std::vector<std::unique_ptr<Object>> assets;
    World world;
    MenuScript* menu = nullptr;
    Image *arrow = nullptr, *steer = nullptr, *tilt = nullptr, *soundimg = nullptr, *musicimg = nullptr;
    GameObject *soundOnText = nullptr, *soundOffText = nullptr, *musicOnText = nullptr,
               *musicOffText = nullptr;

    template <class T, class... A>
    T* Asset(A&&... a) {
        assets.push_back(std::make_unique<T>(std::forward<A>(a)...));
        return static_cast<T*>(assets.back().get());
    }
    Image* NewImage(const char* name) { return world.CreateGameObject(name)->AddComponent<Image>(); }

    void Build() {
        world.GetSystem<AudioSystem>().SetOutput(&audio);
        GameObject* go = world.CreateGameObject("Menu");
        {
            WorldAccess::ConstructionScope scope(world);
            menu = go->AddComponent<MenuScript>();
            arrow = NewImage("Arrow");
            steer = NewImage("Steer");
            tilt = NewImage("Tilt");
            soundimg = NewImage("SoundImg");
            musicimg = NewImage("MusicImg");
            soundOnText = world.CreateGameObject("SoundON");
            soundOffText = world.CreateGameObject("SoundOFF");
            musicOnText = world.CreateGameObject("MusicON");
            musicOffText = world.CreateGameObject("MusicOFF");
            auto* click = world.CreateGameObject("Click")->AddComponent<AudioSource>();
            click->playOnAwake = false;
            click->clip = Asset<AudioClip>("click", std::vector<float>(2000, 0.f), 22050);
            auto* music = world.CreateGameObject("Music")->AddComponent<AudioSource>();
            music->playOnAwake = false;
            music->loop = true;
            music->clip = Asset<AudioClip>("music", std::vector<float>(22050, 0.f), 22050);
            menu->arrowpointr = arrow;
            menu->steerpointr = steer;
            menu->TiltPointr = tilt;
            menu->soundimg = soundimg;
            menu->musicimg = musicimg;
            menu->soundOn = Asset<Sprite>("soundOn", Ref<Texture>());
            menu->soundOff = Asset<Sprite>("soundOff", Ref<Texture>());
            menu->musicOn = Asset<Sprite>("musicOn", Ref<Texture>());
            menu->musicOff = Asset<Sprite>("musicOff", Ref<Texture>());
            menu->SoundONText = soundOnText;
            menu->SoundOFFText = soundOffText;
            menu->MusicONText = musicOnText;
            menu->MusicOFFText = musicOffText;
            menu->BtnSound = click;
            menu->Menubackgroundmusic = music;
        }
        std::vector<GameObject*> roots;
        for (const SceneRecord* s : world.scenes()) roots = s->roots.ToVector();
        WorldAccess::ActivateNew(world, roots);
        world.Step();
    }
    int Clicks() const { return audio.CountPlays("click"); }
};

TEST_F(MenuFixture, StoredInputChoiceShowsExactlyOneMark) {
    struct Case {
        int setcontrols;
        bool arrows, steering, tilting;
    };
    const Case cases[] = {{0, true, false, false},
                          {1, false, true, false},
                          {2, false, false, true},
                          {5, true, false, false},
                          {-1, true, false, false}};
    Build();
    for (const Case& c : cases) {
        PlayerPrefs::SetInt(keys::setcontrols, c.setcontrols);
        menu->checksettings();
        EXPECT_EQ(arrow->enabled(), c.arrows) << c.setcontrols;
        EXPECT_EQ(steer->enabled(), c.steering) << c.setcontrols;
        EXPECT_EQ(tilt->enabled(), c.tilting) << c.setcontrols;
    }
}

TEST_F(MenuFixture, MenuStartAppliesStoredSoundAndMusic) {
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
    ASSERT_TRUE(menu->Menubackgroundmusic->isPlaying());
    menu->MusicONOFF();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::music), 1);
    EXPECT_TRUE(menu->Menubackgroundmusic->isPaused());
    EXPECT_TRUE(musicOffText->activeSelf());
    EXPECT_FALSE(musicOnText->activeSelf());
    menu->MusicONOFF();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::music), 0);
    EXPECT_TRUE(menu->Menubackgroundmusic->isPlaying());
    EXPECT_EQ(Clicks(), 2) << "both directions click while sound is on";
}

TEST_F(MenuFixture, InputChoicesWriteTheirValueAndSetTheVehicleInput) {
    Build();
    menu->steering();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::setcontrols), 1);
    EXPECT_EQ(VehicleController::inputMode(), VehicleInputMode::SteeringWheel);
    EXPECT_TRUE(steer->enabled());
    EXPECT_FALSE(arrow->enabled());
    menu->Tilt();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::setcontrols), 2);
    EXPECT_EQ(VehicleController::inputMode(), VehicleInputMode::Tilt);
    menu->Arrows();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::setcontrols), 0);
    EXPECT_EQ(VehicleController::inputMode(), VehicleInputMode::TouchButtons);
    EXPECT_EQ(Clicks(), 3);
}

TEST_F(MenuFixture, DeviceClassIsWrittenAndAppliedOnEveryMenuStart) {
    world.services().device->setSystemMemorySizeMB(2101);
    Build();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::QuailitySetting), 3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    world.services().device->setSystemMemorySizeMB(2100);
    menu->setquality_withMemorysize();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::QuailitySetting), 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

// The audio manager's own toggle pair and the control selector.
struct AudioManagerFixture : MenuFixture {
    AudioManager* manager = nullptr;
    void BuildManager() {
        Build();
        GameObject* go = world.CreateGameObject("AudioManager");
        AudioSource* sfx = nullptr;
        {
            WorldAccess::ConstructionScope scope(world);
            manager = go->AddComponent<AudioManager>();
            sfx = world.CreateGameObject("Sfx")->AddComponent<AudioSource>();
            sfx->playOnAwake = false;
            manager->soundGo = sfx;
            manager->buttonClick = Asset<AudioClip>("click", std::vector<float>(2000, 0.f), 22050);
            manager->musicGo = menu->Menubackgroundmusic;
            manager->soundImage = soundimg->gameObject();
            manager->musicImage = musicimg->gameObject();
            manager->soundOn = menu->soundOn;
            manager->soundOff = menu->soundOff;
            manager->musicOn = menu->musicOn;
            manager->musicOff = menu->musicOff;
        }
        WorldAccess::ActivateNew(world, {go, sfx->gameObject()});
        world.Step();
    }
};

TEST_F(AudioManagerFixture, TheTwoTogglePairsAreIndependent) {
    BuildManager();
    ASSERT_EQ(AudioManager::Static.get(), manager);
    manager->soundBtnClick();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Sounds), 1);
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
    EXPECT_EQ(Clicks(), before + 2);
}

TEST_F(AudioManagerFixture, ChangeControllerUsesItsOwnOrder) {
    BuildManager();
    GameObject* go = world.CreateGameObject("Selector");
    auto* sel = go->AddComponent<controllerSelection>();
    std::vector<Image*> marks = {NewImage("Wheel"), NewImage("Buttons"), NewImage("TiltMark")};
    for (Image* m : marks) sel->BgImg.emplace_back(m);
    struct Case {
        int option;
        VehicleInputMode mode;
    };
    for (Case c : {Case{0, VehicleInputMode::SteeringWheel}, Case{1, VehicleInputMode::TouchButtons},
                   Case{2, VehicleInputMode::Tilt}}) {
        sel->changeController(c.option);
        EXPECT_EQ(PlayerPrefs::GetInt(keys::controls), c.option);
        EXPECT_EQ(VehicleController::inputMode(), c.mode);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(marks[static_cast<size_t>(i)]->gameObject()->activeSelf(), i == c.option);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::setcontrols)) << "the selector never writes the menu's key";
    int before = Clicks();
    sel->changeController(1);
    EXPECT_EQ(Clicks(), before + 1);
    sel->changeController(7);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::controls), 7);
    for (Image* m : marks) EXPECT_FALSE(m->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
