/*
 * Draws a RenderFrame with OpenGL: shadow map, sky, opaque meshes with outlines, transparent
 * meshes, lines, sprites, then particles. init builds the programs, buffers and textures once.
 * render picks the quality level, sizes the offscreen targets, fills the shadow map for the camera
 * with the largest viewport, then runs renderCamera for the cameras in depth order and resolves
 * the multisampled buffer to the window. Meshes and textures are uploaded on first use, compared
 * by version and freed after a long time unused. GL state carries over from pass to pass, so the
 * order of the passes matters, and the GL context must be current throughout.
 */
#include "app/window/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/window/RendererShaders.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// The highest quality level drawn on a software rasterizer unless forced.
constexpr int kSoftwareQualityCap = 1;

// A texture is freed after this many frames without use.
constexpr uint64_t kEvictAfterFrames = 600;

// Copies the three components as they stand. The engine's +Z-forward axes are kept in all
// world-space maths here, and only the view matrix in renderCamera turns them to GL's convention.
glm::vec3 ToGlm(const engine::Vector3& v) {
    return {v.x, v.y, v.z};
}

// Returns 0 after logging the driver's message when compilation fails, so Link can test the result
// as a flag. The log is cut at 2047 characters.
GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        engine::Log().error("shader compile failed: {}", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 on any failure, which makes init return false. Both stages are compiled before the
// check, so one run logs the errors of both.
GLuint Link(const char* vertex, const char* fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        // One of the two may be 0 here; glDeleteShader ignores 0.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it. GL frees it together with the program, so nobody
    // has to keep the shader ids.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        engine::Log().error("shader link failed: {}", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Per-vertex average of the normals of all vertices at the same place, so an outline hull pushed
// out along it stays closed at hard edges.
std::vector<glm::vec3> SmoothNormals(const engine::MeshData& mesh) {
    // Positions are rounded to a grid of 0.0001 units so that vertices split for hard edges or
    // texture seams share one key: 0.50001 and 0.50003 both give 5000. Exact float comparison
    // would tear the hull open at tiny differences.
    std::map<std::tuple<int, int, int>, glm::vec3> sums;
    const auto key = [](const engine::Vector3& p) {
        return std::make_tuple(static_cast<int>(std::lround(p.x * 1e4f)),
                               static_cast<int>(std::lround(p.y * 1e4f)),
                               static_cast<int>(std::lround(p.z * 1e4f)));
    };
    // Without one normal per position nothing is summed, and all outline directions stay at the
    // default, straight up.
    const bool hasNormals = mesh.normals.size() == mesh.positions.size();
    for (size_t i = 0; i < mesh.positions.size() && hasNormals; ++i) {
        // The sum is not divided, as the normalisation below removes the length. At a cube corner
        // (1,0,0), (0,1,0) and (0,0,1) add up to (1,1,1), which becomes about (0.58, 0.58, 0.58).
        sums[key(mesh.positions[i])] += ToGlm(mesh.normals[i]);
    }
    std::vector<glm::vec3> out(mesh.positions.size(), glm::vec3(0, 1, 0));
    for (size_t i = 0; i < mesh.positions.size() && hasNormals; ++i) {
        const glm::vec3 s = sums[key(mesh.positions[i])];
        // Opposite normals, as on the two sides of a thin sheet, cancel to almost zero and have no
        // direction to normalise. Such a vertex keeps its own normal.
        out[i] = glm::length(s) > 1e-5f ? glm::normalize(s) : ToGlm(mesh.normals[i]);
    }
    return out;
}

// Acts on the texture bound to the active unit. A mipmap filter on a texture without mip levels
// would make it incomplete and it would not sample, so the flag must match what MakeTexture
// generated.
void SetTextureParameters(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Expects tightly packed RGBA rows with the bottom row first, and leaves the new texture bound to
// the active unit. The caller owns the id.
GLuint MakeTexture(int width, int height, const uint8_t* rgba, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    SetTextureParameters(mipmaps);
    return id;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

GlTextureCache::~GlTextureCache() {
    shutdown();
}

// The white texel doubles as the "already initialised" flag. It stands in for missing images, so
// shaders can multiply by a texture without a special case.
void GlTextureCache::init() {
    if (white_) return;
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white, false);
}

// Clears the map and zeroes white_, so a second call, such as the one from the destructor, finds
// nothing to delete, and init can build the white texture again.
void GlTextureCache::shutdown() {
    for (auto& [texture, entry] : entries_) glDeleteTextures(1, &entry.id);
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

// Returns a GL id to bind, or the white texel for a null, empty or too short image. Uploads happen
// here, on first use or after a change. An edit to the pixels shows up only if version or the size
// changes too. An upload rebinds the active texture unit, so the unit must be selected before the
// call.
unsigned int GlTextureCache::get(const engine::TextureData* texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0) return white_;
    // Widened to size_t before multiplying, so large images do not overflow int. A 256x256 image
    // needs 262144 bytes.
    const size_t needed = static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4;
    if (texture->rgba.size() < needed) {
        // insert reports whether the name is new, which limits the warning to one per texture name
        // instead of one per draw.
        if (reportedBad_.insert(texture->name).second) {
            engine::Log().warn("texture '{}' has {} bytes for {}x{}; drawing it white", texture->name,
                               texture->rgba.size(), texture->width, texture->height);
        }
        return white_;
    }
    Entry& entry = entries_[texture];
    // Marked before the version check, so a cached hit counts as use as well and keeps the entry
    // from being evicted in endFrame.
    entry.lastUsed = frame_;
    if (entry.id && entry.version == texture->version && entry.width == texture->width &&
        entry.height == texture->height) {
        return entry.id;
    }
    // The engine's images run top to bottom; GL's first row is t = 0, the bottom.
    const size_t row = static_cast<size_t>(texture->width) * 4;
    // Rows are copied in reverse: for a height of 4, target row 0 comes from source row 3 and
    // target row 3 from source row 0.
    std::vector<uint8_t> flipped(needed);
    for (int y = 0; y < texture->height; ++y) {
        std::memcpy(flipped.data() + row * static_cast<size_t>(y),
                    texture->rgba.data() + row * static_cast<size_t>(texture->height - 1 - y), row);
    }
    // A changed image gets a fresh texture object rather than an update in place, because its size
    // may differ. The old id is invalid from here on, so callers should not keep ids from earlier
    // frames.
    if (entry.id) glDeleteTextures(1, &entry.id);
    entry.id = MakeTexture(texture->width, texture->height, flipped.data(), true);
    entry.version = texture->version;
    entry.width = texture->width;
    entry.height = texture->height;
    return entry.id;
}

// Call once per drawn frame, after the last get. An entry last used at frame 10 survives while
// frame_ is up to 610 and is freed when it reaches 611.
void GlTextureCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            // erase returns the next iterator; advancing the erased one would be undefined.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------------------------------------------

struct GlRenderer::CameraSetup {
    // World to eye and eye to clip. Eye space looks along -Z as GL expects, although the camera's
    // own forward is +Z.
    glm::mat4 view, proj;
    // World-space camera axes. right and up span the particle billboards, while forward gives the
    // depth used for sorting.
    glm::vec3 position, right, up, forward;
    glm::vec3 fog;  // start, end, enabled
    glm::vec3 fogColorLinear;
    // Normalised world-space planes pointing inwards, so a dot product with a point yields a
    // distance in world units that can be compared with a bounds radius.
    glm::vec4 planes[6];

    // Tests the bounding sphere against the six planes. A sphere centred 3 units outside a plane
    // with radius 5 still reaches in, as -3 is not below -5, and is kept. Near frustum corners a
    // sphere may pass although it is out of view, which costs a draw but loses nothing.
    bool visible(const engine::DrawItem& item) const {
        const glm::vec3 c = ToGlm(item.boundsCentreWorld);
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -item.boundsRadius) return false;
        return true;
    }
};

namespace {

// Approximates sRGB decoding with a power of 2.2, so 0.5 becomes about 0.22. Negative channels are
// raised to 0 first, because pow of a negative base is undefined. Alpha is dropped.
glm::vec3 Linear(const engine::Color& c) {
    return glm::pow(glm::max(glm::vec3(c.r, c.g, c.b), glm::vec3(0.0f)), glm::vec3(2.2f));
}

// Gribb-Hartmann: the clip-space planes of a view-projection matrix, normalised, pointing inwards.
void FrustumPlanes(const glm::mat4& m, glm::vec4 out[6]) {
    // glm stores columns, so m[column][row] has to be gathered across columns to get the rows.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]),
        row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when -w <= x <= w, and likewise for y and z. The left test x + w >= 0 is
    // row3 + row0 applied to the point, and the right test w - x >= 0 is row3 - row0.
    out[0] = row3 + row0;
    out[1] = row3 - row0;
    out[2] = row3 + row1;
    out[3] = row3 - row1;
    out[4] = row3 + row2;
    out[5] = row3 - row2;
    for (int i = 0; i < 6; ++i) out[i] /= glm::length(glm::vec3(out[i]));
}

// Far clip after the quality level's draw distance.
float FarClip(const engine::CameraView& camera, const engine::RenderQuality& quality) {
    const float nearClip = std::max(camera.nearClip, 1e-4f);
    // The far plane stays slightly beyond the near one even for a tiny draw distance, or the
    // projection would divide by zero. With near 0.3, far 1000 and a draw distance of 200 the
    // result is 200; with a draw distance of 0 it is 0.3003.
    return std::max(std::min(camera.farClip, quality.drawDistance), nearClip * 1.001f);
}

// Turns the direction in which light travels into the unit vector towards the light. A zero
// direction cannot be normalised and counts as light from straight above.
glm::vec3 ToLight(const engine::LightData& light) {
    const glm::vec3 d = -ToGlm(light.directionWorld);
    return glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0, 1, 0);
}

}  // namespace

GlRenderer::~GlRenderer() {
    shutdown();
}

// Needs a current GL context and returns true at once when already initialised. ready_ is set at
// the very end, so after a failed shader build render keeps returning without drawing.
bool GlRenderer::init() {
    if (ready_) return true;
    mesh_.id = Link(shaders::kMeshVertex, shaders::kMeshFragment);
    particle_.id = Link(shaders::kParticleVertex, shaders::kParticleFragment);
    line_.id = Link(shaders::kLineVertex, shaders::kLineFragment);
    sky_.id = Link(shaders::kSkyVertex, shaders::kSkyFragment);
    depthProgram_ = Link(shaders::kDepthVertex, shaders::kDepthFragment);
    if (!mesh_.id || !particle_.id || !line_.id || !sky_.id || !depthProgram_) return false;
    // A software rasterizer (CI, virtual machines) cannot afford the top levels' shadow filtering and
    // multisampling; CSIM_RENDER_QUALITY=0..5 forces a level for screenshots and measurements.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rendererName = renderer ? renderer : "";
    // Known names of CPU rasterizers. The flag only caps the level in render; a forced level takes
    // precedence over it.
    softwareGl_ = rendererName.find("llvmpipe") != std::string::npos ||
                  rendererName.find("softpipe") != std::string::npos ||
                  rendererName.find("SwiftShader") != std::string::npos;
    if (const char* forced = std::getenv("CSIM_RENDER_QUALITY"); forced && *forced) {
        // atoi yields 0 for text that is not a number, which forces level 0, while "9" is clamped
        // to 5. A value of 0 or more in qualityOverride_ switches the override on in render.
        qualityOverride_ = std::clamp(std::atoi(forced), 0, 5);
        engine::Log().info("render quality forced to level {}", qualityOverride_);
    } else if (softwareGl_) {
        engine::Log().info("software GL: render quality capped at level {}", kSoftwareQualityCap);
    }
    // Gives -1 for a uniform that the linker did not find or removed as unused. The glUniform
    // calls ignore -1, so one set of lookups can serve programs that lack some of the names.
    const auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    mesh_.model = u(mesh_.id, "uModel");
    mesh_.view = u(mesh_.id, "uView");
    mesh_.proj = u(mesh_.id, "uProj");
    mesh_.normalMat = u(mesh_.id, "uNormalMat");
    mesh_.uvST = u(mesh_.id, "uUvST");
    mesh_.outline = u(mesh_.id, "uOutline");
    mesh_.tex = u(mesh_.id, "uTex");
    mesh_.detail = u(mesh_.id, "uDetail");
    mesh_.detailScale = u(mesh_.id, "uDetailScale");
    mesh_.shadow = u(mesh_.id, "uShadow");
    mesh_.color = u(mesh_.id, "uColor");
    mesh_.mode = u(mesh_.id, "uMode");
    mesh_.lightDir = u(mesh_.id, "uLightDir");
    mesh_.lightColor = u(mesh_.id, "uLightColor");
    mesh_.ambientSky = u(mesh_.id, "uAmbientSky");
    mesh_.ambientGround = u(mesh_.id, "uAmbientGround");
    mesh_.cameraPos = u(mesh_.id, "uCameraPos");
    mesh_.fog = u(mesh_.id, "uFog");
    mesh_.fogColor = u(mesh_.id, "uFogColor");
    mesh_.cascades = u(mesh_.id, "uCascades");
    mesh_.shadowMat = u(mesh_.id, "uShadowMat");
    mesh_.shadowTexel = u(mesh_.id, "uShadowTexel");
    mesh_.shadowNormalOffset = u(mesh_.id, "uShadowNormalOffset");
    mesh_.pcf = u(mesh_.id, "uPcf");
    mesh_.shadowFade = u(mesh_.id, "uShadowFade");
    mesh_.shadowStrength = u(mesh_.id, "uShadowStrength");
    mesh_.receiveShadows = u(mesh_.id, "uReceiveShadows");
    mesh_.specular = u(mesh_.id, "uSpecular");
    for (SimpleProgram* p : {&particle_, &line_}) {
        p->view = u(p->id, "uView");
        p->proj = u(p->id, "uProj");
        p->tex = u(p->id, "uTex");
        p->fog = u(p->id, "uFog");
        p->fogColor = u(p->id, "uFogColor");
    }
    sky_.invViewProj = u(sky_.id, "uInvViewProj");
    sky_.cameraPos = u(sky_.id, "uCameraPos");
    sky_.zenith = u(sky_.id, "uZenith");
    sky_.horizon = u(sky_.id, "uHorizon");
    sky_.ground = u(sky_.id, "uGround");
    sky_.sunDir = u(sky_.id, "uSunDir");
    sky_.sunColor = u(sky_.id, "uSunColor");
    sky_.sunSize = u(sky_.id, "uSunSize");
    depthMvp_ = u(depthProgram_, "uLightMvp");

    // The index is the PrimitiveType value itself, and meshFor relies on that when it casts
    // item.mesh to an index.
    for (size_t i = 0; i < primitives_.size(); ++i) {
        primitives_[i] = upload(engine::GetPrimitiveMesh(static_cast<engine::PrimitiveType>(i)));
    }

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Particle vertices are 9 floats or 36 bytes: position at 0, texture coordinate at 12, colour
    // at 20. drawParticles must write them in this order. The vertex array records the layout and
    // the buffer, so only the contents change per frame.
    constexpr GLsizei kStride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(5 * sizeof(float)));

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // Line vertices are 7 floats or 28 bytes, position then colour, as the put helper in drawLines
    // writes them.
    constexpr GLsizei kLineStride = 7 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kLineStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kLineStride, reinterpret_cast<void*>(3 * sizeof(float)));
    // Stays without attributes, because the sky's three vertices are made in the shader, but core
    // profiles refuse to draw without a bound vertex array.
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);

    // A soft round dot for particles.
    constexpr int kDot = 32;
    std::vector<uint8_t> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y) {
        for (int x = 0; x < kDot; ++x) {
            // Pixel centres mapped to -1..1 across the dot: x = 0 gives about -0.97 and x = 31
            // about 0.97.
            const float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
            // One minus the distance from the centre, clamped because the corners lie further out
            // than 1 and would turn negative.
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &dot[(y * kDot + x) * 4];
            // White also where alpha is 0, so filtering brings no dark fringe in and the colour
            // can come from the vertices.
            p[0] = p[1] = p[2] = 255;
            // The factor 1.6 widens the solid core: alpha is full up to a distance of 0.375, about
            // half at 0.69 and zero at the rim.
            p[3] = static_cast<uint8_t>(std::lround(255 * std::min(1.0f, a * 1.6f)));
        }
    }
    particleTexture_ = MakeTexture(kDot, kDot, dot.data(), true);
    textures_.init();
    ready_ = true;
    return true;
}

