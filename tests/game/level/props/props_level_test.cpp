// Utility scripts that work with the level manager, on the real gameplay scene.
#include "../LevelFixture.h"
#include "game/level/props/Cam16lvl.h"
#include "game/level/props/ConstructionModeDropArrows.h"
#include "game/level/props/ThisOFF.h"
#include "game/level/props/closedemo.h"

namespace game::leveltest {
namespace {

using namespace engine;

// Runs small helper scripts against the real level manager. Tests play a level, add a bare object
// with Add, attach the script, and run a frame so that the script can find the manager on its own.
// Timed scripts are then checked shortly before and shortly after their deadline.
struct PropsInLevel : LevelWorld {
    GameObject* Add(std::string_view name) { return world.CreateGameObject(name); }
};

TEST_F(PropsInLevel, ThisOffHandsOverToTheWalkingPersonAfterFiveSeconds) {
    Play(Mode::HouseConstruction, 8);  // a level with no opening of its own
    GamanagerScript& m = gm();
    GameObject* walker = Add("Walker");
    walker->SetActive(false);
    // The walker is handed to the level data before the script is added, so it is already there
    // when the script starts and looks up LD and GM.
    m.ls->Playerthird = walker;
    Show(m.Vdxcam);
    Show(m.Controls);
    GameObject* stage = Add("Stage");
    auto* off = stage->AddComponent<ThisOFF>();
    // The first frame just links the script to the level; the controls stay visible until the
    // second one, which is why the two frames are run apart.
    world.RunFrames(1);  // starts
    EXPECT_EQ(off->LD.get(), m.ls.get());
    EXPECT_EQ(off->GM.get(), &m);
    EXPECT_TRUE(m.Controls->activeSelf());
    world.RunFrames(1);  // the next frame
    EXPECT_FALSE(m.Controls->activeSelf());
    EXPECT_FALSE(m.Vdxcam->gameObject()->activeSelf());
    Show(m.Controls);  // something brings them back meanwhile; the hand-over hides them again
    // The two advances bracket the five-second deadline: after 4.8 s the stage is still on, and
    // 0.3 s more takes the clock to about 5.1 s.
    world.Advance(4.8f);
    EXPECT_TRUE(stage->activeSelf());
    EXPECT_FALSE(walker->activeSelf());
    world.Advance(0.3f);
    EXPECT_FALSE(stage->activeSelf());
    EXPECT_TRUE(walker->activeSelf());
    // The controls were shown again after the first hiding, so this passes only if the hand-over
    // hides them a second time.
    EXPECT_FALSE(m.Controls->activeSelf());
}

TEST_F(PropsInLevel, Cam16lvlShowsItsShotForFourSeconds) {
    Play(Mode::HouseConstruction, 1);
    GamanagerScript& m = gm();
    Show(m.Vdxcam);
    GameObject* shot = Add("Shot");
    shot->SetActive(false);
    auto* cam = Add("Cam16")->AddComponent<Cam16lvl>();
    // The shot starts hidden and is assigned by hand, as a scene would do it, so AnimeTwoStart has
    // something to show.
    cam->levelCamPos2 = shot;
    world.RunFrames(1);
    ASSERT_EQ(cam->GMscript.get(), &m);
    cam->AnimeTwoStart();
    EXPECT_TRUE(shot->activeSelf());
    EXPECT_FALSE(m.Vdxcam->gameObject()->activeSelf());
    // 3.9 s is inside the four-second shot and the next 0.2 s takes it to 4.1 s, when the vehicle
    // camera has to be back.
    world.Advance(3.9f);
    EXPECT_TRUE(shot->activeSelf());
    world.Advance(0.2f);
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_TRUE(m.Vdxcam->gameObject()->activeSelf());
}

// The holder gets no manual set-up: one frame is enough for it to find the manager that Play
// created.
TEST_F(PropsInLevel, DropArrowsHolderFindsTheManager) {
    Play(Mode::HouseConstruction, 1);
    auto* arrows = Add("Arrows")->AddComponent<ConstructionModeDropArrows>();
    world.RunFrames(1);
    EXPECT_EQ(arrows->GMscript.get(), &gm());
}

TEST_F(PropsInLevel, CloseDemoQuits) {
    auto* close = Add("Close")->AddComponent<closedemo>();
    // The quit flag is read through a static call, so this first check shows that no earlier code
    // had already set it.
    EXPECT_FALSE(Application::quitRequested());
    close->CloseDemo();
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace game::leveltest
