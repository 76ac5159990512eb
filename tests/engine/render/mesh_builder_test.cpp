// The mesh toolkit: shapes are closed where they should be, face outwards, and fill their bounds.
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"

namespace engine {
namespace {

// Every triangle faces the way its vertex normals point (cross(c - a, b - a) is the outside).
void ExpectOutwardFacing(const MeshData& m, const std::string& what) {
    int wrong = 0;
    // Testing t + 2 keeps a trailing incomplete triple from being read past the end.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                      c = m.positions[m.indices[t + 2]];
        // The sum is left unnormalised because only the sign of the dot product counts. With a =
        // (0,0,0), b = (1,0,0) and c = (0,1,0), the cross product below is (0,0,-1), so these
        // normals must point towards -z.
        const Vector3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        // A triangle with no area has a zero cross product and is not counted as wrong.
        if (Vector3::Dot(Vector3::Cross(c - a, b - a), n) < 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << what;
}

// Closed solids: the signed volume of a closed outward mesh is positive and near the expected one.
double SignedVolume(const MeshData& m) {
    // Adds the signed volumes of tetrahedra joining each triangle to the origin. On a closed mesh
    // the parts outside the solid cancel, so its position does not matter, as with the cylinder
    // centred at x = 5. A hole or a flipped face upsets the sum.
    double v = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                      c = m.positions[m.indices[t + 2]];
        // Outward is cross(c - a, b - a), so the usual a . (b x c) changes sign.
        v -= Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    }
    return v;
}

void ExpectUnitNormals(const MeshData& m) {
    // Normals, colours and texture coordinates share the index of their position, so the arrays
    // must have equal lengths.
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.colors.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    for (const Vector3& n : m.normals) ASSERT_NEAR(n.magnitude(), 1, 1e-4);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
}

struct ShapeCase {
    const char* line;
    Vector3 boundsMin, boundsMax;
    double volume;     ///< expected enclosed volume, m^3
    double tolerance;  ///< relative
};

TEST(MeshBuilderTest, ShapesAreClosedOutwardAndFillTheirBounds) {
    const double pi = 3.14159265358979;
    // Volumes come from the solid formulas. The tapered box has end areas 4 and 1 and height 2: 2
    // / 3 * (4 + 1 + 2) = 14 / 3. The extruded L covers three unit squares and is 2 wide, giving
    // 6. Round shapes are built from flat facets: a 64-sided circle has about 0.16 percent less
    // area than a true one, so they need a wider tolerance than the plain box.
    const ShapeCase cases[] = {
        {"box size=2,1,3", {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}, 6, 1e-4},
        {"box size=2,1,3 round=0.2", {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}, 6 - 0.15, 0.03},
        {"box size=2,2,2 taper=0.5,0.5", {-1, -1, -1}, {1, 1, 1}, 2 * (1 + 0.25 + 0.5) * 4 / 3.0, 0.01},
        {"cylinder r=0.5 h=2 seg=64", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, pi * 0.25 * 2, 0.01},
        {"cylinder r=1 h=3 top=0 seg=64", {-1, -1.5f, -1}, {1, 1.5f, 1}, pi * 3 / 3, 0.01},
        {"tube r=1 inner=0.5 h=1 seg=64", {-1, -0.5f, -1}, {1, 0.5f, 1}, pi * 0.75, 0.01},
        {"sphere r=1 seg=48", {-1, -1, -1}, {1, 1, 1}, 4 * pi / 3, 0.02},
        {"extrude w=2 pts=0,0,2,0,2,1,1,1,1,2,0,2", {-1, 0, 0}, {1, 2, 2}, 2 * 3, 1e-4},
        {"rock r=1 seed=3 rough=0 seg=32", {-1, -1, -1}, {1, 1, 1}, 4 * pi / 3, 0.03},
        {"rock r=1 seed=3 rough=0 smooth seg=32", {-1, -1, -1}, {1, 1, 1}, 4 * pi / 3, 0.03},
        {"cylinder r=0.5 h=2 axis=x at=5,0,0", {4, -0.5f, -0.5f}, {6, 0.5f, 0.5f}, pi * 0.5, 0.02},
    };
    for (const ShapeCase& c : cases) {
        std::string error;
        auto mesh = BuildMeshFromParts({c.line}, &error);
        ASSERT_TRUE(mesh) << c.line << ": " << error;
        ExpectUnitNormals(*mesh);
        ExpectOutwardFacing(*mesh, c.line);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mesh->boundsMin[k], c.boundsMin[k], 1e-3) << c.line << " axis " << k;
            EXPECT_NEAR(mesh->boundsMax[k], c.boundsMax[k], 1e-3) << c.line << " axis " << k;
        }
        // The tolerance is a fraction of the volume: for the first box, 6 * 1e-4 allows 0.0006.
        EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * c.tolerance) << c.line;
    }
}

