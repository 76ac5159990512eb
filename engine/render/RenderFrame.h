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
    bool castShadows = true, receiveShadows = true;
    /// A second texture multiplied in at `detailScale` times the main tiling (ground grain that shows
    /// motion close up); null for none.
    const TextureData* detailTexture = nullptr;
    float detailScale = 8;
    /// World-space bounding sphere of the mesh, for draw-distance and shadow culling.
    Vector3 boundsCentreWorld;
    float boundsRadius = 1;
};

/// A polyline of `count` points from `first` in RenderFrame::linePoints (world space), drawn as a
/// camera-facing ribbon `width` metres wide; width 0 draws one-pixel lines.
struct LineItem {
    uint32_t first = 0, count = 0;
    float width = 0.1f;
    Color color = Color::white();
    bool loop = false;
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
    /// A gradient sky (zenith, horizon, below the horizon) with a sun disc `sunSize` radians across;
    /// drawn instead of the flat background when `sky` is set. Fog then takes the horizon colour.
    bool sky = false;
    Color skyZenith{0.24f, 0.45f, 0.78f, 1}, skyHorizon{0.74f, 0.84f, 0.93f, 1},
        skyGround{0.42f, 0.40f, 0.37f, 1};
    float sunSize = 0.045f;
};

/// One directional light; `directionWorld` is the way the light travels.
struct LightData {
    Vector3 directionWorld{0.3f, -1, 0.5f};
    Color color = Color::white();
    float intensity = 1;
    Color ambient{0.35f, 0.38f, 0.42f, 1};
    /// Hemisphere ambient: surfaces facing up take `ambient`, facing down `ambientGround`.
    Color ambientGround{0.22f, 0.2f, 0.17f, 1};
    bool shadows = true;
    float shadowStrength = 1;  ///< 0 no darkening .. 1 only ambient light in shadow
};

/// What the device's quality level (0 lowest .. 5 highest) asks of the renderer.
struct RenderQuality {
    int level = 5;
    int shadowMapSize = 2048;  ///< pixels per cascade side; 0 draws no shadows
    int shadowCascades = 2;
    float shadowDistance = 150;  ///< metres from the camera
    int pcfRadius = 2;           ///< PCF kernel (2r+1)^2 taps
    int msaaSamples = 4;
    float drawDistance = 1000;  ///< metres; caps every camera's far clip (and so its fog)

    static RenderQuality ForLevel(int level);
};

/// Everything a renderer needs for one frame, independent of any graphics API.
struct RenderFrame {
    std::vector<CameraView> cameras;
    std::vector<DrawItem> items;
    std::vector<SpriteItem> sprites;
    std::vector<ParticleItem> particles;
    std::vector<LineItem> lines;
    std::vector<Vector3> linePoints;
    LightData light;
    RenderQuality quality;
};

/// What BuildRenderFrame adds beyond the scene's own renderers.
struct RenderFrameOptions {
    /// Colliders as green and triggers as orange wireframes (the window's F3).
    bool debugColliders = false;
};

}  // namespace engine
