/*
 * Checks the built-in primitive meshes as pure geometry, with no graphics device involved. The
 * parameterised tests run once per primitive and compare buffers, bounds and winding with a table
 * of expected sizes, while the plain tests cover what holds for certain shapes: enclosed volume,
 * normal direction, screen winding, caching and name parsing. Each test fetches its mesh by type
 * from GetPrimitiveMesh and redoes the vector maths with the small helpers here instead of the
 * engine's own, so an error in the engine's maths cannot hide an error in a mesh.
 */
#include "engine/render/PrimitiveMesh.h"

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Carries the maths in double precision, so the tolerances below measure the mesh data and not
// rounding in the test.
struct V {
    double x, y, z;
};
V Of(const Vector3& p) {
    return {p.x, p.y, p.z};
}
V Sub(V a, V b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V Add(V a, V b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
// The order of arguments sets the sign: x cross y gives +z, y cross x gives -z. The winding and
// volume checks rely on this.
V Cross(V a, V b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(V a, V b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(V a) {
    return std::sqrt(Dot(a, a));
}

// One row of the parameter table: a primitive and the corners of its box in unscaled local units.
struct Expected {
    PrimitiveType type;
    V boundsMin, boundsMax;
};
// Without this gtest prints the parameter as its bytes, padding included, into every test's label.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << PrimitiveName(e.type);
}

constexpr double kPi = std::numbers::pi;

class PrimitiveMeshTest : public ::testing::TestWithParam<Expected> {};

TEST_P(PrimitiveMeshTest, BuffersAreConsistent) {
    const MeshData& m = GetPrimitiveMesh(GetParam().type);
    // The loops below would pass without checking anything on an empty mesh.
    ASSERT_FALSE(m.positions.empty());
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    // Other tests step through the indices three at a time and read t + 2 unchecked, so a leftover
    // index would send them past the end.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (const Vector3& n : m.normals) EXPECT_NEAR(Length(Of(n)), 1.0, 1e-4);
    // The small slack admits coordinates that rounding pushes just outside 0 to 1.
    for (const Vector2& uv : m.uvs) {
        EXPECT_GE(uv.x, -1e-6f);
        EXPECT_LE(uv.x, 1 + 1e-6f);
        EXPECT_GE(uv.y, -1e-6f);
        EXPECT_LE(uv.y, 1 + 1e-6f);
    }
}

TEST_P(PrimitiveMeshTest, BoundsMatchTheStandardSizes) {
    const Expected& e = GetParam();
    const MeshData& m = GetPrimitiveMesh(e.type);
    EXPECT_NEAR(m.boundsMin.x, e.boundsMin.x, 1e-5);
    EXPECT_NEAR(m.boundsMin.y, e.boundsMin.y, 1e-5);
    EXPECT_NEAR(m.boundsMin.z, e.boundsMin.z, 1e-5);
    EXPECT_NEAR(m.boundsMax.x, e.boundsMax.x, 1e-5);
    EXPECT_NEAR(m.boundsMax.y, e.boundsMax.y, 1e-5);
    EXPECT_NEAR(m.boundsMax.z, e.boundsMax.z, 1e-5);
}

// Front faces are counter-clockwise from outside in our left-handed space: cross(c - a, b - a) must
// agree with the vertex normals, and no triangle may be degenerate.
TEST_P(PrimitiveMeshTest, TrianglesFaceOutwards) {
    const MeshData& m = GetPrimitiveMesh(GetParam().type);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
        const V a = Of(m.positions[ia]), b = Of(m.positions[ib]), c = Of(m.positions[ic]);
        // Example from the quad, whose normal is -z: a (-0.5, -0.5, 0), b (0.5, -0.5, 0), c (0.5,
        // 0.5, 0) give c - a = (1, 1, 0) and b - a = (1, 0, 0), so the cross product is (0, 0, -1)
        // and agrees with the normal. Swapping b and c flips the sign.
        const V face = Cross(Sub(c, a), Sub(b, a));
        // The length is twice the triangle's area. It is checked first because a collapsed
        // triangle has no direction to compare.
        ASSERT_GT(Length(face), 1e-7) << "degenerate triangle " << t / 3;
        // The sum stays unnormalised since only the sign of the dot product counts. Using all
        // three corners keeps one tilted normal on a curved surface from deciding the result.
        const V n = Add(Add(Of(m.normals[ia]), Of(m.normals[ib])), Of(m.normals[ic]));
        EXPECT_GT(Dot(face, n), 0) << "triangle " << t / 3 << " faces inwards";
    }
}

// The last argument names each test after its primitive. gtest needs these names to be unique and
// free of spaces or punctuation, so PrimitiveName has to keep to that.
INSTANTIATE_TEST_SUITE_P(AllPrimitives, PrimitiveMeshTest,
                         ::testing::Values(Expected{PrimitiveType::Box, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}},
                                           Expected{PrimitiveType::Cylinder, {-0.5, -1, -0.5}, {0.5, 1, 0.5}},
                                           Expected{
                                               PrimitiveType::Sphere, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}},
                                           Expected{PrimitiveType::Capsule, {-0.5, -1, -0.5}, {0.5, 1, 0.5}},
                                           Expected{PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
                                           Expected{PrimitiveType::Quad, {-0.5, -0.5, 0}, {0.5, 0.5, 0}}),
                         [](const auto& info) { return std::string(PrimitiveName(info.param.type)); });

// The signed volume is positive only if every face points out, and its size shows the surface has no
// holes.
TEST(PrimitiveMesh, ClosedShapesEncloseTheirVolume) {
    // With radius 0.5, the cylinder of height 2 holds pi * 0.25 * 2, about 1.571, and the sphere
    // pi / 6, about 0.524. The capsule is a cylinder of height 1 plus two half spheres, about
    // 0.785 + 0.524 = 1.309. Plane and Quad are left out because they enclose nothing.
    const std::pair<PrimitiveType, double> cases[] = {
        {PrimitiveType::Box, 1.0},
        {PrimitiveType::Cylinder, kPi * 0.25 * 2},
        {PrimitiveType::Sphere, kPi / 6},
        {PrimitiveType::Capsule, kPi * 0.25 + kPi / 6},
    };
    for (const auto& [type, expected] : cases) {
        const MeshData& m = GetPrimitiveMesh(type);
        double volume = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const V a = Of(m.positions[m.indices[t]]), b = Of(m.positions[m.indices[t + 1]]),
                    c = Of(m.positions[m.indices[t + 2]]);
            // Adds the signed volume of the tetrahedron from the origin to this triangle; c comes
            // before b to match the winding. Half a face of the unit box has area 0.5 at distance
            // 0.5, which gives 0.5 * 0.5 / 3 = 1/12, and twelve such halves add up to 1.
            volume += Dot(a, Cross(c, b)) / 6.0;
        }
        // Flat facets cut inside a curved surface, so round shapes come out slightly small; 5%
        // leaves room for that.
        EXPECT_NEAR(volume, expected, expected * 0.05) << PrimitiveName(type);
    }
}