// Needs the GL context still current. Does nothing unless init succeeded, so calling it by hand
// and again from the destructor deletes once. Sizes and ids are zeroed so that init followed by
// render builds the targets anew.
void GlRenderer::shutdown() {
    if (!ready_) return;
    for (GpuMesh& m : primitives_) release(m);
    for (auto& [mesh, gpu] : custom_) release(gpu);
    custom_.clear();
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteTextures(1, &particleTexture_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
    shadowFbo_ = shadowTexture_ = msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
    shadowMapDrawn_ = false;
    shadowSize_ = shadowCascades_ = msaaSamples_ = msaaWidth_ = msaaHeight_ = 0;
    for (unsigned int p : {mesh_.id, particle_.id, line_.id, sky_.id, depthProgram_}) glDeleteProgram(p);
    textures_.shutdown();
    ready_ = false;
}

// Interleaves a mesh into one static buffer and records the layout in a vertex array. Missing
// attributes get defaults: normal up, texture coordinate 0, white. Colours count only when there
// is one per vertex, while normals and texture coordinates are filled in vertex by vertex. The
// caller owns the returned ids and frees them with release.
GlRenderer::GpuMesh GlRenderer::upload(const engine::MeshData& mesh) {
    GpuMesh gpu;
    const size_t n = mesh.positions.size();
    const std::vector<glm::vec3> smooth = SmoothNormals(mesh);
    const bool hasColors = mesh.colors.size() == n;
    std::vector<float> vertices;
    vertices.reserve(n * 15);
    for (size_t i = 0; i < n; ++i) {
        const engine::Vector3& p = mesh.positions[i];
        const engine::Vector3 nrm = i < mesh.normals.size() ? mesh.normals[i] : engine::Vector3{0, 1, 0};
        const engine::Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : engine::Vector2{0, 0};
        const engine::Color c = hasColors ? mesh.colors[i] : engine::Color::white();
        vertices.insert(vertices.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, smooth[i].x,
                                         smooth[i].y, smooth[i].z, c.r, c.g, c.b, c.a});
    }
    // Indices out of range would read past the vertex buffer; drop those triangles.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Stepping by three while t + 2 is in range also drops an incomplete last triangle: 7 indices
    // give two triangles and the seventh is left out.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        if (mesh.indices[t] < n && mesh.indices[t + 1] < n && mesh.indices[t + 2] < n) {
            indices.insert(indices.end(), {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]});
        }
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the bound vertex array, so draws need only bind the
    // array. For the same reason the array is unbound first at the end, before other code binds
    // buffers.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei kStride = 15 * sizeof(float);
    // Component counts of position, normal, texture coordinate, smoothed normal and colour, at
    // attribute locations 0 to 4. The byte offsets come out as 0, 12, 24, 32 and 44, and the
    // stride is 60. This must agree with the insert order above and with the shaders' locations.
    const GLint sizes[5] = {3, 3, 2, 3, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(indices.size());
    gpu.vertexCount = n;
    // Version and vertex count are remembered as they were at upload; meshFor compares both to
    // notice a changed mesh.
    gpu.version = mesh.version;
    return gpu;
}