TEST(MeshBuilderTest, VertexCountsOfTheBasicShapes) {
    MeshBuilder b;
    b.Box({1, 1, 1});
    EXPECT_EQ(b.vertexCount(), 24u) << "four corners per face, flat normals";
    MeshBuilder c;
    c.Cylinder(0.5f, 1, 16);
    // A ring of 16 segments has 17 vertices, because the seam position is stored twice to let the
    // texture wrap. Each cap adds a centre, so the total is 34 + 36 = 70.
    EXPECT_EQ(c.vertexCount(), 2u * 17 + 2 * 18) << "two side rings with a seam, two caps with a centre";
    MeshData m = c.Build();
    // 16 side quads make 32 triangles and the two caps add 16 each: 64 triangles, or 192 indices.
    EXPECT_EQ(m.indices.size(), 3u * (2 * 16 + 2 * 16));
}

TEST(MeshBuilderTest, PaintAndFixedColoursAreMarkedPerVertex) {
    std::string error;
    auto mesh = BuildMeshFromParts({"box size=1,1,1", "box size=1,1,1 at=2,0,0 color=#FF0000"}, &error);
    ASSERT_TRUE(mesh) << error;
    // Two boxes of 24 vertices each, in the order of the lines, so index 0 lies in the first and
    // index 30 in the second. Alpha serves as the mark for whether the material colour applies.
    ASSERT_EQ(mesh->colors.size(), 48u);
    EXPECT_EQ(mesh->colors[0].a, 1) << "paint takes the material colour";
    EXPECT_EQ(mesh->colors[30].a, 0) << "a fixed colour ignores it";
    EXPECT_EQ(mesh->colors[30].r, 1);
    EXPECT_EQ(mesh->colors[30].g, 0);
}

TEST(MeshBuilderTest, WheelsAndTracksStayInsideTheirSize) {
    std::string error;
    auto wheel = BuildMeshFromParts({"wheel r=0.6 w=0.4"}, &error);
    ASSERT_TRUE(wheel) << error;
    ExpectOutwardFacing(*wheel, "wheel");
    // Size limits are half extents around the centre: the radius 0.6 upwards and half of the 0.4
    // width along the axle.
    EXPECT_NEAR(wheel->boundsMax.y, 0.6, 0.02);
    EXPECT_NEAR(wheel->boundsMax.x, 0.2, 0.02) << "the axle is x";
    auto track = BuildMeshFromParts({"track l=4 h=0.8 w=0.6"}, &error);
    ASSERT_TRUE(track) << error;
    ExpectOutwardFacing(*track, "track");
    EXPECT_NEAR(track->boundsMax.z, 2, 0.05);
    EXPECT_NEAR(track->boundsMin.z, -2, 0.05);
    // Half of the 0.8 height is 0.4; the remaining 0.05 or so is what stands out from the belt.
    EXPECT_NEAR(track->boundsMax.y, 0.45, 0.05) << "grousers stand on the belt";
}

TEST(MeshBuilderTest, RocksDependOnlyOnTheirSeed) {
    std::string error;
    auto a = BuildMeshFromParts({"rock r=0.5 seed=7"}, &error),
         b = BuildMeshFromParts({"rock r=0.5 seed=7"}, &error),
         c = BuildMeshFromParts({"rock r=0.5 seed=8"}, &error);
    ASSERT_TRUE(a && b && c) << error;
    ExpectOutwardFacing(*a, "rock");
    // Exact comparison of floats is intended: the same seed must repeat the same arithmetic, so a
    // rock keeps its shape wherever it is built again.
    EXPECT_EQ(a->positions, b->positions);
    EXPECT_NE(a->positions, c->positions);
}

TEST(MeshBuilderTest, BadLinesSayWhichPartAndWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"blob size=1,1,1", "unknown shape 'blob'"},
        {"box size=1,1", "size: expected x,y,z"},
        {"box size=1,1,1 colour=#fff", "unknown key 'colour'"},
        {"cylinder r=abc", "r: expected one number"},
        {"box size=1,1,1 color=red", "color: expected #RRGGBB"},
        {"extrude w=1 pts=0,0,1,1", "pts: expected at least three"},
        {"cylinder axis=w", "axis: expected x, y or z"},
    };
    for (const auto& [line, message] : cases) {
        std::string error;
        // A valid box comes first, so the message must name shape 2. This shows that parts are
        // counted from one and that one bad line rejects the whole mesh.
        EXPECT_FALSE(BuildMeshFromParts({"box size=1,1,1", line}, &error)) << line;
        EXPECT_NE(error.find("shape 2"), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(ProceduralMeshTest, SameLinesShareOneMeshOnTheRenderer) {
    World world;
    const std::vector<std::string> lines = {"box size=1,2,3 round=0.1", "wheel r=0.5 w=0.3 at=1,0,0"};
    MeshRenderer* renderers[2];
    for (MeshRenderer*& r : renderers) {
        GameObject* go = world.CreateGameObject("Part");
        // The object stays inactive while the component is added, so parts is filled in before
        // activation. The renderer is fetched only after that.
        go->SetActive(false);
        go->AddComponent<ProceduralMesh>()->parts = lines;
        go->SetActive(true);
        r = go->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr) << "a MeshRenderer is added when missing";
    }
    ASSERT_TRUE(renderers[0]->customMesh);
    // Equal handles, not just equal contents: both renderers hold one mesh, so a change made to it
    // through either would show on both.
    EXPECT_EQ(renderers[0]->customMesh, renderers[1]->customMesh);
}

}  // namespace
}  // namespace engine