TEST(PrimitiveMesh, NormalsPointTheDocumentedWay) {
    for (const Vector3& n : GetPrimitiveMesh(PrimitiveType::Plane).normals) EXPECT_FLOAT_EQ(n.y, 1);
    for (const Vector3& n : GetPrimitiveMesh(PrimitiveType::Quad).normals) EXPECT_FLOAT_EQ(n.z, -1);
    const MeshData& sphere = GetPrimitiveMesh(PrimitiveType::Sphere);
    for (size_t i = 0; i < sphere.positions.size(); ++i) {
        const V p = Of(sphere.positions[i]);
        // With a point at radius 0.5 and a unit normal, the dot product reaches 0.5 only when the
        // normal runs straight out from the centre.
        EXPECT_NEAR(Dot(p, Of(sphere.normals[i])), 0.5, 1e-4);
    }
}

// A default camera sits on -z looking along +z with x right and y up; the quad it faces must wind
// counter-clockwise on screen, which is what a GL_CCW front face needs after the z flip.
TEST(PrimitiveMesh, QuadIsCounterClockwiseOnScreenForADefaultCamera) {
    const MeshData& quad = GetPrimitiveMesh(PrimitiveType::Quad);
    const double cameraZ = -2;
    for (size_t t = 0; t < quad.indices.size(); t += 3) {
        double sx[3], sy[3];
        for (int k = 0; k < 3; ++k) {
            const Vector3& p = quad.positions[quad.indices[t + k]];
            // Perspective divide by the distance to the camera: the quad lies at z = 0, two units
            // away, so a corner at 0.5 lands at 0.25.
            sx[k] = p.x / (p.z - cameraZ);
            sy[k] = p.y / (p.z - cameraZ);
        }
        // Twice the signed area on screen, positive for counter-clockwise with y up. The corners
        // (-0.25, -0.25), (0.25, -0.25), (0.25, 0.25) give 0.5 * 0.5 - 0.5 * 0 = 0.25.
        const double area2 = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        EXPECT_GT(area2, 0);
    }
}

TEST(PrimitiveMesh, MeshesAreBuiltOnce) {
    // Compares addresses, not contents: a second call has to return the same object, not an equal
    // copy.
    EXPECT_EQ(&GetPrimitiveMesh(PrimitiveType::Capsule), &GetPrimitiveMesh(PrimitiveType::Capsule));
}

TEST(PrimitiveMesh, ParsesNames) {
    // Names match whole and by exact case. "Cube" is a second name for Box, while "cube" and
    // "Boxes" give no value instead of a nearest match.
    const std::pair<std::string_view, std::optional<PrimitiveType>> cases[] = {
        {"Box", PrimitiveType::Box},
        {"Cube", PrimitiveType::Box},
        {"Cylinder", PrimitiveType::Cylinder},
        {"Sphere", PrimitiveType::Sphere},
        {"Capsule", PrimitiveType::Capsule},
        {"Plane", PrimitiveType::Plane},
        {"Quad", PrimitiveType::Quad},
        {"cube", std::nullopt},
        {"", std::nullopt},
        {"Boxes", std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(PrimitiveFromName(name), expected) << name;
}

}  // namespace
}  // namespace engine
