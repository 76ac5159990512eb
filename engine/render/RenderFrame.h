#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

/// Pixels in RGBA8, rows from the top of the image down. Bump `version` whenever the pixels change so
/// a renderer that caches uploads knows to refresh.
struct TextureData {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint64_t version = 0;
};

/// One mesh to draw. `customMesh`, when set, replaces the primitive. Texture coordinates are
/// uv * texScale + texOffset. An outline is an inverted hull pushed out by `outlineWidth` world units.
struct DrawItem {
    PrimitiveType mesh = PrimitiveType::Box;
    const MeshData* customMesh = nullptr;
    Matrix4x4 modelWorld = Matrix4x4::identity();
    Color color = Color::white();
    const TextureData* texture = nullptr;
    Vector2 texOffset{0, 0}, texScale{1, 1};
    bool unlit = false;
    float outlineWidth = 0;
    Color outlineColor;
    uint32_t layerBit = 1;
};

/// A unit quad centred on the origin in XY (facing -z), alpha blended after the meshes in ascending
/// `sortingOrder`; `modelWorld` carries the sprite's size.
struct SpriteItem {
    Matrix4x4 modelWorld = Matrix4x4::identity();
    Color color = Color::white();
    const TextureData* texture = nullptr;
    Rect uvRect{0, 0, 1, 1};  ///< the part of the texture shown, in texture coordinates (origin bottom-left)
    int sortingOrder = 0;
    uint32_t layerBit = 1;
};

/// A soft round camera-facing billboard `size` world units across.
struct ParticleItem {
    Vector3 positionWorld;
    float size = 0.2f;
    Color color = Color::white();
};

/// Cameras render in ascending `depth`. `viewportNormalized` is measured from the bottom-left of the
/// window. Fog is linear from 40% of the far clip (clear) to the far clip (all fog colour).
struct CameraView {
    Vector3 positionWorld;
    Quaternion rotationWorld;
    float fieldOfViewDeg = 60, nearClip = 0.3f, farClip = 1000;
    int depth = 0;
    Rect viewportNormalized{0, 0, 1, 1};
    bool clearColor = true;
    Color background{0.192f, 0.302f, 0.475f, 1};
    bool clearDepth = true;
    uint32_t cullingMask = ~0u;
    bool fog = true;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
};

/// One directional light; `directionWorld` is the way the light travels.
struct LightData {
    Vector3 directionWorld{0.3f, -1, 0.5f};
    Color color = Color::white();
    float intensity = 1;
    Color ambient{0.35f, 0.38f, 0.42f, 1};
};

/// Everything a renderer needs for one frame, independent of any graphics API.
struct RenderFrame {
    std::vector<CameraView> cameras;
    std::vector<DrawItem> items;
    std::vector<SpriteItem> sprites;
    std::vector<ParticleItem> particles;
    LightData light;
};

}  // namespace engine