// Resets the struct to its defaults after deleting, so meshFor takes the entry as not uploaded.
void GlRenderer::release(GpuMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
    mesh = GpuMesh{};
}

// Finds the GPU copy of an item's mesh, uploading when it is new or changed. Built-in shapes are
// not tracked for eviction; custom ones are keyed by address and stamped with the current frame,
// so being drawn keeps them alive.
const GlRenderer::GpuMesh& GlRenderer::meshFor(const engine::DrawItem& item) {
    if (!item.customMesh) return primitives_[static_cast<size_t>(item.mesh)];
    GpuMesh& gpu = custom_[item.customMesh];
    // The vertex count catches a mesh that grew or shrank under the same version. Other edits,
    // such as moved vertices, need a new version to become visible.
    if (!gpu.vao || gpu.version != item.customMesh->version ||
        gpu.vertexCount != item.customMesh->positions.size()) {
        release(gpu);
        gpu = upload(*item.customMesh);
    }
    gpu.lastUsed = frame_;
    return gpu;
}

// Rebuilds the shadow atlas and the multisampled buffer only when their settings differ from the
// last call, so calling it once per frame is cheap. It may leave framebuffer 0 bound, which is why
// render binds its target afterwards.
void GlRenderer::ensureTargets(const engine::RenderQuality& quality, int fbWidth, int fbHeight) {
    // Shadow atlas.
    const int size = quality.shadowMapSize,
              cascades = std::clamp(quality.shadowCascades, 0, shaders::kMaxCascades);
    if (size != shadowSize_ || cascades != shadowCascades_) {
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
        shadowFbo_ = shadowTexture_ = 0;
        shadowMapDrawn_ = false;
        // Recorded even when the framebuffer turns out unusable below, so a failing setup is not
        // retried and logged again in each frame.
        shadowSize_ = size;
        shadowCascades_ = cascades;
        if (size > 0 && cascades > 0) {
            glGenTextures(1, &shadowTexture_);
            glBindTexture(GL_TEXTURE_2D, shadowTexture_);
            // One texture holds the cascades side by side: three cascades of 2048 make it 6144 by
            // 2048. Only depth is stored.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size * cascades, size, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Sampling compares a reference depth with the stored one and returns how lit the spot
            // is; with linear filtering, the results of neighbouring texels are blended, which
            // softens the edges. The shader has to use a shadow sampler for it.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glGenFramebuffers(1, &shadowFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
            // There is no colour attachment, so colour output and reading are switched off; some
            // drivers report the framebuffer incomplete otherwise.
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                engine::Log().warn("shadow map framebuffer incomplete; drawing without shadows");
                glDeleteFramebuffers(1, &shadowFbo_);
                // A zero id is the signal for renderShadows to return early, which leaves the
                // scene without shadows.
                shadowFbo_ = 0;
            }
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }
    // Multisampled scene buffer.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int samples = std::min(quality.msaaSamples, static_cast<int>(maxSamples));
    // The window size matters only when samples are in use. Without multisampling a resize
    // rebuilds nothing, because the scene goes straight to the window's framebuffer.
    if (samples != msaaSamples_ || (samples > 0 && (fbWidth != msaaWidth_ || fbHeight != msaaHeight_))) {
        if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
        if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
        if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
        msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
        msaaSamples_ = samples;
        msaaWidth_ = fbWidth;
        msaaHeight_ = fbHeight;
        // One sample brings no smoothing, so 0 and 1 both leave msaaFbo_ at 0. Binding that id
        // then selects the window's framebuffer, and the same code in render serves both cases.
        if (samples > 1) {
            glGenRenderbuffers(1, &msaaColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, fbWidth, fbHeight);
            glGenRenderbuffers(1, &msaaDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, fbWidth,
                                             fbHeight);
            glGenFramebuffers(1, &msaaFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      msaaDepth_);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                engine::Log().warn("multisampled framebuffer incomplete; drawing without multisampling");
                glDeleteFramebuffers(1, &msaaFbo_);
                msaaFbo_ = 0;
            }
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }
}

