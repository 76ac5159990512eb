// The key-driven enter and exit with its follow camera, and the minimap's toggles.
#include <gtest/gtest.h>

#include <string>

#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/roam/CameraFollow.h"
#include "game/roam/EnterExit.h"
#include "game/roam/MapListner.h"
#include "game/roam/NavScript.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using engine::Input;
using engine::PlayerPrefs;
using engine::Vector3;
using engine::testing::SceneFixture;
namespace k = keys;

// Two cars within reach of the character, the near one 1.0 away, the far one 1.5; a third out
// of reach. Each car's driving script is a smooth follow standing in for its controller.
std::string Cars(const std::string& enterKey = "e") {
    std::string cars;
    // The Walker has no position of its own and so stands at the origin, which makes these x
    // values the distances: 1, 1.5 and 20.
    const float xs[] = {1.0f, -1.5f, 20.0f};
    for (int i = 0; i < 3; ++i) {
        const std::string n = "Car" + std::to_string(i);
        // The quarter turn about y makes a car face along world x, so the direction of its exit
        // pivot differs from that of an unturned car. Each entry ends in a comma because the
        // Walker's entry follows the cars in the list.
        cars += R"({"name": ")" + n + R"(", "transform": {"position": [)" + std::to_string(xs[i]) +
                R"(, 0, 0], "rotation": [0, 90, 0]}, "components": {"SmoothFollow": {},
                "EnterExit": {"playerCharacter": "/Walker", "exitPivot": "./Pivot", "enterKey": ")" +
                enterKey + R"(", "carControllerScripts": ["/)" + n + R"(:SmoothFollow"]}},
                "children": [{"name": "Pivot", "transform": {"position": [0, 0, 2]}}]},)";
    }
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": {"Camera": {}, "CameraFollow": {
          "targetCars": ["/Car0", "/Car1", "/Car2"], "targetCharacter": "/Walker"}}},
      {"name": "enter/exit text", "components": {"Text": {}}},)" +
           cars + R"(
      {"name": "Walker", "transform": {"rotation": [0, 10, 0]}}
    ]})";
}

bool Driving(SceneFixture& s, const char* car) {
    return s.Script<EnterExit>(car)->Driving();
}

// The key is held for one frame and up for the next, so a following press of the same key counts
// as a new one.
void Press(SceneFixture& s, const char* key) {
    Input::InjectKey(key, true);
    s.Frames(1);
    Input::InjectKey(key, false);
    s.Frames(1);
}

// Every car carries its own EnterExit and sees the same key press, so the cars have to agree on
// one. Car0 at 1.0 must win over Car1 at 1.5, although both are in reach.
TEST(EnterExit, OnlyTheNearerOfTwoCarsInReachIsEntered) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(Cars()));
    // The list holds all three cars, the asking car and the distant one included.
    EXPECT_EQ(scene.Script<EnterExit>("/Car0")->cars.size(), 3u);
    // The prompt is found by its name, slash and all.
    engine::GameObject* prompt = scene.Script<EnterExit>("/Car0")->enterExitText.get();
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_EQ(prompt->GetComponent<engine::Text>()->text, "Press e to enter car");
    Press(scene, "e");
    // This flag is static and so shared by all cars, while Driving is asked of each car
    // separately.
    EXPECT_TRUE(EnterExit::playerInCar);
    EXPECT_TRUE(Driving(scene, "/Car0"));
    EXPECT_FALSE(Driving(scene, "/Car1"));
    EXPECT_FALSE(scene.Object("/Walker")->activeSelf());
    EXPECT_EQ(prompt->GetComponent<engine::Text>()->text, "Press q to exit car");

    Press(scene, "q");
    EXPECT_FALSE(EnterExit::playerInCar);
    EXPECT_FALSE(Driving(scene, "/Car0"));
    engine::GameObject* walker = scene.Object("/Walker");
    EXPECT_TRUE(walker->activeSelf());
    // Put at the car's exit pivot (the car faces +x: its local +2 on z is +2 on world x),
    // facing the car's heading.
    const Vector3 at = walker->transform()->position();
    EXPECT_NEAR(at.x, 3, 1e-3f);
    EXPECT_NEAR(at.z, 0, 1e-3f);
    // The Walker started with a heading of 10, so 90 can only come from being turned to match the
    // car.
    EXPECT_NEAR(walker->transform()->eulerAngles().y, 90, 1e-2f);
}

