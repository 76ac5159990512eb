#include "app/window/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace app {
namespace {

// A texture is freed after this many frames without use.
constexpr uint64_t kEvictAfterFrames = 600;

glm::vec3 ToGlm(const engine::Vector3& v) {
    return {v.x, v.y, v.z};
}

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aSmoothNormal;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
uniform float uOutline;
out vec3 vNormal;
out vec2 vUv;
out float vDepth;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vNormal = normalize(uNormalMat * aNormal);
    if (uOutline > 0.0) world.xyz += normalize(uNormalMat * aSmoothNormal) * uOutline;
    vec4 view = uView * world;
    vDepth = -view.z;
    vUv = aUv * uUvST.xy + uUvST.zw;
    gl_Position = uProj * view;
}
)";

// uMode: 0 lit, 1 unlit, 2 flat colour (outlines). uFog: start, end, enabled.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in float vDepth;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uMode;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = uColor;
    if (uMode != 2) c *= texture(uTex, vUv);
    if (uMode == 0) {
        float diffuse = max(dot(normalize(vNormal), uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * diffuse;
    }
    if (uFog.z > 0.5) {
        float f = clamp((uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 view = uView * vec4(aPos, 1.0);
    vDepth = -view.z;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * view;
}
)";

const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTex;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTex, vUv);
    if (uFog.z > 0.5) {
        float f = clamp((uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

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

GLuint Link(const char* vertex, const char* fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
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
    std::map<std::tuple<int, int, int>, glm::vec3> sums;
    const auto key = [](const engine::Vector3& p) {
        return std::make_tuple(static_cast<int>(std::lround(p.x * 1e4f)),
                               static_cast<int>(std::lround(p.y * 1e4f)),
                               static_cast<int>(std::lround(p.z * 1e4f)));
    };
    const bool hasNormals = mesh.normals.size() == mesh.positions.size();
    for (size_t i = 0; i < mesh.positions.size() && hasNormals; ++i) {
        sums[key(mesh.positions[i])] += ToGlm(mesh.normals[i]);
    }
    std::vector<glm::vec3> out(mesh.positions.size(), glm::vec3(0, 1, 0));
    for (size_t i = 0; i < mesh.positions.size() && hasNormals; ++i) {
        const glm::vec3 s = sums[key(mesh.positions[i])];
        out[i] = glm::length(s) > 1e-5f ? glm::normalize(s) : ToGlm(mesh.normals[i]);
    }
    return out;
}

void SetTextureParameters(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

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

void GlTextureCache::init() {
    if (white_) return;
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white, false);
}

void GlTextureCache::shutdown() {
    for (auto& [texture, entry] : entries_) glDeleteTextures(1, &entry.id);
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

unsigned int GlTextureCache::get(const engine::TextureData* texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0) return white_;
    const size_t needed = static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4;
    if (texture->rgba.size() < needed) {
        if (reportedBad_.insert(texture->name).second) {
            engine::Log().warn("texture '{}' has {} bytes for {}x{}; drawing it white", texture->name,
                               texture->rgba.size(), texture->width, texture->height);
        }
        return white_;
    }
    Entry& entry = entries_[texture];
    entry.lastUsed = frame_;
    if (entry.id && entry.version == texture->version && entry.width == texture->width &&
        entry.height == texture->height) {
        return entry.id;
    }
    // The engine's images run top to bottom; GL's first row is t = 0, the bottom.
    const size_t row = static_cast<size_t>(texture->width) * 4;
    std::vector<uint8_t> flipped(needed);
    for (int y = 0; y < texture->height; ++y) {
        std::memcpy(flipped.data() + row * static_cast<size_t>(y),
                    texture->rgba.data() + row * static_cast<size_t>(texture->height - 1 - y), row);
    }
    if (entry.id) glDeleteTextures(1, &entry.id);
    entry.id = MakeTexture(texture->width, texture->height, flipped.data(), true);
    entry.version = texture->version;
    entry.width = texture->width;
    entry.height = texture->height;
    return entry.id;
}

void GlTextureCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------------------------------------------

struct GlRenderer::CameraSetup {
    glm::mat4 view, proj;
    glm::vec3 position, right, up, forward;
    glm::vec3 fog;  // start, end, enabled
    glm::vec3 fogColor;
};

GlRenderer::~GlRenderer() {
    shutdown();
}

bool GlRenderer::init() {
    if (ready_) return true;
    mesh_.id = Link(kMeshVertex, kMeshFragment);
    particle_.id = Link(kParticleVertex, kParticleFragment);
    if (!mesh_.id || !particle_.id) return false;
    const auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    mesh_.model = u(mesh_.id, "uModel");
    mesh_.view = u(mesh_.id, "uView");
    mesh_.proj = u(mesh_.id, "uProj");
    mesh_.normalMat = u(mesh_.id, "uNormalMat");
    mesh_.uvST = u(mesh_.id, "uUvST");
    mesh_.outline = u(mesh_.id, "uOutline");
    mesh_.tex = u(mesh_.id, "uTex");
    mesh_.color = u(mesh_.id, "uColor");
    mesh_.mode = u(mesh_.id, "uMode");
    mesh_.lightDir = u(mesh_.id, "uLightDir");
    mesh_.lightColor = u(mesh_.id, "uLightColor");
    mesh_.ambient = u(mesh_.id, "uAmbient");
    mesh_.fog = u(mesh_.id, "uFog");
    mesh_.fogColor = u(mesh_.id, "uFogColor");
    particle_.view = u(particle_.id, "uView");
    particle_.proj = u(particle_.id, "uProj");
    particle_.tex = u(particle_.id, "uTex");
    particle_.fog = u(particle_.id, "uFog");
    particle_.fogColor = u(particle_.id, "uFogColor");

    for (size_t i = 0; i < primitives_.size(); ++i) {
        primitives_[i] = upload(engine::GetPrimitiveMesh(static_cast<engine::PrimitiveType>(i)));
    }

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    constexpr GLsizei kStride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // A soft round dot for particles.
    constexpr int kDot = 32;
    std::vector<uint8_t> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y) {
        for (int x = 0; x < kDot; ++x) {
            const float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &dot[(y * kDot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(255 * std::min(1.0f, a * 1.6f)));
        }
    }
    particleTexture_ = MakeTexture(kDot, kDot, dot.data(), true);
    textures_.init();
    ready_ = true;
    return true;
}

void GlRenderer::shutdown() {
    if (!ready_) return;
    for (GpuMesh& m : primitives_) release(m);
    for (auto& [mesh, gpu] : custom_) release(gpu);
    custom_.clear();
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteTextures(1, &particleTexture_);
    glDeleteProgram(mesh_.id);
    glDeleteProgram(particle_.id);
    textures_.shutdown();
    ready_ = false;
}

GlRenderer::GpuMesh GlRenderer::upload(const engine::MeshData& mesh) {
    GpuMesh gpu;
    const size_t n = mesh.positions.size();
    const std::vector<glm::vec3> smooth = SmoothNormals(mesh);
    std::vector<float> vertices;
    vertices.reserve(n * 11);
    for (size_t i = 0; i < n; ++i) {
        const engine::Vector3& p = mesh.positions[i];
        const engine::Vector3 nrm = i < mesh.normals.size() ? mesh.normals[i] : engine::Vector3{0, 1, 0};
        const engine::Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : engine::Vector2{0, 0};
        vertices.insert(vertices.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, smooth[i].x,
                                         smooth[i].y, smooth[i].z});
    }
    // Indices out of range would read past the vertex buffer; drop those triangles.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei kStride = 11 * sizeof(float);
    const GLint sizes[4] = {3, 3, 2, 3};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(indices.size());
    gpu.vertexCount = n;
    gpu.version = mesh.version;
    return gpu;
}

void GlRenderer::release(GpuMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
    mesh = GpuMesh{};
}

const GlRenderer::GpuMesh& GlRenderer::meshFor(const engine::DrawItem& item) {
    if (!item.customMesh) return primitives_[static_cast<size_t>(item.mesh)];
    GpuMesh& gpu = custom_[item.customMesh];
    if (!gpu.vao || gpu.version != item.customMesh->version ||
        gpu.vertexCount != item.customMesh->positions.size()) {
        release(gpu);
        gpu = upload(*item.customMesh);
    }
    gpu.lastUsed = frame_;
    return gpu;
}

void GlRenderer::drawMesh(const GpuMesh& mesh, const float* model, const engine::Color& color,
                          unsigned int texture, const engine::Vector2& offset, const engine::Vector2& scale,
                          int mode, float outline) {
    glm::mat4 m;
    std::memcpy(glm::value_ptr(m), model, 16 * sizeof(float));
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(m)));
    // A mirroring transform turns the winding around.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    glUniformMatrix4fv(mesh_.model, 1, GL_FALSE, model);
    glUniformMatrix3fv(mesh_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform4f(mesh_.uvST, scale.x, scale.y, offset.x, offset.y);
    glUniform1f(mesh_.outline, outline);
    glUniform4f(mesh_.color, color.r, color.g, color.b, color.a);
    glUniform1i(mesh_.mode, mode);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::render(const engine::RenderFrame& frame, int fbWidth, int fbHeight) {
    if (!ready_ || fbWidth <= 0 || fbHeight <= 0) return;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth, fbHeight);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<const engine::CameraView*> cameras;
    for (const engine::CameraView& c : frame.cameras) cameras.push_back(&c);
    std::stable_sort(
        cameras.begin(), cameras.end(),
        [](const engine::CameraView* a, const engine::CameraView* b) { return a->depth < b->depth; });
    for (const engine::CameraView* camera : cameras) renderCamera(frame, *camera, fbWidth, fbHeight);

    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, fbWidth, fbHeight);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !reportedError_) {
        engine::Log().error("OpenGL error 0x{:x} while drawing the scene", static_cast<unsigned>(error));
        reportedError_ = true;
    }

    ++frame_;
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

void GlRenderer::renderCamera(const engine::RenderFrame& frame, const engine::CameraView& camera, int fbWidth,
                              int fbHeight) {
    const engine::Rect& vr = camera.viewportNormalized;
    const float x0 = std::clamp(vr.x, 0.0f, 1.0f), y0 = std::clamp(vr.y, 0.0f, 1.0f);
    const float x1 = std::clamp(vr.x + vr.width, 0.0f, 1.0f), y1 = std::clamp(vr.y + vr.height, 0.0f, 1.0f);
    const int px = static_cast<int>(std::lround(x0 * fbWidth)),
              py = static_cast<int>(std::lround(y0 * fbHeight));
    const int pw = static_cast<int>(std::lround(x1 * fbWidth)) - px;
    const int ph = static_cast<int>(std::lround(y1 * fbHeight)) - py;
    if (pw <= 0 || ph <= 0) return;

    glViewport(px, py, pw, ph);
    glScissor(px, py, pw, ph);
    glEnable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    if (camera.clearColor) {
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
    setup.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
    const float nearClip = std::max(camera.nearClip, 1e-4f);
    const float farClip = std::max(camera.farClip, nearClip * 1.001f);
    setup.proj = glm::perspective(glm::radians(std::clamp(camera.fieldOfViewDeg, 1.0f, 179.0f)),
                                  static_cast<float>(pw) / static_cast<float>(ph), nearClip, farClip);
    setup.right = glm::vec3(rotation[0]);
    setup.up = glm::vec3(rotation[1]);
    setup.forward = glm::vec3(rotation[2]);
    setup.fog = glm::vec3(0.4f * farClip, farClip, camera.fog ? 1.0f : 0.0f);
    setup.fogColor = glm::vec3(camera.fogColor.r, camera.fogColor.g, camera.fogColor.b);

    const engine::LightData& light = frame.light;
    glm::vec3 toLight = -ToGlm(light.directionWorld);
    toLight = glm::length(toLight) > 1e-6f ? glm::normalize(toLight) : glm::vec3(0, 1, 0);
    const glm::vec3 lightColor =
        glm::vec3(light.color.r, light.color.g, light.color.b) * std::max(light.intensity, 0.0f);

    glUseProgram(mesh_.id);
    glUniformMatrix4fv(mesh_.view, 1, GL_FALSE, glm::value_ptr(setup.view));
    glUniformMatrix4fv(mesh_.proj, 1, GL_FALSE, glm::value_ptr(setup.proj));
    glUniform3fv(mesh_.lightDir, 1, glm::value_ptr(toLight));
    glUniform3fv(mesh_.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3f(mesh_.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform3fv(mesh_.fog, 1, glm::value_ptr(setup.fog));
    glUniform3fv(mesh_.fogColor, 1, glm::value_ptr(setup.fogColor));
    glUniform1i(mesh_.tex, 0);
    glActiveTexture(GL_TEXTURE0);

    const auto distance = [&](const engine::Matrix4x4& m) {
        return glm::dot(glm::vec3(m.m[12], m.m[13], m.m[14]) - setup.position, setup.forward);
    };

    // Opaque meshes and their outlines.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    std::vector<const engine::DrawItem*> transparent;
    for (const engine::DrawItem& item : frame.items) {
        if (!(item.layerBit & camera.cullingMask)) continue;
        if (item.color.a < 0.999f) {
            transparent.push_back(&item);
            continue;
        }
        const GpuMesh& mesh = meshFor(item);
        glCullFace(GL_BACK);
        drawMesh(mesh, item.modelWorld.m, item.color, textures_.get(item.texture), item.texOffset,
                 item.texScale, item.unlit ? 1 : 0, 0);
        if (item.outlineWidth > 0) {
            glCullFace(GL_FRONT);
            drawMesh(mesh, item.modelWorld.m, item.outlineColor, textures_.white(), {0, 0}, {1, 1}, 2,
                     item.outlineWidth);
        }
    }
    glCullFace(GL_BACK);

    // Transparent meshes, far to near, without writing depth.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](const engine::DrawItem* a, const engine::DrawItem* b) {
                         return distance(a->modelWorld) > distance(b->modelWorld);
                     });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const engine::DrawItem* item : transparent) {
        drawMesh(meshFor(*item), item->modelWorld.m, item->color, textures_.get(item->texture),
                 item->texOffset, item->texScale, item->unlit ? 1 : 0, 0);
    }

    // Sprites: both sides visible, by sorting order, then far to near.
    std::vector<const engine::SpriteItem*> sprites;
    for (const engine::SpriteItem& s : frame.sprites) {
        if (s.layerBit & camera.cullingMask) sprites.push_back(&s);
    }
    std::stable_sort(sprites.begin(), sprites.end(),
                     [&](const engine::SpriteItem* a, const engine::SpriteItem* b) {
                         if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
                         return distance(a->modelWorld) > distance(b->modelWorld);
                     });
    glDisable(GL_CULL_FACE);
    const GpuMesh& quad = primitives_[static_cast<size_t>(engine::PrimitiveType::Quad)];
    for (const engine::SpriteItem* s : sprites) {
        drawMesh(quad, s->modelWorld.m, s->color, textures_.get(s->texture), {s->uvRect.x, s->uvRect.y},
                 {s->uvRect.width, s->uvRect.height}, 1, 0);
    }

    if (!frame.particles.empty()) drawParticles(frame, setup);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
}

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
    vertices.reserve(order.size() * 6 * 9);
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const engine::ParticleItem* p : order) {
        const glm::vec3 c = ToGlm(p->positionWorld);
        const float h = 0.5f * p->size;
        for (const auto& k : kCorners) {
            const glm::vec3 v = c + setup.right * (k[0] * h) + setup.up * (k[1] * h);
            vertices.insert(vertices.end(), {v.x, v.y, v.z, 0.5f + 0.5f * k[0], 0.5f + 0.5f * k[1],
                                             p->color.r, p->color.g, p->color.b, p->color.a});
        }
    }
    glUseProgram(particle_.id);
    glUniformMatrix4fv(particle_.view, 1, GL_FALSE, glm::value_ptr(setup.view));
    glUniformMatrix4fv(particle_.proj, 1, GL_FALSE, glm::value_ptr(setup.proj));
    glUniform3fv(particle_.fog, 1, glm::value_ptr(setup.fog));
    glUniform3fv(particle_.fogColor, 1, glm::value_ptr(setup.fogColor));
    glUniform1i(particle_.tex, 0);
    glBindTexture(GL_TEXTURE_2D, particleTexture_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(order.size() * 6));
    glUseProgram(mesh_.id);
}

}  // namespace app