struct GlRenderer::ShadowSetup {
    glm::mat4 view, proj;
    float radius = 0, depth = 0;
};

// Fits one light-space box around each slice of the view, collects the casters that reach into it
// and draws their depth into that cascade's tile. The matrices and offsets left in shadowMats_ and
// shadowNormalOffsets_ are what renderCamera hands to the mesh shader. shadowsThisFrame_ stays
// false on an early return, and the shader is then given zero cascades.
void GlRenderer::renderShadows(const engine::RenderFrame& frame, const engine::CameraView& camera,
                               float aspect) {
    shadowsThisFrame_ = false;
    if (!shadowFbo_ || !frame.light.shadows || frame.light.intensity <= 0) return;
    const float nearClip = std::max(camera.nearClip, 1e-4f);
    const float distance = std::min(quality_.shadowDistance, FarClip(camera, quality_));
    if (distance <= nearClip) return;
    shadowDistance_ = distance;
    // Cascade ends: near ones small so the machine at the camera gets crisp shadows.
    static constexpr float kSplits[4][3] = {{1, 1, 1}, {1, 1, 1}, {0.15f, 1, 1}, {0.07f, 0.3f, 1}};
    const glm::vec3 toLight = ToLight(frame.light);
    const engine::Quaternion& q = camera.rotationWorld;
    const glm::mat3 rot = glm::mat3_cast(glm::normalize(glm::quat(q.w, q.x, q.y, q.z)));
    const glm::vec3 pos = ToGlm(camera.positionWorld), right = rot[0], up = rot[1], fwd = rot[2];
    // Half the view's height at distance 1; times the aspect it gives half the width. The slice
    // corners are built from these.
    const float tanY = std::tan(glm::radians(std::clamp(camera.fieldOfViewDeg, 1.0f, 179.0f)) * 0.5f);
    const float tanX = tanY * aspect;
    constexpr float kBehind = 120;  // casters up to this far towards the sun (cranes, houses)

    // The cascades and their casters first: when neither the cascades (the camera, the sun) nor any
    // caster moved or changed since the map was drawn, the map is kept as it is.
    struct Cascade {
        glm::mat4 lightViewProj;
        // A range in the shared caster list. An item that reaches into several cascades is listed
        // once for each of them.
        size_t firstCaster = 0, casterCount = 0;
    };
    std::array<Cascade, shaders::kMaxCascades> cascades{};
    // A member, so its memory is reused from frame to frame. The pointers lead into frame.items
    // and are valid only during this call.
    std::vector<const engine::DrawItem*>& casters = shadowCasters_;
    casters.clear();
    uint64_t signature = 1469598103934665603ull;  // FNV-1a over the bytes that decide the map
    // Order matters in this hash, so the same casters listed in another order count as a change
    // and lead to a redraw, which is harmless.
    const auto mix = [&signature](const void* data, size_t bytes) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) signature = (signature ^ b[i]) * 1099511628211ull;
    };
    // A rebuilt atlas is empty; its id takes part so that a map drawn into another texture is less
    // likely to be taken for this one.
    mix(&shadowTexture_, sizeof shadowTexture_);
    float start = nearClip;
    for (int c = 0; c < shadowCascades_; ++c) {
        const float end = distance * kSplits[shadowCascades_][c];
        glm::vec3 corners[8];
        int k = 0;
        // The eight corners of the slice, four at its near end and four at its far end. At
        // distance d the view reaches d * tanX sideways and d * tanY up and down.
        for (float d : {start, end})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    corners[k++] = pos + fwd * d + right * (sx * d * tanX) + up * (sy * d * tanY);
        glm::vec3 centre(0);
        for (const glm::vec3& p : corners) centre += p * 0.125f;
        // A sphere around the slice has the same size whichever way the camera turns, unlike a
        // tight box. Rounding up to quarter units absorbs float noise: 7.1 becomes 7.25.
        float radius = 0;
        for (const glm::vec3& p : corners) radius = std::max(radius, glm::length(p - centre));
        radius = std::ceil(radius * 4.0f) / 4.0f;  // steady size while turning keeps edges still
        // lookAt needs an up vector that is not parallel to the view direction. With the sun
        // almost overhead, world up would be, so Z takes over.
        const glm::vec3 upHint = std::abs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // The eye sits kBehind beyond the sphere towards the sun, and the far plane touches the
        // sphere's other side. For a radius of 10 the centre is 130 away and the box ends at 140.
        const glm::mat4 view = glm::lookAt(centre + toLight * (radius + kBehind), centre, upHint);
        glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2 * radius + kBehind);
        // Snap to whole texels so standing shadows do not shimmer as the camera moves.
        const glm::vec4 origin = proj * view * glm::vec4(0, 0, 0, 1);
        // Clip space is 2 wide and covers shadowSize_ texels, so this is the number of texels per
        // clip unit. If the world origin falls at 307.25 texels, the projection is shifted by
        // -0.25 texel to put it on 307.
        const float half = shadowSize_ * 0.5f;
        const glm::vec2 snapped = glm::round(glm::vec2(origin) * half) / half;
        proj = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0)) * proj;
        const glm::mat4 lightViewProj = proj * view;
        // Maps clip coordinates from -1..1 to texture coordinates and depth in 0..1. The result
        // refers to a single tile; the tile's column in the atlas is not included.
        const glm::mat4 bias =
            glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
        const glm::mat4 lookup = bias * lightViewProj;
        std::memcpy(&shadowMats_[static_cast<size_t>(c) * 16], glm::value_ptr(lookup), 16 * sizeof(float));
        // Width of 2.5 shadow texels in world units, as coarser cascades need a larger offset
        // against self-shadowing. A radius of 16 at 2048 texels gives 32 / 2048 * 2.5, about
        // 0.039.
        shadowNormalOffsets_[static_cast<size_t>(c)] = 2 * radius / shadowSize_ * 2.5f;
        mix(glm::value_ptr(lightViewProj), 16 * sizeof(float));

        Cascade& cascade = cascades[static_cast<size_t>(c)];
        cascade.lightViewProj = lightViewProj;
        cascade.firstCaster = casters.size();
        const float depthRange = 2 * radius + kBehind;
        for (const engine::DrawItem& item : frame.items) {
            // Unlit items and those less than half opaque cast nothing. An item with alpha 0.6 is
            // drawn as transparent but still casts a full shadow.
            if (!item.castShadows || item.unlit || item.color.a < 0.5f) continue;
            const glm::vec4 lv = view * glm::vec4(ToGlm(item.boundsCentreWorld), 1);
            const float r = item.boundsRadius;
            // Keeps a caster whose bounding sphere touches the light's box. Light space looks
            // along -Z, so -lv.z is the distance from the eye, and it is compared with both ends
            // of the depth range.
            if (std::abs(lv.x) > radius + r || std::abs(lv.y) > radius + r || -lv.z < -r ||
                -lv.z > depthRange + r)
                continue;
            casters.push_back(&item);
            // What shapes the caster's shadow goes into the signature: its transform, its built-in
            // shape, and its custom mesh with version and vertex count. Colour and texture do not,
            // so changing them alone redraws nothing unless alpha crosses the limit above.
            mix(item.modelWorld.m, sizeof item.modelWorld.m);
            mix(&item.mesh, sizeof item.mesh);
            mix(&item.customMesh, sizeof item.customMesh);
            if (item.customMesh) {
                const uint64_t version = item.customMesh->version;
                const size_t vertices = item.customMesh->positions.size();
                mix(&version, sizeof version);
                mix(&vertices, sizeof vertices);
            }
        }
        cascade.casterCount = casters.size() - cascade.firstCaster;
        start = end;
    }
    // Set before the comparison, because a kept map is used for shading just like a newly drawn
    // one.
    shadowsThisFrame_ = true;
    if (shadowMapDrawn_ && signature == shadowSignature_) return;
    shadowSignature_ = signature;
    shadowMapDrawn_ = true;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    // A scissor rectangle or a closed depth mask left from an earlier pass would limit or block
    // the clear.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, shadowSize_ * shadowCascades_, shadowSize_);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of a triangle cast, so open sheets and mirrored models need no winding setup
    // here.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on slanted faces, so lit surfaces
    // do not shadow themselves through rounding.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depthProgram_);
    for (int c = 0; c < shadowCascades_; ++c) {
        const Cascade& cascade = cascades[static_cast<size_t>(c)];
        // Moves to the cascade's own column: cascade 1 at size 2048 starts at x = 2048. Clipping
        // to the light's box keeps triangles out of the neighbouring tiles.
        glViewport(c * shadowSize_, 0, shadowSize_, shadowSize_);
        for (size_t i = cascade.firstCaster; i < cascade.firstCaster + cascade.casterCount; ++i) {
            const engine::DrawItem& item = *casters[i];
            glm::mat4 model;
            std::memcpy(glm::value_ptr(model), item.modelWorld.m, 16 * sizeof(float));
            const glm::mat4 mvp = cascade.lightViewProj * model;
            glUniformMatrix4fv(depthMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
            const GpuMesh& mesh = meshFor(item);
            glBindVertexArray(mesh.vao);
            glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
}

// Draws one mesh with the mesh program, which must be current and have its camera and light
// uniforms set. Callers pass mode 0 for lit items, 1 for unlit items and sprites, and 2 for
// outline hulls, which ignore the item's textures. Sets the front face itself but leaves culling,
// blending and depth to the caller.
void GlRenderer::drawMesh(const GpuMesh& mesh, const engine::DrawItem& item, const engine::Color& color,
                          int mode, float outline) {
    glm::mat4 m;
    std::memcpy(glm::value_ptr(m), item.modelWorld.m, 16 * sizeof(float));
    // The inverse transpose keeps normals perpendicular under uneven scaling, where the model
    // matrix itself would tilt them.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(m)));
    // A mirroring transform turns the winding around.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    glUniformMatrix4fv(mesh_.model, 1, GL_FALSE, item.modelWorld.m);
    glUniformMatrix3fv(mesh_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform4f(mesh_.uvST, item.texScale.x, item.texScale.y, item.texOffset.x, item.texOffset.y);
    glUniform1f(mesh_.outline, outline);
    glUniform4f(mesh_.color, color.r, color.g, color.b, color.a);
    glUniform1i(mesh_.mode, mode);
    glUniform1i(mesh_.receiveShadows, item.receiveShadows ? 1 : 0);
    // Paint shines; textured ground, piles and walls stay matte.
    glUniform1f(mesh_.specular, item.texture ? 0.0f : 0.25f);
    // The detail texture goes to unit 1 and the main one to unit 0. Each unit is selected before
    // get runs, since an upload binds to the active unit. Unit 0 is left active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D,
                  item.detailTexture && mode != 2 ? textures_.get(item.detailTexture) : textures_.white());
    glUniform1f(mesh_.detailScale, item.detailTexture && mode != 2 ? item.detailScale : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mode == 2 ? textures_.white() : textures_.get(item.texture));
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

// Draws one frame to the window's framebuffer and leaves depth test, culling, blending and scissor
// off. Without a successful init or with an empty window, such as a minimised one, it returns
// before touching GL or ageing the caches.
void GlRenderer::render(const engine::RenderFrame& frame, int fbWidth, int fbHeight) {
    if (!ready_ || fbWidth <= 0 || fbHeight <= 0) return;
    drawCalls_ = 0;
    quality_ = frame.quality;
    // A forced level replaces the frame's settings completely and comes before the software cap.
    // The cap only lowers: a frame already at or below it keeps its own settings.
    if (qualityOverride_ >= 0) {
        quality_ = engine::RenderQuality::ForLevel(qualityOverride_);
    } else if (softwareGl_ && quality_.level > kSoftwareQualityCap) {
        quality_ = engine::RenderQuality::ForLevel(kSoftwareQualityCap);
    }
    ensureTargets(quality_, fbWidth, fbHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    // The scissor also limits clears, so it is off while the whole target is cleared. Parts
    // covered by no camera stay black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth, fbHeight);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<const engine::CameraView*> cameras;
    for (const engine::CameraView& c : frame.cameras) cameras.push_back(&c);
    // Lower depth is drawn first, and cameras of equal depth keep their order in the frame.
    std::stable_sort(
        cameras.begin(), cameras.end(),
        [](const engine::CameraView* a, const engine::CameraView* b) { return a->depth < b->depth; });
    // Shadows follow the camera that covers most of the window.
    const engine::CameraView* shadowCamera = nullptr;
    float bestArea = 0;
    for (const engine::CameraView* c : cameras) {
        const float area = c->viewportNormalized.width * c->viewportNormalized.height;
        // The small margin lets the earlier camera win when areas are equal up to rounding. A
        // camera with an empty viewport does not qualify.
        if (area > bestArea + 1e-4f) {
            bestArea = area;
            shadowCamera = c;
        }
    }
    shadowsThisFrame_ = false;
    if (shadowCamera) {
        // Uses the viewport's pixel shape: full width and half height of a 1920x1080 window give
        // 1920 / 540, about 3.56. The cascades would not match the visible area with the plain
        // window ratio.
        const float aspect =
            (shadowCamera->viewportNormalized.width * static_cast<float>(fbWidth)) /
            std::max(1.0f, shadowCamera->viewportNormalized.height * static_cast<float>(fbHeight));
        renderShadows(frame, *shadowCamera, aspect);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    for (const engine::CameraView* camera : cameras) renderCamera(frame, *camera, fbWidth, fbHeight);

    if (msaaFbo_) {
        // renderCamera leaves its scissor rectangle enabled, and it would cut the blit down to the
        // last camera's viewport.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Averages the samples into the window's framebuffer. GL requires source and target of a
        // multisample resolve to have the same size, hence the identical rectangles.
        glBlitFramebuffer(0, 0, fbWidth, fbHeight, 0, 0, fbWidth, fbHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, fbWidth, fbHeight);
    // Reports only the first error in the renderer's life, so a fault that repeats in each frame
    // does not flood the log.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !reportedError_) {
        engine::Log().error("OpenGL error 0x{:x} while drawing the scene", static_cast<unsigned>(error));
        reportedError_ = true;
    }

    ++frame_;
    // Shadow casters call meshFor only when the map is redrawn, so an off-screen caster may be
    // evicted while its shadow stays in the kept map. It is uploaded again when next drawn.
    for (auto it = custom_.begin(); it != custom_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            release(it->second);
            it = custom_.erase(it);
        } else {
            ++it;
        }
    }
    textures_.endFrame();
}

// Fills the viewport with one triangle, for which the shader gets the inverse view-projection to
// recover view directions. Leaves the sky program bound and culling off, so a caller in the middle
// of the mesh pass has to restore both.
void GlRenderer::drawSky(const engine::RenderFrame& frame, const engine::CameraView& camera,
                         const CameraSetup& setup, bool behindDepth) {
    glUseProgram(sky_.id);
    const glm::mat4 inv = glm::inverse(setup.proj * setup.view);
    glUniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_.cameraPos, 1, glm::value_ptr(setup.position));
    glUniform3f(sky_.zenith, camera.skyZenith.r, camera.skyZenith.g, camera.skyZenith.b);
    glUniform3f(sky_.horizon, camera.skyHorizon.r, camera.skyHorizon.g, camera.skyHorizon.b);
    glUniform3f(sky_.ground, camera.skyGround.r, camera.skyGround.g, camera.skyGround.b);
    const glm::vec3 sun = ToLight(frame.light);
    glUniform3fv(sky_.sunDir, 1, glm::value_ptr(sun));
    // The intensity is capped at 2 for the sky only; the light on meshes in renderCamera has no
    // upper limit.
    const glm::vec3 sunColor = Linear(frame.light.color) * std::clamp(frame.light.intensity, 0.0f, 2.0f);
    glUniform3fv(sky_.sunColor, 1, glm::value_ptr(sunColor));
    glUniform1f(sky_.sunSize, camera.sunSize);
    if (behindDepth) {
        // At the far plane: only where no mesh wrote a nearer depth.
        glEnable(GL_DEPTH_TEST);
        // The cleared depth equals the far plane's, so GL_LESS would reject the sky everywhere.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
}

// Draws one camera's view into its part of the target. Depth-writing opaque meshes come first,
// then the blended passes that test depth without writing it. A viewport that rounds to no pixels
// is skipped.
void GlRenderer::renderCamera(const engine::RenderFrame& frame, const engine::CameraView& camera, int fbWidth,
                              int fbHeight) {
    const engine::Rect& vr = camera.viewportNormalized;
    const float x0 = std::clamp(vr.x, 0.0f, 1.0f), y0 = std::clamp(vr.y, 0.0f, 1.0f);
    const float x1 = std::clamp(vr.x + vr.width, 0.0f, 1.0f), y1 = std::clamp(vr.y + vr.height, 0.0f, 1.0f);
    const int px = static_cast<int>(std::lround(x0 * fbWidth)),
              py = static_cast<int>(std::lround(y0 * fbHeight));
    // Both edges are rounded and then subtracted, so adjoining viewports meet without gap or
    // overlap. In a window 1001 wide, two halves cover 0 to 501 and 501 to 1001.
    const int pw = static_cast<int>(std::lround(x1 * fbWidth)) - px;
    const int ph = static_cast<int>(std::lround(y1 * fbHeight)) - py;
    if (pw <= 0 || ph <= 0) return;

    glViewport(px, py, pw, ph);
    glScissor(px, py, pw, ph);
    glEnable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    // A sky covers the whole viewport, so clearing the colour first would be wasted.
    if (camera.clearColor && !camera.sky) {
        glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);

    CameraSetup setup;
    const engine::Quaternion& q = camera.rotationWorld;
    const glm::mat4 rotation = glm::mat4_cast(glm::normalize(glm::quat(q.w, q.x, q.y, q.z)));
    setup.position = ToGlm(camera.positionWorld);
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), setup.position) * rotation;
    // The inverse takes world to camera space, where forward is +Z; the scale then flips Z,
    // because glm::perspective expects the view along -Z.
    setup.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
    const float nearClip = std::max(camera.nearClip, 1e-4f);
    const float farClip = FarClip(camera, quality_);
    setup.proj = glm::perspective(glm::radians(std::clamp(camera.fieldOfViewDeg, 1.0f, 179.0f)),
                                  static_cast<float>(pw) / static_cast<float>(ph), nearClip, farClip);
    setup.right = glm::vec3(rotation[0]);
    setup.up = glm::vec3(rotation[1]);
    setup.forward = glm::vec3(rotation[2]);
    // Fog starts at 40 percent of the far distance and is complete at the far clip, which hides
    // where geometry is cut off. For a far clip of 200 it runs from 80 to 200.
    setup.fog = glm::vec3(0.4f * farClip, farClip, camera.fog ? 1.0f : 0.0f);
    // Fog melts into the sky at the horizon.
    setup.fogColorLinear = Linear(camera.sky ? camera.skyHorizon : camera.fogColor);
    FrustumPlanes(setup.proj * setup.view, setup.planes);

    // With its depth cleared, the camera's sky goes after the opaque meshes at the far plane, so
    // it is shaded only where nothing covers it (on a software rasterizer the sky pass was a whole
    // screen of shading under the ground); otherwise first, under everything.
    const bool skyFirst = camera.sky && camera.clearColor && !camera.clearDepth;
    const bool skyAfterOpaque = camera.sky && camera.clearColor && camera.clearDepth;
    if (skyFirst) drawSky(frame, camera, setup, false);

    const engine::LightData& light = frame.light;
    const glm::vec3 toLight = ToLight(light);
    const glm::vec3 lightColor = Linear(light.color) * std::max(light.intensity, 0.0f);

    glUseProgram(mesh_.id);
    glUniformMatrix4fv(mesh_.view, 1, GL_FALSE, glm::value_ptr(setup.view));
    glUniformMatrix4fv(mesh_.proj, 1, GL_FALSE, glm::value_ptr(setup.proj));
    glUniform3fv(mesh_.lightDir, 1, glm::value_ptr(toLight));
    glUniform3fv(mesh_.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(mesh_.ambientSky, 1, glm::value_ptr(Linear(light.ambient)));
    glUniform3fv(mesh_.ambientGround, 1, glm::value_ptr(Linear(light.ambientGround)));
    glUniform3fv(mesh_.cameraPos, 1, glm::value_ptr(setup.position));
    glUniform3fv(mesh_.fog, 1, glm::value_ptr(setup.fog));
    glUniform3fv(mesh_.fogColor, 1, glm::value_ptr(setup.fogColorLinear));
    glUniform1i(mesh_.tex, 0);
    glUniform1i(mesh_.detail, 1);
    glUniform1i(mesh_.shadow, 2);
    // Zero cascades switch the lookup off, so matrices left from an earlier frame do no harm.
    glUniform1i(mesh_.cascades, shadowsThisFrame_ ? shadowCascades_ : 0);
    glUniformMatrix4fv(mesh_.shadowMat, shaders::kMaxCascades, GL_FALSE, shadowMats_.data());
    glUniform1fv(mesh_.shadowNormalOffset, shaders::kMaxCascades, shadowNormalOffsets_.data());
    glUniform1f(mesh_.shadowTexel, shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
    glUniform1i(mesh_.pcf, std::clamp(quality_.pcfRadius, 0, 3));
    glUniform1f(mesh_.shadowFade, shadowDistance_);
    glUniform1f(mesh_.shadowStrength, std::clamp(light.shadowStrength, 0.0f, 1.0f));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);

    // Depth along the view direction, not the straight-line distance; it is negative behind the
    // camera.
    const auto distance = [&](const engine::Vector3& p) {
        return glm::dot(ToGlm(p) - setup.position, setup.forward);
    };

    // Opaque meshes and their glow outlines.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Alpha below 0.999 makes an item transparent; the margin keeps colours that are 1 up to
    // rounding in the opaque pass.
    std::vector<const engine::DrawItem*> transparent, opaque;
    opaque.reserve(frame.items.size());
    for (const engine::DrawItem& item : frame.items) {
        if (!(item.layerBit & camera.cullingMask) || !setup.visible(item)) continue;
        (item.color.a < 0.999f ? transparent : opaque).push_back(&item);
    }
    // Near to far, so the depth test rejects hidden pixels before they are shaded. Big items (the
    // ground) by their nearest point, or they would come last and be shaded under everything.
    const auto nearest = [&](const engine::DrawItem* i) {
        // A ground with its centre 60 away and radius 100 gets -40 and is drawn before a box at 10
        // with radius 1, which gets 9.
        return distance(i->boundsCentreWorld) - i->boundsRadius;
    };
    std::sort(opaque.begin(), opaque.end(),
              [&](const engine::DrawItem* a, const engine::DrawItem* b) { return nearest(a) < nearest(b); });
    for (const engine::DrawItem* itemPtr : opaque) {
        const engine::DrawItem& item = *itemPtr;
        const GpuMesh& mesh = meshFor(item);
        glCullFace(GL_BACK);
        drawMesh(mesh, item, item.color, item.unlit ? 1 : 0, 0);
        if (item.outlineWidth > 0) {
            // The outline is the same mesh pushed outwards with its front faces culled. Only the
            // far side of the hull remains, and it shows as a rim around the item instead of
            // covering it.
            glCullFace(GL_FRONT);
            drawMesh(mesh, item, item.outlineColor, 2, item.outlineWidth);
        }
    }
    glCullFace(GL_BACK);
    if (skyAfterOpaque) {
        drawSky(frame, camera, setup, true);
        // drawSky switched the program and turned culling off; the transparent meshes below need
        // both back.
        glUseProgram(mesh_.id);
        glEnable(GL_CULL_FACE);
    }

    // Transparent meshes, far to near, without writing depth.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](const engine::DrawItem* a, const engine::DrawItem* b) {
                         return distance(a->boundsCentreWorld) > distance(b->boundsCentreWorld);
                     });
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's opacity is kept: source alpha 0.5 over 1 gives 0.5
    // + 1 * 0.5 = 1. With the colour factors it would fall to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const engine::DrawItem* item : transparent) {
        drawMesh(meshFor(*item), *item, item->color, item->unlit ? 1 : 0, 0);
    }

    if (!frame.lines.empty()) drawLines(frame, camera, setup);

    // Sprites: both sides visible, by sorting order, then far to near.
    glUseProgram(mesh_.id);
    glUniform1i(mesh_.cascades, 0);
    std::vector<const engine::SpriteItem*> sprites;
    for (const engine::SpriteItem& s : frame.sprites) {
        if (s.layerBit & camera.cullingMask) sprites.push_back(&s);
    }
    const auto spriteDistance = [&](const engine::Matrix4x4& m) {
        // Elements 12 to 14 of the column-major matrix are the translation, that is the sprite's
        // position.
        return glm::dot(glm::vec3(m.m[12], m.m[13], m.m[14]) - setup.position, setup.forward);
    };
    std::stable_sort(sprites.begin(), sprites.end(),
                     [&](const engine::SpriteItem* a, const engine::SpriteItem* b) {
                         if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
                         return spriteDistance(a->modelWorld) > spriteDistance(b->modelWorld);
                     });
    glDisable(GL_CULL_FACE);
    const GpuMesh& quad = primitives_[static_cast<size_t>(engine::PrimitiveType::Quad)];
    for (const engine::SpriteItem* s : sprites) {
        engine::DrawItem item;
        item.modelWorld = s->modelWorld;
        item.texture = s->texture;
        // The sprite's rectangle within its texture becomes the offset and scale of the quad's
        // texture coordinates, so one quad serves all parts of an atlas.
        item.texOffset = {s->uvRect.x, s->uvRect.y};
        item.texScale = {s->uvRect.width, s->uvRect.height};
        drawMesh(quad, item, s->color, 1, 0);
    }

    if (!frame.particles.empty()) drawParticles(frame, setup);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
}