// The exit key is left at q, the key the prompt names in the test above, and the enter key is set
// to the same. After one full press the player must be outside with the Walker still active.
TEST(EnterExit, EqualEnterAndExitKeysNeverLetThePlayerIn) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(Cars("q")));
    Press(scene, "q");
    EXPECT_FALSE(EnterExit::playerInCar);
    EXPECT_TRUE(scene.Object("/Walker")->activeSelf());
}

// The camera starts on the Walker at distance 6 and height 5. Entering Car0 must change the target
// and both figures together, to 9 and 6.5, and the two frames of the key press are enough for it.
TEST(CameraFollow, FollowsTheDrivenCarFartherAndHigherThanTheCharacter) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(Cars()));
    auto* follow = scene.Script<CameraFollow>("/Main Camera");
    EXPECT_EQ(follow->camTarget.get(), scene.Object("/Walker")->transform());
    EXPECT_FLOAT_EQ(follow->distance, 6);
    EXPECT_FLOAT_EQ(follow->height, 5);
    Press(scene, "e");
    EXPECT_EQ(follow->camTarget.get(), scene.Object("/Car0")->transform());
    EXPECT_FLOAT_EQ(follow->distance, 9);
    EXPECT_FLOAT_EQ(follow->height, 6.5f);
}

// The starting states matter to the tests: Panel, Close and Tut4 begin hidden and Tut3 shown, so
// each change is visible. The legend has just two entries, each with an Icon and a Name child,
// which sets the limit for the icon test.
constexpr const char* kMap = R"({"objects": [
  {"name": "Nav", "components": {"MapNavigator": {"player": "/Nav"}}},
  {"name": "Minimap", "components": {"MapListner": {"panel": "/Panel", "closeBut": "/Close",
      "RoamTut3": "/Tut3", "RoamTut4": "/Tut4", "RoamCanv": "/TutCanvas",
      "refer": ["/Legend/E0", "/Legend/E1"]}}},
  {"name": "Panel", "active": false}, {"name": "Close", "active": false},
  {"name": "Tut3"}, {"name": "Tut4", "active": false}, {"name": "TutCanvas", "components": {"Canvas": {}}},
  {"name": "Legend", "children": [
    {"name": "E0", "children": [{"name": "Icon", "components": {"Image": {}}}, {"name": "Name", "components": {"Text": {}}}]},
    {"name": "E1", "children": [{"name": "Icon", "components": {"Image": {}}}, {"name": "Name", "components": {"Text": {}}}]}]}
]})";

// The map's state follows a click count: odd means full screen, even means the small navigator.
// The calls here run 1 open, 2 small, 3 open, 4 small through cross, 5 open.
TEST(MapListner, TapsToggleTheFullMapAndTheFirstTapAfterEnteringEndsTheTutorial) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    // Written before the scene loads so that the first tap finds the value 1; that tap swaps Tut3
    // for Tut4, raises the tutorial canvas and moves the value on to 2.
    PlayerPrefs::SetInt(k::FirstTimePlaying, 1);
    ASSERT_TRUE(scene.LoadAndStart(kMap));
    auto* map = scene.Script<MapListner>("/Minimap");
    auto* nav = scene.Script<engine::MapNavigator>("/Nav");
    map->OnMapClick();
    EXPECT_TRUE(nav->isFullScreen());
    EXPECT_FLOAT_EQ(nav->zoom(), 0.5f);
    EXPECT_TRUE(scene.Object("/Panel")->activeSelf());
    EXPECT_TRUE(scene.Object("/Tut4")->activeSelf());
    EXPECT_FALSE(scene.Object("/Tut3")->activeSelf());
    EXPECT_EQ(scene.Script<engine::Canvas>("/TutCanvas")->sortingOrder, 3);
    EXPECT_EQ(PlayerPrefs::GetInt(k::FirstTimePlaying), 2);
    map->OnMapClick();
    EXPECT_TRUE(nav->isNavigator());
    EXPECT_FALSE(scene.Object("/Panel")->activeSelf());
    map->OnMapClick();
    // Closing with cross must also advance the count. If it only hid the panel, the count would
    // stay at 3 and the next tap would make it 4, a closing tap on a map already closed.
    map->cross();
    EXPECT_TRUE(nav->isNavigator());
    EXPECT_FALSE(scene.Object("/Close")->activeSelf());
    EXPECT_EQ(map->click, 4);
    // The next tap opens the map again: cross counts as a toggle.
    map->OnMapClick();
    EXPECT_TRUE(nav->isFullScreen());
}

