#pragma once
// The mesh toolkit: machine-shaped solids (rounded and tapered boxes, cylinders, tubes, wheels,
// crawler tracks, extruded profiles) appended into one mesh, so a machine part is one draw call.
//
// Every vertex carries a colour. Alpha 1 marks paint: the renderer multiplies it by the material
// colour, so one shared paint material recolours a whole machine. Alpha 0 is a fixed colour (tyres,
// steel, lights) that the material colour leaves alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

class MeshBuilder {
public:
    /// Shapes are placed by this transform (model space of the finished mesh).
    void SetPlacement(Vector3 positionLocal, Quaternion rotationLocal);
    /// Paint takes the material colour times `tint`; a fixed colour ignores the material.
    void SetPaint(Color tint = Color::white());
    void SetFixedColor(Color color);

    /// A box of `size` centred on the origin; `round` rounds its edges (metres, clamped to half the
    /// smallest side); `taperTop` scales the top face in x and z (1, 1 is straight).
    void Box(Vector3 size, float round = 0, Vector2 taperTop = {1, 1}, int roundSegments = 3);
    /// Axis y, centred; `radiusTop` < 0 means the same as `radius` (a value gives a cone or frustum).
    void Cylinder(float radius, float height, int segments = 20, float radiusTop = -1);
    /// A pipe along y with both rings closed.
    void Tube(float radiusOuter, float radiusInner, float height, int segments = 20);
    void Sphere(float radius, int segments = 16);
    /// Axis x: a treaded tyre (fixed dark rubber), a rim of `rimRatio` of the radius in `rimColor`
    /// (paint when its alpha is 1) and a hub.
    void Wheel(float radius, float width, float rimRatio = 0.6f, int segments = 24,
               Color rimColor = Color::white());
    /// A crawler track running along z: a belt with rounded ends (the fixed rubber colour), grousers
    /// on the outside and `roadWheels` wheels on both faces.
    void Track(float length, float height, float width, int roadWheels = 5);
    /// A lumpy stone of about `radius`, the same for the same `seed`; `roughness` 0..0.5 is how far the
    /// surface strays from the sphere. Faceted unless `smooth` (sand and soil piles).
    void Rock(float radius, int seed, float roughness = 0.25f, bool smooth = false, int segments = 10);
    /// A profile in the y/z plane (points as z, y pairs, either winding, simple polygon) extruded
    /// across x from -width/2 to width/2.
    void Extrude(const std::vector<Vector2>& profileZY, float width);

    size_t vertexCount() const { return mesh_.positions.size(); }
    /// Fixes the winding of every triangle to face along its normals and computes the bounds.
    MeshData Build();

private:
    uint32_t vertex(Vector3 p, Vector3 n, Vector2 uv);
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    void ring(float radius, float y, float ny, float slope, int segments, std::vector<uint32_t>& out);
    void disc(float radius, float y, float ny, int segments);
    void annulus(float outer, float inner, float y, float ny, int segments);

    MeshData mesh_;
    Vector3 position_;
    Quaternion rotation_ = Quaternion::identity();
    Color color_ = Color::white();
};

/// Builds a mesh from part lines, one shape each: `<shape> key=value ...` with comma-separated
/// numbers (see docs/content-format.md, "ProceduralMesh"). On a bad line returns nullopt and sets
/// `error` to the line number and what is wrong.
std::optional<MeshData> BuildMeshFromParts(const std::vector<std::string>& parts, std::string* error);

}  // namespace engine