// Splits the lines into camera-facing ribbons, where width is in world units, and thin GL lines
// for widths of 0 or less. The vertices are built anew for each camera, as the ribbons depend on
// its position. Expects the blend function to be set and leaves depth writes off.
void GlRenderer::drawLines(const engine::RenderFrame& frame, const engine::CameraView& camera,
                           const CameraSetup& setup) {
    std::vector<float> ribbons, thin;
    const auto put = [](std::vector<float>& out, const glm::vec3& p, const engine::Color& c) {
        out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
    };
    for (const engine::LineItem& line : frame.lines) {
        if (!(line.layerBit & camera.cullingMask) || line.count < 2) continue;
        // Skips a line whose points would run past the shared array. The sum is made in size_t, so
        // large 32-bit values cannot wrap around and pass.
        if (static_cast<size_t>(line.first) + line.count > frame.linePoints.size()) continue;
        // Four points give three segments, or four when looped; the modulo below then joins point
        // 3 to point 0.
        const uint32_t segments = line.loop ? line.count : line.count - 1;
        for (uint32_t i = 0; i < segments; ++i) {
            const glm::vec3 a = ToGlm(frame.linePoints[line.first + i]);
            const glm::vec3 b = ToGlm(frame.linePoints[line.first + (i + 1) % line.count]);
            if (line.width <= 0) {
                put(thin, a, line.color);
                put(thin, b, line.color);
                continue;
            }
            // Facing the camera: the side vector is across both the segment and the view ray.
            glm::vec3 side = glm::cross(b - a, setup.position - a);
            // The cross product vanishes when both ends coincide or the segment points straight at
            // the camera. There is no side direction then, and normalising would give NaN.
            if (glm::length(side) < 1e-6f) continue;
            side = glm::normalize(side) * (line.width * 0.5f);
            // Two triangles per segment, half the width to either side of the line. Culling is off
            // below, so their winding does not matter.
            for (const glm::vec3& p : {a - side, a + side, b + side, a - side, b + side, b - side})
                put(ribbons, p, line.color);
        }
    }
    glUseProgram(line_.id);
    glUniformMatrix4fv(line_.view, 1, GL_FALSE, glm::value_ptr(setup.view));
    glUniformMatrix4fv(line_.proj, 1, GL_FALSE, glm::value_ptr(setup.proj));
    glUniform3fv(line_.fog, 1, glm::value_ptr(setup.fog));
    glUniform3fv(line_.fogColor, 1, glm::value_ptr(setup.fogColorLinear));
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // One draw call per kind at most. The second upload replaces the buffer's contents, which GL
    // allows while the first draw is still pending.
    for (auto [data, mode] : {std::pair{&ribbons, GL_TRIANGLES}, std::pair{&thin, GL_LINES}}) {
        if (data->empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->size() * sizeof(float)), data->data(),
                     GL_STREAM_DRAW);
        glDrawArrays(mode, 0, static_cast<GLsizei>(data->size() / 7));
        ++drawCalls_;
    }
    glEnable(GL_CULL_FACE);
}