// Three names are offered to two entries. The first two fill E0 and E1 in call order; the third is
// dropped and the count stays at 2, so it never indexes past the list.
TEST(MapListner, IconLablesFillsTheLegendInOrderAndIgnoresExtraIcons) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(kMap));
    auto* map = scene.Script<MapListner>("/Minimap");
    for (const char* name : {"Crane Mode", "Fork Lift", "Stunt Mode"}) map->IconLables(nullptr, name);
    EXPECT_EQ(scene.Script<engine::Text>("/Legend/E0/Name")->text, "Crane Mode");
    EXPECT_EQ(scene.Script<engine::Text>("/Legend/E1/Name")->text, "Fork Lift");
    EXPECT_EQ(map->count, 2);
}

// A legend button finds its place through the text of the Name beside it: the entry called Crane
// leads to the object called Crane Mode. An icon instead uses the position of the object it sits
// on.
TEST(NavScript, ALegendEntryOrAnIconPointsTheNavigatorAtItsPlace) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [
      {"name": "Nav", "components": {"MapNavigator": {"player": "/Nav"}}},
      {"name": "Crane Mode", "transform": {"position": [-90, 0, -20]}},
      {"name": "Stunt Mode", "transform": {"position": [5, 0, 150]}, "components": {"NavScript": {}}},
      {"name": "Legend", "children": [
        {"name": "Crane", "children": [{"name": "Name", "components": {"Text": {"text": "Crane Mode"}}},
                                       {"name": "Go", "components": {"NavScript": {}}}]},
        {"name": "Truck", "children": [{"name": "Name", "components": {"Text": {"text": "Vehicle"}}},
                                       {"name": "Go", "components": {"NavScript": {}}}]},
        {"name": "Gone", "children": [{"name": "Name", "components": {"Text": {"text": "Nowhere"}}},
                                      {"name": "Go", "components": {"NavScript": {}}}]}]}
    ]})"));
    auto* nav = scene.Script<engine::MapNavigator>("/Nav");
    // The two entries whose text matches no object in this scene are clicked first, while there is
    // no target yet. After a successful click hasTarget would be true whatever they did.
    scene.Script<NavScript>("/Legend/Truck/Go")->OnClick();
    EXPECT_FALSE(nav->hasTarget());
    scene.Script<NavScript>("/Legend/Gone/Go")->OnClick();
    EXPECT_FALSE(nav->hasTarget());
    scene.Script<NavScript>("/Legend/Crane/Go")->OnClick();
    ASSERT_TRUE(nav->hasTarget());
    EXPECT_NEAR(nav->target().x, -90, 1e-3f);
    EXPECT_NEAR(nav->target().z, -20, 1e-3f);
    // The target was at z -20 from the crane, so reading 150 shows that the icon replaced it with
    // its own place.
    scene.Script<NavScript>("/Stunt Mode")->OnClickByIcon();
    EXPECT_NEAR(nav->target().z, 150, 1e-3f);
}

}  // namespace
}  // namespace game
