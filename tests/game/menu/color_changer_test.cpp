// The paint script: only renderers using one of its materials are repainted, each on its own
// copy, with a colour from the world's seeded random source.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "engine/scene/Assets.h"
#include "game/menu/ColorChanger.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using namespace engine;

// Loads a small truck from scene text, lets its paint script run at start, then reads the
// renderers' materials and the colour that was picked. Scene() fills the RANDOM slot, so one
// hierarchy serves both the fixed and the random test. It holds a renderer with the listed paint,
// one with another material and one with the listed paint on an inactive object, and the null
// entry in the list must not stop the painting.
constexpr const char* kScene = R"({"objects": [
  {"name": "Truck", "components": {"ColorChanger": {"randomcolor": RANDOM, "wantedColor": "#3366CCFF",
                                                    "paintMat": ["asset:truck_paint", null]}},
   "children": [
     {"name": "Body", "components": {"MeshRenderer": {"sharedMaterial": "asset:truck_paint"}}},
     {"name": "Tyre", "components": {"MeshRenderer": {"sharedMaterial": "asset:rubber"}}},
     {"name": "Spare", "active": false, "components": {"MeshRenderer": {"sharedMaterial": "asset:truck_paint"}}}]}]})";

std::string Scene(bool random) {
    std::string s = kScene;
    // The search is case-sensitive, so it passes over "randomcolor" and finds the placeholder; 6
    // is the placeholder's length.
    s.replace(s.find("RANDOM"), 6, random ? "true" : "false");
    return s;
}

TEST(ColorChangerTest, PaintsOnlyItsMaterialsOnOwnCopies) {
    engine::testing::SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(Scene(false)));
    auto* body = scene.Object("/Truck/Body")->GetComponent<MeshRenderer>();
    auto* tyre = scene.Object("/Truck/Tyre")->GetComponent<MeshRenderer>();
    Material* shared = scene.world.GetSystem<AssetDatabase>().Load<Material>("truck_paint");
    const Color before = shared->color;

    EXPECT_TRUE(body->hasOwnMaterial());
    EXPECT_FALSE(tyre->hasOwnMaterial());
    // Blue is CC in the wanted colour: 204 / 255 = 0.8.
    EXPECT_NEAR(body->sharedMaterial->color.b, 0.8f, 0.01f);
    EXPECT_EQ(shared->color.r, before.r);  // the asset other trucks use is untouched
    EXPECT_TRUE(scene.Object("/Truck/Spare")->GetComponent<MeshRenderer>()->hasOwnMaterial());
}

TEST(ColorChangerTest, RandomColourComesFromTheSeededSourceAndKeepsAlpha) {
    auto colourWithSeed = [](uint64_t seed) {
        engine::testing::SceneFixture scene;
        // The seed has to be set before the scene starts, because the script draws its colour
        // during the start.
        scene.world.services().random->InitState(seed);
        EXPECT_TRUE(scene.LoadAndStart(Scene(true)));
        return scene.Script<ColorChanger>("/Truck")->wantedColor;
    };
    const Color a = colourWithSeed(7), b = colourWithSeed(7), c = colourWithSeed(8);
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
    EXPECT_TRUE(a.r != c.r || a.g != c.g || a.b != c.b);
    // The draw replaces red, green and blue only; alpha stays at the FF written in the scene,
    // which is 1.
    EXPECT_EQ(a.a, 1.0f);
    for (float v : {a.r, a.g, a.b}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

}  // namespace
}  // namespace game