// Builds a camera-facing square for each particle and draws them all in one call, far to near.
// Unlike items, lines and sprites, particles are not checked against the camera's culling mask.
void GlRenderer::drawParticles(const engine::RenderFrame& frame, const CameraSetup& setup) {
    std::vector<const engine::ParticleItem*> order;
    order.reserve(frame.particles.size());
    for (const engine::ParticleItem& p : frame.particles) order.push_back(&p);
    const auto depth = [&](const engine::ParticleItem* p) {
        return glm::dot(ToGlm(p->positionWorld) - setup.position, setup.forward);
    };
    std::sort(order.begin(), order.end(), [&](const engine::ParticleItem* a, const engine::ParticleItem* b) {
        return depth(a) > depth(b);
    });

    std::vector<float> vertices;
    // Six vertices of 9 floats, so 54 floats per particle.
    vertices.reserve(order.size() * 6 * 9);
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const engine::ParticleItem* p : order) {
        const glm::vec3 c = ToGlm(p->positionWorld);
        // size is the full edge length; the corners lie half of it from the centre.
        const float h = 0.5f * p->size;
        for (const auto& k : kCorners) {
            const glm::vec3 v = c + setup.right * (k[0] * h) + setup.up * (k[1] * h);
            // Corner values -1 and 1 become texture coordinates 0 and 1.
            vertices.insert(vertices.end(), {v.x, v.y, v.z, 0.5f + 0.5f * k[0], 0.5f + 0.5f * k[1],
                                             p->color.r, p->color.g, p->color.b, p->color.a});
        }
    }
    glUseProgram(particle_.id);
    glUniformMatrix4fv(particle_.view, 1, GL_FALSE, glm::value_ptr(setup.view));
    glUniformMatrix4fv(particle_.proj, 1, GL_FALSE, glm::value_ptr(setup.proj));
    glUniform3fv(particle_.fog, 1, glm::value_ptr(setup.fog));
    glUniform3fv(particle_.fogColor, 1, glm::value_ptr(setup.fogColorLinear));
    glUniform1i(particle_.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, particleTexture_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Particles are hidden by nearer opaque meshes but do not hide one another; a written depth
    // would cut square holes around the soft dots.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(order.size() * 6));
    ++drawCalls_;
    glUseProgram(mesh_.id);
}

}  // namespace app
