/*
 * Generates six fixed-size primitive shapes as indexed triangle meshes and maps their types to and
 * from names. Each Make function feeds vertices to a Builder, row by row where grid will join
 * them, and finish then computes the bounds and hands the mesh over. Curved sides are stacks of
 * Ring calls from bottom to top, the row order grid expects. The first lookup builds all six
 * meshes together, and later lookups share them read-only.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kRoundSegments = 24;  // around the y axis
constexpr int kSphereRings = 16;    // pole to pole
constexpr int kCapRings = 8;        // per capsule hemisphere

class Builder {
public:
    uint32_t vertex(float px, float py, float pz, float nx, float ny, float nz, float u, float v) {
        mesh_.positions.push_back(Vector3{px, py, pz});
        mesh_.normals.push_back(Vector3{nx, ny, nz});
        mesh_.uvs.push_back(Vector2{u, v});
        return static_cast<uint32_t>(mesh_.positions.size() - 1);
    }
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // Grid of (columns + 1) x (rows + 1) vertices starting at `first`, laid out row by row. Column index
    // grows to the viewer's right and row index grows upwards as seen from outside, which makes these
    // triangles counter-clockwise. Triangles collapsed at a pole are dropped.
    void grid(uint32_t first, int columns, int rows) {
        // With 24 columns a row holds 25 vertices, so vertex (0, 1) sits 25 past `first`. All rows
        // must already be added, because `same` reads their positions.
        const auto at = [&](int i, int j) { return first + static_cast<uint32_t>(j * (columns + 1) + i); };
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                const uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                // At a sphere's bottom pole a and b coincide, so only (a, c, d) is kept; at the
                // top pole c and d coincide, which leaves (a, b, c).
                if (!same(a, b)) triangle(a, b, c);
                if (!same(c, d)) triangle(a, c, d);
            }
        }
    }

    MeshData finish() {
        // Needs at least one vertex, as the bounds start from the first. The mesh is moved out
        // below, so the builder is spent afterwards.
        Vector3 lo = mesh_.positions.front(), hi = lo;
        for (const Vector3& p : mesh_.positions) {
            lo = Vector3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = Vector3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        mesh_.boundsMin = lo;
        mesh_.boundsMax = hi;
        return std::move(mesh_);
    }

private:
    bool same(uint32_t a, uint32_t b) const {
        const Vector3& p = mesh_.positions[a];
        const Vector3& q = mesh_.positions[b];
        // A tolerance is needed because the cosine of a rounded quarter turn is not exactly zero,
        // which leaves pole vertices minutely apart.
        return std::abs(p.x - q.x) + std::abs(p.y - q.y) + std::abs(p.z - q.z) < 1e-6f;
    }

    MeshData mesh_;
};

MeshData MakeBox() {
    // Per face: outward normal, then the viewer's right and up axes when looking at it from outside.
    struct Face {
        std::array<float, 3> n, right, up;
    };
    static constexpr std::array<Face, 6> kFaces{{
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    }};
    Builder b;
    for (const Face& f : kFaces) {
        uint32_t first = 0;
        for (int corner = 0; corner < 4; ++corner) {
            // Corners run (0, 0), (1, 0), (1, 1), (0, 1) in (s, t), counter-clockwise from
            // outside; the two triangles below rely on that order.
            const float s = (corner == 1 || corner == 2) ? 1.0f : 0.0f;
            const float t = (corner >= 2) ? 1.0f : 0.0f;
            float p[3];
            // Goes half a unit out along the normal, then across to the corner: corner 2 of the +x
            // face lands on (0.5, 0.5, 0.5).
            for (int k = 0; k < 3; ++k) p[k] = 0.5f * f.n[k] + (s - 0.5f) * f.right[k] + (t - 0.5f) * f.up[k];
            const uint32_t v = b.vertex(p[0], p[1], p[2], f.n[0], f.n[1], f.n[2], s, t);
            if (corner == 0) first = v;
        }
        b.triangle(first, first + 1, first + 2);
        b.triangle(first, first + 2, first + 3);
    }
    return b.finish();
}

// A ring of vertices around the y axis. Angle zero is +x and angles grow towards +z, which is the
// viewer's right when looking at the side from outside.
void Ring(Builder& b, float radius, float y, float normalY, float v) {
    // Keeps the normal at unit length: normalY 0.6 leaves 0.8 sideways. The clamp stops rounding
    // from putting a negative number under the root.
    const float horizontal = std::sqrt(std::max(0.0f, 1.0f - normalY * normalY));
    // The last vertex repeats the first position but with u = 1, so the texture does not run
    // backwards across the closing segment.
    for (int i = 0; i <= kRoundSegments; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / kRoundSegments;
        const float c = std::cos(angle), s = std::sin(angle);
        b.vertex(radius * c, y, radius * s, horizontal * c, normalY, horizontal * s,
                 static_cast<float>(i) / kRoundSegments, v);
    }
}

void Cap(Builder& b, float radius, float y, bool top) {
    const float ny = top ? 1.0f : -1.0f;
    const uint32_t centre = b.vertex(0, y, 0, 0, ny, 0, 0.5f, 0.5f);
    for (int i = 0; i <= kRoundSegments; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / kRoundSegments;
        const float c = std::cos(angle), s = std::sin(angle);
        // v is flipped on the bottom so the texture is not mirrored when seen from below.
        b.vertex(radius * c, y, radius * s, 0, ny, 0, 0.5f + 0.5f * c, 0.5f + 0.5f * (top ? s : -s));
    }
    // Seen from above, growing angles turn counter-clockwise; from below, clockwise.
    for (uint32_t i = 0; i < kRoundSegments; ++i) {
        if (top) {
            b.triangle(centre, centre + 1 + i, centre + 2 + i);
        } else {
            b.triangle(centre, centre + 2 + i, centre + 1 + i);
        }
    }
}

// Radius 0.5, height 2. The caps bring their own rim vertices because their normals point along y
// and the side's point outwards, which keeps the edge sharp.
MeshData MakeCylinder() {
    Builder b;
    Ring(b, 0.5f, -1.0f, 0.0f, 0.0f);
    Ring(b, 0.5f, 1.0f, 0.0f, 1.0f);
    b.grid(0, kRoundSegments, 1);
    Cap(b, 0.5f, 1.0f, true);
    Cap(b, 0.5f, -1.0f, false);
    return b.finish();
}

MeshData MakeSphere() {
    Builder b;
    for (int j = 0; j <= kSphereRings; ++j) {
        const float t = static_cast<float>(j) / kSphereRings;
        // Runs from -90 to 90 degrees; its sine is the normal's y and, halved, the height.
        const float latitude = kPi * (t - 0.5f);
        const float ny = std::sin(latitude);
        Ring(b, 0.5f * std::cos(latitude), 0.5f * ny, ny, t);
    }
    b.grid(0, kRoundSegments, kSphereRings);
    return b.finish();
}

MeshData MakeCapsule() {
    // Two hemispheres around y = -0.5 and y = +0.5; the band between their equators is the cylinder.
    Builder b;
    int rings = 0;
    for (int half = 0; half < 2; ++half) {
        const float centreY = half == 0 ? -0.5f : 0.5f;
        for (int j = 0; j <= kCapRings; ++j, ++rings) {
            // The lower half covers -90 to 0 degrees and the upper 0 to 90, so the equator is
            // added twice, at y = -0.5 and y = 0.5.
            const float latitude =
                0.5f * kPi * (static_cast<float>(j) / kCapRings - (half == 0 ? 1.0f : 0.0f));
            const float ny = std::sin(latitude);
            const float y = centreY + 0.5f * ny;
            // v follows height rather than ring number: the equators get 0.25 and 0.75.
            Ring(b, 0.5f * std::cos(latitude), y, ny, (y + 1.0f) * 0.5f);
        }
    }
    // The 18 rings make 17 rows, and row 8 is the straight band.
    b.grid(0, kRoundSegments, rings - 1);
    return b.finish();
}

MeshData MakePlane() {
    constexpr int kCells = 10;
    Builder b;
    for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i) {
            const float u = static_cast<float>(i) / kCells, v = static_cast<float>(j) / kCells;
            b.vertex(10.0f * u - 5.0f, 0, 10.0f * v - 5.0f, 0, 1, 0, u, v);
        }
    }
    b.grid(0, kCells, kCells);
    return b.finish();
}

// Faces -z. Vertices go row by row for grid, unlike the box's corners, which go round the face.
MeshData MakeQuad() {
    Builder b;
    b.vertex(-0.5f, -0.5f, 0, 0, 0, -1, 0, 0);
    b.vertex(0.5f, -0.5f, 0, 0, 0, -1, 1, 0);
    b.vertex(-0.5f, 0.5f, 0, 0, 0, -1, 0, 1);
    b.vertex(0.5f, 0.5f, 0, 0, 0, -1, 1, 1);
    b.grid(0, 1, 1);
    return b.finish();
}

}  // namespace

const MeshData& GetPrimitiveMesh(PrimitiveType type) {
    // The type's numeric value is the index, so this order must match the enumerators.
    static const std::array<MeshData, 6> kMeshes{MakeBox(),     MakeCylinder(), MakeSphere(),
                                                 MakeCapsule(), MakePlane(),    MakeQuad()};
    return kMeshes[static_cast<size_t>(type)];
}

std::optional<PrimitiveType> PrimitiveFromName(std::string_view name) {
    // An alias on input only: PrimitiveName gives "Box" back for it. Matching is case-sensitive.
    if (name == "Cube") return PrimitiveType::Box;
    for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Sphere,
                            PrimitiveType::Capsule, PrimitiveType::Plane, PrimitiveType::Quad}) {
        if (PrimitiveName(t) == name) return t;
    }
    return std::nullopt;
}

std::string_view PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return "Box";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    // Reached only by a value outside the listed enumerators.
    return "Box";
}

}  // namespace engine
