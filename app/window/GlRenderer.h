#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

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
/// space, which keeps the meshes' counter-clockwise front faces. Meshes use Lambert lighting from one
/// directional light plus ambient, or none when unlit; fog is linear from 40% of the far clip to the
/// far clip. Opaque meshes and outlines first, then transparent meshes back to front, then sprites by
/// sorting order, then particles.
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
        int model = -1, view = -1, proj = -1, normalMat = -1, uvST = -1, outline = -1, tex = -1, color = -1,
            mode = -1, lightDir = -1, lightColor = -1, ambient = -1, fog = -1, fogColor = -1;
    };
    struct ParticleProgram {
        unsigned int id = 0;
        int view = -1, proj = -1, tex = -1, fog = -1, fogColor = -1;
    };
    struct CameraSetup;

    GpuMesh upload(const engine::MeshData& mesh);
    void release(GpuMesh& mesh);
    const GpuMesh& meshFor(const engine::DrawItem& item);
    void renderCamera(const engine::RenderFrame& frame, const engine::CameraView& camera, int fbWidth,
                      int fbHeight);
    void drawMesh(const GpuMesh& mesh, const float* model, const engine::Color& color, unsigned int texture,
                  const engine::Vector2& offset, const engine::Vector2& scale, int mode, float outline);
    void drawParticles(const engine::RenderFrame& frame, const CameraSetup& setup);

    MeshProgram mesh_;
    ParticleProgram particle_;
    std::array<GpuMesh, 6> primitives_{};
    std::unordered_map<const engine::MeshData*, GpuMesh> custom_;
    unsigned int particleVao_ = 0, particleVbo_ = 0, particleTexture_ = 0;
    GlTextureCache textures_;
    uint64_t frame_ = 0;
    bool ready_ = false;
    bool reportedError_ = false;
};

}  // namespace app
