// The excavator's bucket with real stones: the real vehicle and task templates in a small scene,
// the joints turned as the controls turn them. A curled bucket carries stones through a swing; the
// zone counts what lands in it once; stones tipped elsewhere are not counted. The manual
// excavator's first level turns its cab camera to the second viewpoint.
#include <cmath>

#include "engine/Script.h"
#include "game/core/Tags.h"
#include "game/vehicles/digging/stonecounter.h"
#include "tests/game/level/LevelFixture.h"
#include "tests/support/SceneFixture.h"

namespace game {
namespace {

using namespace engine;

constexpr const char* kSite = R"({"objects": [
  {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": {"BoxCollider": {"size": [60, 1, 60]}}},
  {"template": "Excavator", "name": "Exc", "transform": {"position": [0, 0.6, 0]}},
  {"template": "StonePile", "name": "Stones", "transform": {"position": [0, 0, 7.2]}},
  {"template": "StoneDrop", "name": "Target", "transform": {"position": [7.2, 0, 0]},
   "overrides": {"/Zone": {"stonecounter": {"countstones": 2}}}}
]})";

struct StoneSite : ::testing::Test {
    engine::testing::SceneFixture s;
    Transform *body = nullptr, *boom = nullptr, *bucket = nullptr;
    stonecounter* counter = nullptr;

    void SetUp() override {
        s.world.MakeCurrent();
        ASSERT_TRUE(s.LoadAndStart(kSite));
        body = s.Object("/Exc/Model/Machine/Body")->transform();
        boom = s.Object("/Exc/Model/Machine/Body/Boom")->transform();
        bucket = s.Object("/Exc/Model/Machine/Body/Boom/Arm/Bucket")->transform();
        counter = s.Script<stonecounter>("/Target/Zone");
        s.world.Advance(1.5f);  // the stones settle
    }
    /// Turns a joint about its local x (or the body about y) to `degrees`, smoothly over `seconds`.
    void Turn(Transform* t, float from, float to, float seconds, bool yaw = false) {
        const int frames = static_cast<int>(seconds * 30);
        for (int i = 1; i <= frames; ++i) {
            const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(frames);
            t->SetLocalRotation(Quaternion::Euler(yaw ? Vector3{0, a, 0} : Vector3{a, 0, 0}));
            s.world.Advance(1.0f / 30);
        }
    }
    /// Open, dig under the heap, curl, lift: the stones now ride in the bucket.
    void Scoop() {
        Turn(bucket, 0, -30, 0.6f);
        Turn(boom, 0, 11, 0.8f);
        Turn(bucket, -30, 66, 1.2f);
        Turn(boom, 11, -40, 1.5f);
        s.world.Advance(1);  // a stone heaped over the rim rolls off here, not in the swing
    }
    /// Stones inside the bucket's shell (bucket coordinates: the pin at the origin, the opening
    /// towards -z and up).
    int Carried() {
        int n = 0;
        for (GameObject* g : GameObject::FindGameObjectsWithTag(tags::stone)) {
            const Vector3 l = bucket->InverseTransformPoint(g->transform()->position());
            if (std::fabs(l.x) < 0.55f && l.y > -1.05f && l.y < 0.2f && l.z > -1.0f && l.z < 0.35f) ++n;
        }
        return n;
    }
};

TEST_F(StoneSite, ACurledBucketCarriesStonesThroughASwingAndTheZoneCountsEachOnce) {
    Scoop();
    const int lifted = Carried();
    ASSERT_GE(lifted, 2);
    Turn(body, 0, 90, 3, true);
    EXPECT_EQ(Carried(), lifted) << "a stone fell out while swinging";
    EXPECT_EQ(counter->countstones, 2) << "carried stones pass above the zone uncounted";
    Turn(bucket, 66, -30, 1);
    s.world.Advance(2);
    EXPECT_LE(counter->countstones, 0);
    EXPECT_TRUE(counter->oncecomplete);
    // Counted stones are retagged: they lie in the zone and are not counted again.
    const int after = counter->countstones;
    s.world.Advance(2);
    EXPECT_EQ(counter->countstones, after);
}

TEST_F(StoneSite, StonesTippedOutsideTheZoneAreNotCounted) {
    Scoop();
    ASSERT_GE(Carried(), 1);
    Turn(body, 0, -90, 3, true);
    Turn(bucket, 66, -30, 1);
    s.world.Advance(2);
    EXPECT_EQ(Carried(), 0);
    EXPECT_EQ(counter->countstones, 2);
    EXPECT_FALSE(counter->oncecomplete);
}

struct ManualCab : leveltest::LevelWorld {};

TEST_F(ManualCab, OnlyTheFirstManualLevelTurnsTheCabCamera) {
    for (int level : {1, 2}) {
        Play(Mode::ManualExcavator, level);
        world.RunFrames(4);
        GameObject* cam = At("/Excavator(Clone)/Model/Machine/Body/Cab/CameraPoint");
        GameObject* other = At("/Excavator(Clone)/Model/Machine/Body/Cab/OtherAngWheelCam");
        ASSERT_TRUE(cam && other) << level;
        const float gap = Vector3::Distance(cam->transform()->position(), other->transform()->position());
        if (level == 1)
            EXPECT_LT(gap, 0.01f);
        else
            EXPECT_GT(gap, 0.5f);
    }
}

}  // namespace
}  // namespace game
