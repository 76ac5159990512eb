// Building the API-independent frame from a small scene made in code.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrameBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// Supplies a world, a white texture and two materials whose shaders differ in what they support:
// the outline one takes an outline and a colour, the unlit one ignores the colour. Tests adjust
// these before building, since the builder reads material values at build time.
class RenderFrameTest : public ::testing::Test {
protected:
    World world;
    // 2 x 2 pixels of four bytes each make 16 bytes, all 255 for opaque white.
    Texture tex{"paint", 2, 2, std::vector<uint8_t>(16, 255)};
    Material outline{Shader::Find("Custom/Outline"), "outline"};
    Material unlit{Shader::Find("Unlit/Texture"), "unlit"};

    Camera* AddCamera(const char* name, float depth, Vector3 pos) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->depth = depth;
        return cam;
    }
    // Leaves the mesh name at its default, which draws the unit box.
    MeshRenderer* AddBox(const char* name, Material* m, Vector3 pos) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial = m;
        return r;
    }
};

TEST_F(RenderFrameTest, CamerasByDepthAndOnlyShownRenderers) {
    // The overlay is created before the main camera but has the higher depth, so the expected
    // order can only come from sorting.
    Camera* overlay = AddCamera("Overlay", 5, {0, 10, 0});
    overlay->clearFlags = CameraClearFlags::Depth;
    Camera* main = AddCamera("Main", -1, {0, 2, -10});
    // Camera::main() finds its camera by this tag, not by depth or order of creation.
    main->gameObject()->SetTag("MainCamera");
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = Color::black();
    // Depth 0 would place this camera between the other two, so if it were kept by mistake it
    // would shift the overlay to index 2.
    AddCamera("Off", 0, {})->SetEnabled(false);

    outline.SetFloat("_Outline", 0.05f);
    outline.SetColor("_OutlineColor", Color::yellow());
    outline.color = Color::red();
    MeshRenderer* shown = AddBox("Shown", &outline, {1, 2, 3});
    // The mesh is given by name and reaches the draw item as a PrimitiveType.
    shown->mesh = "Cylinder";
    // This one is hidden through its object and "Disabled" below through its component; either is
    // enough to drop a renderer.
    AddBox("Hidden", &unlit, {})->gameObject()->SetActive(false);
    unlit.mainTexture = &tex;
    // Blue is set so that the white expected later proves the colour was ignored, and not merely
    // left at a default.
    unlit.color = Color::blue();
    MeshRenderer* plain = AddBox("Plain", &unlit, {0, 0, 5});
    plain->gameObject()->SetLayer(3);
    AddBox("Disabled", &unlit, {})->SetEnabled(false);

    RenderFrame frame;
    BuildRenderFrame(world, frame);

    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].depth, -1);
    EXPECT_EQ(frame.cameras[0].positionWorld, Vector3(0, 2, -10));
    EXPECT_TRUE(frame.cameras[0].clearColor);
    EXPECT_EQ(frame.cameras[0].background, Color::black());
    EXPECT_EQ(frame.cameras[1].depth, 5);
    // Depth-only clearing lets the overlay draw on top of the main camera's picture without
    // erasing it.
    EXPECT_FALSE(frame.cameras[1].clearColor);
    EXPECT_TRUE(frame.cameras[1].clearDepth);
    EXPECT_EQ(Camera::main(), main);

    ASSERT_EQ(frame.items.size(), 2u);
    const DrawItem& a = frame.items[0];
    EXPECT_EQ(a.mesh, PrimitiveType::Cylinder);
    EXPECT_EQ(a.modelWorld, shown->transform()->localToWorldMatrix());
    EXPECT_EQ(a.color, Color::red());
    EXPECT_FALSE(a.unlit);
    EXPECT_FLOAT_EQ(a.outlineWidth, 0.05f);
    EXPECT_EQ(a.outlineColor, Color::yellow());
    const DrawItem& b = frame.items[1];
    EXPECT_TRUE(b.unlit);
    EXPECT_EQ(b.texture, &tex.data);
    EXPECT_EQ(b.color, Color::white()) << "Unlit/Texture has no colour property";
    EXPECT_FLOAT_EQ(b.outlineWidth, 0);
    // Layers become single bits that can be tested against a mask: layer 3 gives 1 << 3 = 8.
    EXPECT_EQ(b.layerBit, 1u << 3);
}

