// What the frame builder adds beyond meshes: lines, collider wireframes, sky, material flags and the
// device's quality level.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrameBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Skybox.h"
#include "engine/services/DeviceService.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

// Gives each test a fresh world and one frame. Several tests build into that same frame repeatedly
// and read index 0 again, so BuildRenderFrame has to replace the earlier contents, not append to
// them.
class RenderFrameExtras : public ::testing::Test {
protected:
    World world;
    RenderFrame frame;

    // Places the object at pos even for a world-space line, so a test can tell whether the
    // transform was applied to the points.
    LineRenderer* AddLine(Vector3 pos, std::vector<Vector3> points, bool worldSpace) {
        GameObject* go = world.CreateGameObject("Line");
        go->transform()->SetPosition(pos);
        auto* line = go->AddComponent<LineRenderer>();
        line->positions = std::move(points);
        line->useWorldSpace = worldSpace;
        return line;
    }
    // A LineItem holds no points of its own, only a range of the frame's shared linePoints. The
    // range refers to the latest build, so read it before building again.
    std::vector<Vector3> PointsOf(const LineItem& line) const {
        return {frame.linePoints.begin() + line.first, frame.linePoints.begin() + line.first + line.count};
    }
};

TEST_F(RenderFrameExtras, LinesInWorldOrLocalSpace) {
    // The object stands at x = 10, yet a world-space line must come out with its points unchanged.
    AddLine({10, 0, 0}, {{0, 0, 0}, {0, 5, 0}}, true)->width = 0.3f;
    LineRenderer* local = AddLine({10, 0, 0}, {{0, 0, 0}, {0, 5, 0}, {1, 5, 0}}, false);
    local->color = Color::red();
    local->loop = true;
    AddLine({}, {{0, 0, 0}}, true);  // a single point draws nothing
    // Two points would be enough to draw, so only the disabled state can keep this line out.
    AddLine({}, {{0, 0, 0}, {1, 1, 1}}, true)->SetEnabled(false);
    BuildRenderFrame(world, frame);

    ASSERT_EQ(frame.lines.size(), 2u);
    EXPECT_EQ(PointsOf(frame.lines[0]), (std::vector<Vector3>{{0, 0, 0}, {0, 5, 0}}));
    EXPECT_FLOAT_EQ(frame.lines[0].width, 0.3f);
    // Local points are moved by the object's position: (1, 5, 0) + (10, 0, 0) = (11, 5, 0).
    EXPECT_EQ(PointsOf(frame.lines[1]), (std::vector<Vector3>{{10, 0, 0}, {10, 5, 0}, {11, 5, 0}}));
    EXPECT_TRUE(frame.lines[1].loop);
    EXPECT_EQ(frame.lines[1].color, Color::red());
}

TEST_F(RenderFrameExtras, LinePositionCountKeepsTheLastPoint) {
    LineRenderer* line = AddLine({}, {{1, 2, 3}}, true);
    // Growing from one point to three fills the new places with copies of the last point, not with
    // zeros.
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), Vector3(1, 2, 3));
    line->SetPosition(5, {9, 9, 9});  // out of range: ignored
    line->SetPosition(1, {4, 5, 6});
    EXPECT_EQ(line->positions, (std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}));
}

TEST_F(RenderFrameExtras, ColliderWireframesOnlyWhenAsked) {
    GameObject* box = world.CreateGameObject("Box");
    // Centre y = 1 with height 2 puts the box between y = 0 and y = 2, so its lowest corner is
    // (-1, 0, -1).
    box->transform()->SetPosition({0, 1, 0});
    box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    GameObject* trigger = world.CreateGameObject("Zone");
    auto* sphere = trigger->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(3);

    BuildRenderFrame(world, frame);
    // Colliders add nothing to the frame unless the options ask for them.
    EXPECT_TRUE(frame.lines.empty());

    BuildRenderFrame(world, frame, RenderFrameOptions{true});
    ASSERT_EQ(frame.lines.size(), 6u + 3u) << "a box: two rings and four uprights; a sphere: three circles";
    const LineItem& bottom = frame.lines[0];
    EXPECT_TRUE(bottom.loop);
    EXPECT_EQ(frame.linePoints[bottom.first], Vector3(-1, 0, -1));
    EXPECT_GT(frame.lines[0].color.g, frame.lines[0].color.r) << "colliders are green";
    EXPECT_GT(frame.lines[6].color.r, frame.lines[6].color.b) << "triggers are orange";
    // The sphere sits at the origin, so the length of a point on its circle is the radius itself.
    EXPECT_NEAR(frame.linePoints[frame.lines[6].first].magnitude(), 3, 1e-4);
}

TEST_F(RenderFrameExtras, SkyFromTheSkyboxMaterialOrTheBackground) {
    GameObject* go = world.CreateGameObject("Cam");
    auto* cam = go->AddComponent<Camera>();
    // With no sky material set, the gradient is derived from this colour. The later steps add
    // stronger sources one by one: the scene's material, then the camera's Skybox, and last a
    // clear flag that turns the sky off.
    cam->backgroundColor = Color{0.4f, 0.6f, 0.8f, 1};
    BuildRenderFrame(world, frame);
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_TRUE(frame.cameras[0].sky);
    EXPECT_LT(frame.cameras[0].skyZenith.b, 0.8f) << "a deeper blue overhead";
    EXPECT_GT(frame.cameras[0].skyHorizon.r, 0.4f) << "paler at the horizon";

    Material rain{Shader::Find("Skybox/Procedural"), "rain"};
    rain.SetColor("_SkyTint", Color::gray());
    rain.SetFloat("_SunSize", 0);
    // The scene-wide material replaces the gradient made from the background colour.
    world.GetSystem<RenderSettings>().skyboxMaterial = &rain;
    BuildRenderFrame(world, frame);
    EXPECT_EQ(frame.cameras[0].skyZenith, Color::gray());
    EXPECT_EQ(frame.cameras[0].sunSize, 0) << "no sun behind the rain clouds";

    Material clear{Shader::Find("Skybox/Procedural"), "clear"};
    clear.SetColor("_SkyTint", Color::blue());
    // The scene's gray material stays set, so a blue zenith proves that the component on the
    // camera takes precedence.
    go->AddComponent<Skybox>()->material = &clear;
    BuildRenderFrame(world, frame);
    EXPECT_EQ(frame.cameras[0].skyZenith, Color::blue()) << "the camera's own sky wins";

    // Both sky materials are still in place here; the clear flag alone decides whether a sky is
    // drawn.
    cam->clearFlags = CameraClearFlags::SolidColor;
    BuildRenderFrame(world, frame);
    EXPECT_FALSE(frame.cameras[0].sky);
}

