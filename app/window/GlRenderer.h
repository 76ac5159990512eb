#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace app {

/// GL textures for engine::TextureData, keyed by address; re-uploaded when the version or size
/// changes and dropped when unused for a few seconds. Rows are flipped on upload so texture
/// coordinate (0, 0) is the image's bottom-left. Needs a current GL context.
class GlTextureCache {
public:
    GlTextureCache() = default;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    void init();
    void shutdown();
    /// The GL name for `texture`, or the 1x1 white texture for null, empty or malformed data.
    unsigned int get(const engine::TextureData* texture);
    unsigned int white() const { return white_; }
    void endFrame();

private:
    struct Entry {
        unsigned int id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<const engine::TextureData*, Entry> entries_;
    std::unordered_set<std::string> reportedBad_;
    unsigned int white_ = 0;
    uint64_t frame_ = 0;
};

/// Draws a RenderFrame with OpenGL 3.3 core. Needs a current GL context.
///
/// The world is left-handed (y up, z forward); the view matrix flips z so GL sees a right-handed
/// space, which keeps the meshes' counter-clockwise front faces. Per camera: a gradient sky with the
/// sun disc (or the clear colour), opaque meshes lit by the sun with cascaded PCF shadows and
/// hemisphere ambient, glow outlines, transparent meshes back to front, lines, sprites by sorting
/// order, then particles. Lighting runs in linear space and writes sRGB. Fog runs to the far clip,
/// which the quality level's draw distance caps; the quality level also sets the shadow map and the
/// multisampling of the offscreen scene buffer.
class GlRenderer {
public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    bool init();
    void shutdown();
    void render(const engine::RenderFrame& frame, int framebufferWidth, int framebufferHeight);
    GlTextureCache& textures() { return textures_; }

    /// Draw calls of the last frame, shadow passes included.
    int drawCalls() const { return drawCalls_; }

private:
    struct GpuMesh {
        unsigned int vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        size_t vertexCount = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    struct MeshProgram {
        unsigned int id = 0;
        int model = -1, view = -1, proj = -1, normalMat = -1, uvST = -1, outline = -1, tex = -1, detail = -1,
            detailScale = -1, shadow = -1, color = -1, mode = -1, lightDir = -1, lightColor = -1,
            ambientSky = -1, ambientGround = -1, cameraPos = -1, fog = -1, fogColor = -1, cascades = -1,
            shadowMat = -1, shadowTexel = -1, shadowNormalOffset = -1, pcf = -1, shadowFade = -1,
            shadowStrength = -1, receiveShadows = -1, specular = -1;
    };
    struct SimpleProgram {
        unsigned int id = 0;
        int view = -1, proj = -1, tex = -1, fog = -1, fogColor = -1;
    };
    struct SkyProgram {
        unsigned int id = 0;
        int invViewProj = -1, cameraPos = -1, zenith = -1, horizon = -1, ground = -1, sunDir = -1,
            sunColor = -1, sunSize = -1;
    };
    struct CameraSetup;
    struct ShadowSetup;

    GpuMesh upload(const engine::MeshData& mesh);
    void release(GpuMesh& mesh);
    const GpuMesh& meshFor(const engine::DrawItem& item);
    void ensureTargets(const engine::RenderQuality& quality, int fbWidth, int fbHeight);
    void renderShadows(const engine::RenderFrame& frame, const engine::CameraView& camera, float aspect);
    void renderCamera(const engine::RenderFrame& frame, const engine::CameraView& camera, int fbWidth,
                      int fbHeight);
    void drawMesh(const GpuMesh& mesh, const engine::DrawItem& item, const engine::Color& color, int mode,
                  float outline);
    void drawSky(const engine::RenderFrame& frame, const engine::CameraView& camera,
                 const CameraSetup& setup, bool behindDepth);
    void drawLines(const engine::RenderFrame& frame, const engine::CameraView& camera,
                   const CameraSetup& setup);
    void drawParticles(const engine::RenderFrame& frame, const CameraSetup& setup);

    MeshProgram mesh_;
    SimpleProgram particle_, line_;
    SkyProgram sky_;
    unsigned int depthProgram_ = 0;
    int depthMvp_ = -1;
    std::array<GpuMesh, 6> primitives_{};
    std::unordered_map<const engine::MeshData*, GpuMesh> custom_;
    unsigned int particleVao_ = 0, particleVbo_ = 0, particleTexture_ = 0;
    unsigned int lineVao_ = 0, lineVbo_ = 0, skyVao_ = 0;
    // Shadow atlas: the cascades side by side.
    unsigned int shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0, shadowCascades_ = 0;
    std::array<float, 16 * 3> shadowMats_{};
    std::array<float, 3> shadowNormalOffsets_{};
    float shadowDistance_ = 0;
    bool shadowsThisFrame_ = false;
    // The shadow map is drawn again only when what decides it changes (see renderShadows).
    uint64_t shadowSignature_ = 0;
    bool shadowMapDrawn_ = false;
    std::vector<const engine::DrawItem*> shadowCasters_;
    // Offscreen multisampled scene buffer, resolved into the window's framebuffer.
    unsigned int msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    int msaaSamples_ = 0, msaaWidth_ = 0, msaaHeight_ = 0;
    engine::RenderQuality quality_;
    int qualityOverride_ = -1;
    bool softwareGl_ = false;
    GlTextureCache textures_;
    uint64_t frame_ = 0;
    int drawCalls_ = 0;
    bool ready_ = false;
    bool reportedError_ = false;
};

}  // namespace app