TEST_F(RenderFrameTest, TextureOffsetAndScaleComeFromTheMaterial) {
    AddCamera("Cam", 0, {});
    unlit.mainTextureOffset = {0.25f, 0.5f};
    unlit.mainTextureScale = {2, 1};
    AddBox("Box", &unlit, {});
    RenderFrame frame;
    BuildRenderFrame(world, frame);
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].texOffset, Vector2(0.25f, 0.5f));
    EXPECT_EQ(frame.items[0].texScale, Vector2(2, 1));
}

TEST_F(RenderFrameTest, SpritesLightAndParticles) {
    Sprite sprite("marker", &tex);
    sprite.pixelsPerUnit = 1;
    // Both sprites share one image, so only order, flip and colour tell them apart in the frame.
    auto makeSprite = [&](const char* name, int order) {
        auto* sr = world.CreateGameObject(name)->AddComponent<SpriteRenderer>();
        sr->sprite = &sprite;
        sr->sortingOrder = order;
        return sr;
    };
    // Created first but with the higher sorting order, so it has to come out second.
    makeSprite("Front", 2)->color = Color::green();
    makeSprite("Back", -1)->flipX = true;
    // A renderer without a sprite has nothing to draw and must be skipped, which keeps the sprite
    // count at two.
    world.CreateGameObject("Empty")->AddComponent<SpriteRenderer>();

    GameObject* sun = world.CreateGameObject("Sun");
    // A light shines along its forward axis, +z when unrotated; turning 90 degrees about x points
    // it straight down, to y = -1.
    sun->transform()->SetEulerAngles({90, 0, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = Color::yellow();
    light->intensity = 0.5f;
    // The frame has one main light, and this point light must not displace the sun from it.
    world.CreateGameObject("Lamp")->AddComponent<Light>()->type = LightType::Point;

    auto* ps = world.CreateGameObject("Dust")->AddComponent<ParticleSystem>();
    // Stopping first keeps the system's own emission out of the count, so the frame holds just the
    // three particles emitted by hand.
    ps->Stop();
    ps->Emit(3);

    RenderFrame frame;
    BuildRenderFrame(world, frame);
    ASSERT_EQ(frame.sprites.size(), 2u);
    EXPECT_EQ(frame.sprites[0].sortingOrder, -1);
    EXPECT_FLOAT_EQ(frame.sprites[0].modelWorld(0, 0), -2) << "2 px at 1 px per unit, flipped";
    EXPECT_EQ(frame.sprites[1].color, Color::green());
    EXPECT_EQ(frame.sprites[1].texture, &tex.data);

    EXPECT_EQ(frame.light.color, Color::yellow());
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.5f);
    EXPECT_NEAR(frame.light.directionWorld.y, -1, 1e-5);
    EXPECT_EQ(frame.particles.size(), 3u);
}

TEST_F(RenderFrameTest, SkyboxClearUsesTheSkyMaterialAndFogSettings) {
    Material sky(Shader::Find("Skybox/6 Sided"), "sky");
    sky.SetColor("_Tint", Color::cyan());
    // These setters take no world argument, yet the frame built from this fixture's world has to
    // reflect them.
    RenderSettings::SetSkybox(&sky);
    RenderSettings::SetFog(false);
    AddCamera("Cam", 0, {});
    RenderFrame frame;
    BuildRenderFrame(world, frame);
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.cameras[0].background, Color::cyan());
    EXPECT_FALSE(frame.cameras[0].fog);
}

TEST_F(RenderFrameTest, CameraViewportAndWorldPointsRoundTrip) {
    Camera* cam = AddCamera("Cam", 0, {1, 2, 3});
    cam->transform()->SetEulerAngles({10, 30, 0});
    // Samples the centre, a corner and a point on the right edge. x and y are fractions of the
    // view and z is the distance in front of the camera; the depth runs up to 40, so its tolerance
    // is ten times wider.
    for (Vector3 v : {Vector3{0.5f, 0.5f, 15}, Vector3{0, 0, 2}, Vector3{1, 0.25f, 40}}) {
        // This local hides the fixture's world for the rest of the loop body.
        Vector3 world = cam->ViewportToWorldPoint(v);
        Vector3 back = cam->WorldToViewportPoint(world);
        EXPECT_NEAR(back.x, v.x, 1e-4);
        EXPECT_NEAR(back.y, v.y, 1e-4);
        EXPECT_NEAR(back.z, v.z, 1e-3);
    }
    // (640, 360) is the middle of the screen, so the point must lie 15 units straight along the
    // camera's forward axis, with no sideways shift.
    Vector3 centre = cam->ScreenToWorldPoint({640, 360, 15});
    EXPECT_NEAR(Vector3::Distance(centre, cam->transform()->position() + cam->transform()->forward() * 15), 0,
                1e-3);
}

}  // namespace
}  // namespace engine