TEST_F(RenderFrameExtras, OutlineKeywordDetailMapAndShadowFlags) {
    // One pixel of four channels, hence four bytes.
    Texture detail{"detail", 1, 1, std::vector<uint8_t>(4, 128)};
    Material glow{Shader::Find("Standard"), "glow"};
    glow.EnableKeyword("OUTLINE");
    glow.SetTexture("_DetailAlbedoMap", &detail);
    glow.SetFloat("_DetailScale", 4);
    GameObject* go = world.CreateGameObject("Hint");
    go->transform()->SetLocalScale({2, 1, 1});
    auto* r = go->AddComponent<MeshRenderer>();
    r->sharedMaterial = &glow;
    r->castShadows = false;
    // A renderer with no material is still drawn, and must not pick up the outline or detail map
    // of the item before it.
    world.CreateGameObject("Plain")->AddComponent<MeshRenderer>();
    BuildRenderFrame(world, frame);

    ASSERT_EQ(frame.items.size(), 2u);
    EXPECT_GT(frame.items[0].outlineWidth, 0);
    // The item points at the texture's own data instead of copying it, so the texture has to
    // outlive the frame's use.
    EXPECT_EQ(frame.items[0].detailTexture, &detail.data);
    EXPECT_FLOAT_EQ(frame.items[0].detailScale, 4);
    EXPECT_FALSE(frame.items[0].castShadows);
    // Half the diagonal of a unit box is sqrt(3) / 2, about 0.866; the stretch of 2 along x makes
    // it about 1.732. The bounding sphere has to cover the stretched axis even though y and z keep
    // a scale of 1.
    EXPECT_NEAR(frame.items[0].boundsRadius, std::sqrt(3.0f) / 2 * 2, 1e-4) << "the unit box, scaled by 2";
    EXPECT_EQ(frame.items[1].outlineWidth, 0);
    EXPECT_EQ(frame.items[1].detailTexture, nullptr);
}

TEST_F(RenderFrameExtras, ToolkitPaintKeepsTheMaterialColourUnderAnyShader) {
    Material paint{Shader::Find("Unlit/Texture"), "paint"};
    paint.color = Color::yellow();
    // A single vertex without indices is enough, because the test looks at the chosen colour and
    // not at what would be drawn.
    auto toolkit = std::make_shared<MeshData>();
    toolkit->positions = {{0, 0, 0}};
    toolkit->colors = {Color::white()};
    MeshRenderer* painted = world.CreateGameObject("Boom")->AddComponent<MeshRenderer>();
    painted->sharedMaterial = &paint;
    painted->customMesh = toolkit;
    // Shares the yellow material but has no custom mesh, so the two items differ only in where
    // their geometry comes from.
    world.CreateGameObject("Crate")->AddComponent<MeshRenderer>()->sharedMaterial = &paint;
    BuildRenderFrame(world, frame);
    ASSERT_EQ(frame.items.size(), 2u);
    EXPECT_EQ(frame.items[0].color, Color::yellow());
    EXPECT_EQ(frame.items[1].color, Color::white())
        << "a plain mesh under a shader without _Color shows its texture as is";
}

TEST_F(RenderFrameExtras, QualityLevelOfTheDevice) {
    world.services().device->setQualityLevel(0, true);
    BuildRenderFrame(world, frame);
    EXPECT_EQ(frame.quality.level, 0);
    EXPECT_EQ(frame.quality.shadowMapSize, 0) << "the lowest level draws no shadows";
    EXPECT_EQ(frame.quality.msaaSamples, 0);

    world.services().device->setQualityLevel(5, true);
    BuildRenderFrame(world, frame);
    EXPECT_EQ(frame.quality.msaaSamples, 4);
    EXPECT_GE(frame.quality.shadowDistance, 150);

    // Every step up costs at least as much as the one below.
    for (int level = 1; level <= 5; ++level) {
        const RenderQuality lo = RenderQuality::ForLevel(level - 1), hi = RenderQuality::ForLevel(level);
        // Compares map size times cascade count, so a higher level may use smaller maps if it has
        // enough more cascades.
        EXPECT_GE(hi.shadowMapSize * hi.shadowCascades, lo.shadowMapSize * lo.shadowCascades) << level;
        EXPECT_GE(hi.shadowDistance, lo.shadowDistance) << level;
        EXPECT_GE(hi.drawDistance, lo.drawDistance) << level;
        EXPECT_GE(hi.msaaSamples, lo.msaaSamples) << level;
    }
    // Levels outside 0 to 5 are clamped to the nearest end and do not fail.
    EXPECT_EQ(RenderQuality::ForLevel(99).level, 5);
    EXPECT_EQ(RenderQuality::ForLevel(-3).level, 0);
}

}  // namespace
}  // namespace engine
