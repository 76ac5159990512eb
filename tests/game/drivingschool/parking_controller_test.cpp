// The parking bay's camera help: the fork camera zone and the viewpoint cycle.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "game/drivingschool/ParkingController.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using engine::testing::SceneFixture;
using namespace engine;

// Describes a bay with three viewpoints at different positions, so a wrong stop of the camera
// shows up, and a fork camera that starts switched off. One test steps the camera through the
// viewpoints by calling the bay's method; the other passes tagged and untagged colliders to its
// trigger handlers.
constexpr const char* kBay = R"({"objects": [
  {"name": "Bay", "components": {"ParkingController": {"ForkCamera": "/ForkCam", "camtargt1": "/V1", "camtargt2": "/V2",
     "camtargt3": "/V3", "forkliftcamScript": "/Cam", "maincamera": "/Cam"}}},
  {"name": "ForkCam", "active": false},
  {"name": "V1", "transform": {"position": [1, 0, 0]}}, {"name": "V2", "transform": {"position": [2, 0, 0]}},
  {"name": "V3", "transform": {"position": [3, 0, 0]}},
  {"name": "Cam", "components": {"SmoothFollow": {"rotationDamping": 3}}},
  {"name": "Forks", "tag": "forkcamtrig", "components": {"BoxCollider": {"isTrigger": true}}},
  {"name": "Other", "components": {"BoxCollider": {"isTrigger": true}}}
]})";

// camcounter holds the index of the next viewpoint: 0 leads to V1 and becomes 1, 1 leads to V2 and
// becomes 2, and 2 leads to V3 and wraps to 0. The follow script runs at V3 and is off at the
// other two.
TEST(ParkingController, FourChangesVisitViewpointsOneTwoThreeAndOneAgain) {
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(kBay));
    auto* bay = scene.Script<ParkingController>("/Bay");
    Transform* cam = scene.Object("/Cam")->transform();
    auto* follow = scene.Script<SmoothFollow>("/Cam");
    const struct {
        const char* parent;
        bool follows;
        int next;
    } visits[] = {{"V1", false, 1}, {"V2", false, 2}, {"V3", true, 0}, {"V1", false, 1}};
    for (const auto& v : visits) {
        bay->Changecamera();
        ASSERT_NE(cam->parent(), nullptr);
        EXPECT_EQ(cam->parent()->gameObject()->name(), v.parent);
        // Being parented is not enough; the camera must also sit exactly on the viewpoint.
        EXPECT_LT((cam->position() - cam->parent()->position()).magnitude(), 1e-4f);
        EXPECT_EQ(follow->enabled(), v.follows);
        EXPECT_EQ(bay->camcounter, v.next);
    }
    // A counter outside 0 to 2 matches no viewpoint, so the camera stays at V1 and the counter
    // keeps its 5.
    bay->camcounter = 5;
    bay->Changecamera();
    EXPECT_EQ(cam->parent()->gameObject()->name(), "V1");
    EXPECT_EQ(bay->camcounter, 5);
    bay->dampingOff();
    EXPECT_FLOAT_EQ(follow->rotationDamping, 0);
}

// The forks' tag decides: an untagged collider neither switches the camera on when entering nor
// off when leaving.
TEST(ParkingController, TheForkCameraIsOnWhileTheForksAreInTheBay) {
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(kBay));
    auto* bay = scene.Script<ParkingController>("/Bay");
    GameObject* forkCam = scene.Object("/ForkCam");
    auto* forks = scene.Object("/Forks")->GetComponent<Collider>();
    auto* other = scene.Object("/Other")->GetComponent<Collider>();
    bay->OnTriggerEnter(other);
    EXPECT_FALSE(forkCam->activeSelf());
    bay->OnTriggerEnter(forks);
    EXPECT_TRUE(forkCam->activeSelf());
    bay->OnTriggerExit(other);
    EXPECT_TRUE(forkCam->activeSelf());
    bay->OnTriggerExit(forks);
    EXPECT_FALSE(forkCam->activeSelf());
    // Staying inside is enough to switch the camera on again after the exit, without a new enter.
    bay->OnTriggerStay(forks);
    EXPECT_TRUE(forkCam->activeSelf());
}

}  // namespace
}  // namespace game
