/*
 * Appends solid shapes to one indexed triangle mesh, and turns text descriptions of such shapes
 * into a finished mesh. Each shape is worked out in its own local space and passes its points to
 * vertex(), which bakes in the current placement and colour, so both must be set before the shape
 * is added. Shapes need not care about winding, only supply outward normals: Build() orders the
 * triangles by them, measures the bounds and empties the builder. BuildMeshFromParts() drives the
 * same calls from text, reading each line through a PartReader, and gives up the whole mesh at the
 * first bad line.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// These are assigned straight to color_ without going through SetFixedColor(), so the alpha of 0
// has to be right here or the material would tint them.
constexpr Color kRubber{0.07f, 0.07f, 0.075f, 0};
constexpr Color kSteel{0.32f, 0.32f, 0.33f, 0};

// Twice the signed area of a, b, c: positive when the path turns left, zero when the points are in
// line. (0,0), (1,0), (0,1) gives 1.
float Cross2(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Works for either winding, since p is outside only when the three edge tests disagree in sign. A
// point exactly on an edge counts as inside, which keeps Triangulate() from cutting an ear through
// a vertex that touches it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const float d1 = Cross2(a, b, p), d2 = Cross2(b, c, p), d3 = Cross2(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Ear clipping of a counter-clockwise simple polygon; returns index triples.
std::vector<int> Triangulate(const std::vector<Vector2>& pts) {
    // idx holds the corners still to be cut, as indices into pts, so the triples returned refer to
    // the caller's order. A square gives (3,0,1) and then the remaining (1,2,3); fewer than three
    // points give nothing.
    std::vector<int> idx(pts.size()), out;
    for (size_t i = 0; i < pts.size(); ++i) idx[i] = static_cast<int>(i);
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < pts.size() * pts.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            const int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            // Only a left turn can be an ear. Reflex corners and corners in a straight line are
            // passed over, which is why the input has to be counter-clockwise.
            if (Cross2(pts[a], pts[b], pts[c]) <= 1e-9f) continue;
            bool inside = false;
            for (int k : idx)
                if (k != a && k != b && k != c && InTriangle(pts[k], pts[a], pts[b], pts[c])) {
                    inside = true;
                    break;
                }
            if (inside) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            // Removing a corner changes its neighbours' angles, so the scan starts again from the
            // first remaining corner.
            break;
        }
        if (!clipped) break;  // degenerate input: what is left stays open
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

}  // namespace

void MeshBuilder::SetPlacement(Vector3 positionLocal, Quaternion rotationLocal) {
    position_ = positionLocal;
    rotation_ = rotationLocal;
}

void MeshBuilder::SetPaint(Color tint) {
    // The incoming alpha is dropped here and in SetFixedColor(), because alpha is the paint marker
    // and not an opacity.
    color_ = Color{tint.r, tint.g, tint.b, 1};
}

void MeshBuilder::SetFixedColor(Color color) {
    color_ = Color{color.r, color.g, color.b, 0};
}

// The one place where vertices are added, keeping the four arrays equal in length so that one
// index serves them all. Placement and colour are applied at this moment; changing them later does
// not move or recolour what is already there.
uint32_t MeshBuilder::vertex(Vector3 p, Vector3 n, Vector2 uv) {
    mesh_.positions.push_back(position_ + rotation_ * p);
    mesh_.normals.push_back((rotation_ * n).normalized());
    mesh_.uvs.push_back(uv);
    mesh_.colors.push_back(color_);
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::Box(Vector3 size, float round, Vector2 taperTop, int roundSegments) {
    // Negative sizes are folded to positive, which also keeps the upper limit of the next clamp
    // from dropping below its lower limit of 0.
    const Vector3 h{std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f, std::abs(size.z) * 0.5f};
    // The factor just under 1 leaves a thin flat strip even at full rounding, so the two rounded
    // bands on an axis never meet. Size (2, 1, 4) with round 0.8 is limited to 0.4995.
    const float r = std::clamp(round, 0.0f, std::min({h.x, h.y, h.z}) * 0.999f);
    const int seg = r > 0 ? std::clamp(roundSegments, 1, 8) : 0;
    const Vector3 core{h.x - r, h.y - r, h.z - r};
    // Change of the x and z scale per unit of height, needed for the tapered normals. With height
    // 2 and taperTop.x 0.5, ax is -0.25: the scale falls from 1 at the bottom to 0.5 at the top. A
    // box of no height gets no taper, which avoids dividing by zero.
    const float ax = h.y > 0 ? (taperTop.x - 1) / (2 * h.y) : 0,
                az = h.y > 0 ? (taperTop.y - 1) / (2 * h.y) : 0;
    // Grid coordinates along one axis: the rounded band at each end, flat in between.
    const auto coords = [&](float half, float coreHalf) {
        std::vector<float> c;
        // The cosine spacing runs from -half at k = 0 to -coreHalf at k = seg; the loop below
        // mirrors it to the positive side. With seg 3 that makes 8 coordinates, and a sharp box
        // has just the two ends.
        for (int k = 0; k <= seg; ++k)
            c.push_back(-coreHalf - r * std::cos(0.5f * kPi * k / std::max(seg, 1)));
        if (seg == 0) c = {-half};
        for (int k = static_cast<int>(c.size()) - 1; k >= 0; --k) c.push_back(-c[static_cast<size_t>(k)]);
        return c;
    };
    const float halves[3] = {h.x, h.y, h.z}, cores[3] = {core.x, core.y, core.z};
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const std::vector<float> cu = coords(halves[u], cores[u]), cv = coords(halves[v], cores[v]);
        for (float sign : {-1.0f, 1.0f}) {
            // Each of the six faces gets its own grid of vertices. Sharp boxes need this, since a
            // corner has a different normal on each face; on rounded ones, neighbouring faces meet
            // halfway round the edge with equal positions and normals.
            const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
            for (float b : cv)
                for (float a : cu) {
                    Vector3 p;
                    p[axis] = sign * halves[axis];
                    p[u] = a;
                    p[v] = b;
                    // The nearest point of the inner core box. Pushing out from it by r turns the
                    // flat grid point into a point on the rounded surface, and the direction of
                    // the push is the normal. On the face axis the distance is r, so the vector is
                    // not zero.
                    Vector3 inner{std::clamp(p.x, -core.x, core.x), std::clamp(p.y, -core.y, core.y),
                                  std::clamp(p.z, -core.z, core.z)};
                    Vector3 n;
                    if (r > 0) {
                        n = (p - inner).normalized();
                        p = inner + n * r;
                    } else {
                        n[axis] = sign;
                    }
                    // Taper: scale x and z with height; normals through the cofactor of the Jacobian.
                    const float t = h.y > 0 ? (p.y + h.y) / (2 * h.y) : 0;
                    const float sx = 1 + (taperTop.x - 1) * t, sz = 1 + (taperTop.y - 1) * t;
                    // Scaling x and z by height tilts the side walls, so the normals cannot just
                    // be scaled along with the points. The cofactor form gives the right direction
                    // without dividing by sx or sz, so a taper to 0 along one axis still works. It
                    // must use p from before the scaling.
                    const Vector3 nt{sz * n.x, -p.x * ax * sz * n.x + sx * sz * n.y - sx * p.z * az * n.z,
                                     sx * n.z};
                    const Vector3 q{p.x * sx, p.y, p.z * sz};
                    vertex(q, nt.normalized(), Vector2{a, b});
                }
            const uint32_t cols = static_cast<uint32_t>(cu.size());
            for (uint32_t j = 0; j + 1 < cv.size(); ++j)
                for (uint32_t i = 0; i + 1 < cols; ++i) {
                    const uint32_t a = first + j * cols + i;
                    quad(a, a + 1, a + cols + 1, a + cols);
                }
        }
    }
}

void MeshBuilder::ring(float radius, float y, float ny, float slope, int segments,
                       std::vector<uint32_t>& out) {
    out.clear();
    // Runs to segments inclusive: the last vertex lies where the first does but has u = 1, so the
    // texture does not run backwards across the closing quad. The callers' loops over k and k + 1
    // rely on that extra entry.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * i / segments;
        // slope is the upward lean of a conical wall's normal, 0 for a straight wall. Passing ny
        // as -1 turns the whole normal inward, as the bore of a tube needs.
        const Vector3 n = Vector3{std::cos(a), slope, std::sin(a)}.normalized() * ny;
        out.push_back(vertex({radius * std::cos(a), y, radius * std::sin(a)}, n,
                             {static_cast<float>(i) / segments, y}));
    }
}

void MeshBuilder::disc(float radius, float y, float ny, int segments) {
    // Caps make their own vertices and do not reuse those of ring(), because the same rim point
    // needs an axial normal here and a radial one on the wall.
    const uint32_t centre = vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    std::vector<uint32_t> rim;
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * i / segments;
        rim.push_back(vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0},
                             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}));
    }
    for (int i = 0; i < segments; ++i)
        triangle(centre, rim[static_cast<size_t>(i)], rim[static_cast<size_t>(i) + 1]);
}

void MeshBuilder::annulus(float outer, float inner, float y, float ny, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const uint32_t a = vertex({outer * std::cos(a0), y, outer * std::sin(a0)}, {0, ny, 0}, {0, 0});
        const uint32_t b = vertex({outer * std::cos(a1), y, outer * std::sin(a1)}, {0, ny, 0}, {1, 0});
        const uint32_t c = vertex({inner * std::cos(a1), y, inner * std::sin(a1)}, {0, ny, 0}, {1, 1});
        const uint32_t d = vertex({inner * std::cos(a0), y, inner * std::sin(a0)}, {0, ny, 0}, {0, 1});
        quad(a, b, c, d);
    }
}

void MeshBuilder::Cylinder(float radius, float height, int segments, float radiusTop) {
    segments = std::clamp(segments, 3, 128);
    const float rt = radiusTop < 0 ? radius : radiusTop, hy = height * 0.5f;
    // Radius 1, top 0 and height 2 give a slope of 0.5: the normal (1, 0.5) is then square to the
    // wall, which runs along (-1, 2).
    const float slope = height > 0 ? (radius - rt) / height : 0;
    std::vector<uint32_t> bottom, top;
    ring(radius, -hy, 1, slope, segments, bottom);
    ring(rt, hy, 1, slope, segments, top);
    for (int i = 0; i < segments; ++i) {
        const size_t k = static_cast<size_t>(i);
        quad(bottom[k], bottom[k + 1], top[k + 1], top[k]);
    }
    // A radius of 0 at either end is the tip of a cone, where a cap would be only zero-area
    // triangles.
    if (radius > 0) disc(radius, -hy, -1, segments);
    if (rt > 0) disc(rt, hy, 1, segments);
}

void MeshBuilder::Tube(float radiusOuter, float radiusInner, float height, int segments) {
    segments = std::clamp(segments, 3, 128);
    const float hy = height * 0.5f;
    std::vector<uint32_t> b0, t0, b1, t1;
    ring(radiusOuter, -hy, 1, 0, segments, b0);
    ring(radiusOuter, hy, 1, 0, segments, t0);
    ring(radiusInner, -hy, -1, 0, segments, b1);
    ring(radiusInner, hy, -1, 0, segments, t1);
    for (int i = 0; i < segments; ++i) {
        const size_t k = static_cast<size_t>(i);
        quad(b0[k], b0[k + 1], t0[k + 1], t0[k]);
        quad(b1[k], b1[k + 1], t1[k + 1], t1[k]);
    }
    annulus(radiusOuter, radiusInner, hy, 1, segments);
    annulus(radiusOuter, radiusInner, -hy, -1, segments);
}

void MeshBuilder::Sphere(float radius, int segments) {
    segments = std::clamp(segments, 4, 64);
    const int rings = std::max(2, segments / 2);
    const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
    for (int j = 0; j <= rings; ++j) {
        // Latitude from -90 degrees at the bottom pole to +90 at the top. Every ring, the poles
        // included, has segments + 1 vertices, so that j * cols + i finds any vertex.
        const float phi = kPi * j / rings - 0.5f * kPi;
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * i / segments;
            const Vector3 n{std::cos(phi) * std::cos(a), std::sin(phi), std::cos(phi) * std::sin(a)};
            vertex(n * radius, n, {static_cast<float>(i) / segments, static_cast<float>(j) / rings});
        }
    }
    const uint32_t cols = static_cast<uint32_t>(segments + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(rings); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            const uint32_t a = first + j * cols + i;
            // At a pole a whole ring falls on one point, so one triangle of each quad has no area.
            // The first is left out on the bottom ring and the second on the top one; Rock() does
            // the same.
            if (j != 0) triangle(a, a + 1, a + cols + 1);
            if (j + 1 != static_cast<uint32_t>(rings)) triangle(a, a + cols + 1, a + cols);
        }
}

void MeshBuilder::Wheel(float radius, float width, float rimRatio, int segments, Color rimColor) {
    // The shapes below read the members, so the caller's placement and colour are kept here and
    // put back at the end. A return added in between would leak the changed state into the next
    // shape.
    const Vector3 pos = position_;
    const Quaternion rot = rotation_;
    const Color keep = color_;
    const float rim = radius * std::clamp(rimRatio, 0.1f, 0.95f);
    const float tread = radius * 0.05f;
    // Axis x: the y-axis shapes turned a quarter round z.
    rotation_ = rot * Quaternion::Euler(0, 0, 90);
    color_ = kRubber;
    Tube(radius - tread, rim, width, segments);
    // Tread blocks, so a turning wheel shows it turns.
    const int blocks = std::max(8, segments);
    // Arc length allotted to one block. A block fills 0.55 of it, which leaves gaps between the
    // blocks.
    const float arc = 2 * kPi * (radius - tread) / blocks;
    for (int i = 0; i < blocks; ++i) {
        const float a = 2 * kPi * (i + 0.25f) / blocks;
        // Blocks are centred half a tread above the tyre surface and are 1.2 treads thick, so
        // their feet sink in a little. For radius 1 the tyre ends at 0.95 and a block spans 0.945
        // to 1.005.
        position_ =
            pos + rot * (Quaternion::Euler(0, 0, 90) * Vector3{(radius - tread * 0.5f) * std::cos(a), 0,
                                                               (radius - tread * 0.5f) * std::sin(a)});
        // Read from the right: the block is first turned round the shape's y axis to face outward
        // at angle a, then laid over with the wheel. The angle is negated to match the (cos, sin)
        // layout in x and z, and converted to degrees for Euler().
        rotation_ = rot * Quaternion::Euler(0, 0, 90) * Quaternion::Euler(0, -a * 180 / kPi, 0);
        Box({tread * 1.2f, width * 0.92f, arc * 0.55f});
    }
    position_ = pos;
    rotation_ = rot * Quaternion::Euler(0, 0, 90);
    color_ = rimColor.a > 0.5f ? Color{rimColor.r, rimColor.g, rimColor.b, 1}
                               : Color{rimColor.r, rimColor.g, rimColor.b, 0};
    // The rim is narrower than the tyre and the hub wider than the rim, so the three side faces
    // lie at different depths and do not coincide.
    Cylinder(rim, width * 0.86f, segments);
    color_ = kSteel;
    Cylinder(rim * 0.35f, width * 0.98f, std::max(6, segments / 2));
    position_ = pos;
    rotation_ = rot;
    color_ = keep;
}

void MeshBuilder::Track(float length, float height, float width, int roadWheels) {
    const Vector3 pos = position_;
    const Quaternion rot = rotation_;
    const Color keep = color_;
    // straight is half the distance between the centres of the end arcs. Length 4 and height 0.8
    // give r = 0.4 and straight = 1.6; a track shorter than its height is held at 0 and comes out
    // longer than asked.
    const float r = height * 0.5f, straight = std::max(0.0f, length * 0.5f - r);
    std::vector<Vector2> profile;
    constexpr int kEnd = 10;
    // The two half circles are listed one after the other, counter-clockwise in (z, y). The edges
    // joining them, including the closing one, form the top and bottom runs.
    for (int i = 0; i <= kEnd; ++i) {  // front end, bottom to top
        const float a = -0.5f * kPi + kPi * i / kEnd;
        profile.push_back({straight + r * std::cos(a), r * std::sin(a)});
    }
    for (int i = 0; i <= kEnd; ++i) {  // rear end, top to bottom
        const float a = 0.5f * kPi + kPi * i / kEnd;
        profile.push_back({-straight + r * std::cos(a), r * std::sin(a)});
    }
    color_ = kRubber;
    Extrude(profile, width);
    // Grousers along the top and bottom runs.
    const float pitch = 0.22f;
    // The run's length comes from content: a huge one is bounded, not a loop without end.
    const int count = std::clamp(Mathf::ToInt(2 * straight / pitch), 1, 4096);
    // count is the number of gaps, at least 1 so the division is valid. Spacing is stretched to
    // fit, which puts a grouser exactly at each end of the run whatever the pitch.
    for (int i = 0; i <= count; ++i) {
        const float z = -straight + 2 * straight * i / count;
        // The bars are 0.05 high and centred 0.02 off the belt, so they overlap it by 0.005 and
        // show no gap.
        for (float y : {r + 0.02f, -r - 0.02f}) {
            position_ = pos + rot * Vector3{0, y, z};
            Box({width * 1.02f, 0.05f, 0.07f});
        }
    }
    // Road wheels, idler and sprocket on both faces.
    color_ = kSteel;
    const int wheels = std::max(2, roadWheels);
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < wheels; ++i) {
            const float z = wheels > 1 ? -straight + 2 * straight * i / (wheels - 1) : 0;
            const bool end = i == 0 || i == wheels - 1;
            // The end wheels sit on the centre line and the ones between are smaller and lower.
            // Their undersides line up: 0.8 r for the ends, 0.35 r + 0.45 r for the rest. Each
            // disc is centred on the belt's side face, so half its thickness stands out.
            position_ = pos + rot * Vector3{side * width * 0.5f, end ? 0 : -r * 0.35f, z};
            rotation_ = rot * Quaternion::Euler(0, 0, 90);
            Cylinder(end ? r * 0.8f : r * 0.45f, 0.06f, 14);
        }
    }
    position_ = pos;
    rotation_ = rot;
    color_ = keep;
}

void MeshBuilder::Rock(float radius, int seed, float roughness, bool smooth, int segments) {
    segments = std::clamp(segments, 5, 32);
    const int rings = std::max(3, segments / 2);
    // The waves add up to at most 1 either way, so the radius stays within radius * (1 ±
    // roughness). The limit of 0.5 keeps the surface at least half a radius from the centre and
    // stops it folding through itself.
    roughness = std::clamp(roughness, 0.0f, 0.5f);
    // Bumps from a few seeded waves over the direction: smooth, tileless and the same at the seam.
    uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 12345u;
    // Each call advances the shared state, and unsigned overflow simply wraps. The top 24 bits fit
    // a float exactly, so the result is at least 0 and below 1. Adding, removing or moving a draw
    // changes the stone that an existing seed gives.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    Vector3 waves[5];
    float phases[5];
    for (int i = 0; i < 5; ++i) {
        waves[i] =
            Vector3{next() * 2 - 1, next() * 2 - 1, next() * 2 - 1}.normalized() * (1.5f + 2.5f * next());
        phases[i] = next() * 2 * kPi;
    }
    const auto surface = [&](Vector3 dir) {
        float bump = 0;
        for (int i = 0; i < 5; ++i) bump += std::sin(Vector3::Dot(dir, waves[i]) + phases[i]) / 5.0f;
        return dir * (radius * (1 + roughness * bump));
    };
    std::vector<Vector3> grid;
    for (int j = 0; j <= rings; ++j) {
        const float phi = kPi * j / rings - 0.5f * kPi;
        for (int i = 0; i <= segments; ++i) {
            // The modulo makes the last column use the very angle of the first, so both sides of
            // the seam get identical points and no crack opens.
            const float a = 2 * kPi * (i % segments) / segments;
            grid.push_back(
                surface({std::cos(phi) * std::cos(a), std::sin(phi), std::cos(phi) * std::sin(a)}));
        }
    }
    const int cols = segments + 1;
    const auto at = [&](int i, int j) { return grid[static_cast<size_t>(j * cols + i)]; };
    if (smooth) {
        const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
        for (int j = 0; j <= rings; ++j)
            for (int i = 0; i <= segments; ++i) {
                // Normal from the neighbours on the surface.
                const Vector3 p = at(i, j);
                // The wrap skips the duplicate seam column: with 10 segments, columns 0 and 10
                // both use neighbours 1 and 9 and so get the same normal. Up and down there is no
                // wrap, so the end rings use a one-sided difference.
                const Vector3 du = at((i + 1) % segments, j) - at((i + segments - 1) % segments, j);
                const Vector3 dv = at(i, std::min(j + 1, rings)) - at(i, std::max(j - 1, 0));
                Vector3 n = Vector3::Cross(du, dv).normalized();
                if (Vector3::Dot(n, p) < 0) n = n * -1.0f;
                // At the poles the sideways neighbours practically coincide and the cross product
                // has no dependable direction, so the direction from the centre stands in. A
                // length below 0.5 after normalising means the same failure elsewhere.
                if (j == 0 || j == rings || n.magnitude() < 0.5f) n = p.normalized();
                vertex(p, n, {p.x, p.z});
            }
        for (int j = 0; j < rings; ++j)
            for (int i = 0; i < segments; ++i) {
                const uint32_t a = first + static_cast<uint32_t>(j * cols + i);
                const uint32_t c = static_cast<uint32_t>(cols);
                if (j != 0) triangle(a, a + 1, a + c + 1);
                if (j + 1 != rings) triangle(a, a + c + 1, a + c);
            }
        return;
    }
    // Each facet gets three vertices of its own with one shared normal, which is what makes the
    // edges look hard. The sum a + b + c points from the centre to the facet, so the test turns
    // the normal outward.
    const auto facet = [&](Vector3 a, Vector3 b, Vector3 c) {
        Vector3 n = Vector3::Cross(c - a, b - a).normalized();
        if (Vector3::Dot(n, a + b + c) < 0) n = n * -1.0f;
        triangle(vertex(a, n, {a.x, a.z}), vertex(b, n, {b.x, b.z}), vertex(c, n, {c.x, c.z}));
    };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            if (j != 0) facet(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            if (j + 1 != rings) facet(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
}

void MeshBuilder::Extrude(const std::vector<Vector2>& profileZY, float width) {
    // Too few points for an area add nothing to the mesh, and the caller is not told.
    if (profileZY.size() < 3) return;
    std::vector<Vector2> pts = profileZY;
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
        // Shoelace sum, twice the signed area; x holds z here. A negative sum means a clockwise
        // outline, which is reversed because both Triangulate() and the side normals below depend
        // on the direction.
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(pts.begin(), pts.end());
    const float hx = width * 0.5f;
    // Caps: the profile's plane is (z, y), so its normal x.
    const std::vector<int> tris = Triangulate(pts);
    // Both caps use the same triangles in the same order, although they face opposite ways;
    // Build() turns the ones that disagree with their normal.
    for (float side : {-1.0f, 1.0f}) {
        const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
        for (const Vector2& p : pts) vertex({side * hx, p.y, p.x}, {side, 0, 0}, {p.x, p.y});
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            triangle(first + static_cast<uint32_t>(tris[t]), first + static_cast<uint32_t>(tris[t + 1]),
                     first + static_cast<uint32_t>(tris[t + 2]));
    }
    // Sides: flat per edge; a counter-clockwise (z, y) outline has its outside to the right of each edge.
    float run = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
        const Vector2 d = b - a;
        const float len = d.magnitude();
        // Repeated points would divide by zero in the normal. The edge is skipped without leaving
        // a hole, as its two ends are in the same place.
        if (len < 1e-6f) continue;
        // The edge direction turned right, in (x, y, z) order. A bottom edge running towards +z
        // has d = (1, 0) and gives (0, -1, 0), facing down.
        const Vector3 n{0, -d.x / len, d.y / len};
        const uint32_t v0 = vertex({-hx, a.y, a.x}, n, {run, -hx}), v1 = vertex({hx, a.y, a.x}, n, {run, hx});
        const uint32_t v2 = vertex({hx, b.y, b.x}, n, {run + len, hx}),
                       v3 = vertex({-hx, b.y, b.x}, n, {run + len, -hx});
        quad(v0, v1, v2, v3);
        run += len;
    }
}

MeshData MeshBuilder::Build() {
    MeshData out = std::move(mesh_);
    // A moved-from mesh has no guaranteed content, so it is reset explicitly. Placement and colour
    // are left as they were and carry over to the next mesh.
    mesh_ = MeshData{};
    for (size_t t = 0; t + 2 < out.indices.size(); t += 3) {
        uint32_t& b = out.indices[t + 1];
        uint32_t& c = out.indices[t + 2];
        const Vector3 pa = out.positions[out.indices[t]], pb = out.positions[b], pc = out.positions[c];
        // The cross product is taken as c before b, so a triangle is kept when it runs clockwise
        // seen from the side its normals point to. (0,0,0), (1,0,0), (0,0,1) gives +y and stays as
        // it is for an upward normal. Triangles with no area give 0 and are left alone.
        const Vector3 face = Vector3::Cross(pc - pa, pb - pa);
        const Vector3 n = out.normals[out.indices[t]] + out.normals[b] + out.normals[c];
        if (Vector3::Dot(face, n) < 0) std::swap(b, c);
    }
    if (!out.positions.empty()) {
        Vector3 lo = out.positions.front(), hi = lo;
        for (const Vector3& p : out.positions) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        out.boundsMin = lo;
        out.boundsMax = hi;
    }
    out.version = 1;
    return out;
}

// ---------------------------------------------------------------------------------------------------

namespace {

// One part line split into words: the first is the shape, words with '=' become values and the
// rest are flags.
struct PartLine {
    std::string shape;
    std::map<std::string, std::string, std::less<>> values;
    std::vector<std::string> flags;
};

// Strict on each item: stof() throws on an empty or non-numeric one, and the count of characters
// used catches trailing text such as "1.5m". On failure out may hold the numbers read so far.
// Empty text fails too, while a single trailing comma passes.
bool ParseNumbers(const std::string& text, std::vector<float>& out) {
    out.clear();
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        try {
            size_t used = 0;
            out.push_back(std::stof(item, &used));
            if (used != item.size()) return false;
        } catch (...) {
            return false;
        }
    }
    return !out.empty();
}

// Typed access to one line's values. Each getter notes its key as known, even when it is absent,
// and a bad value is recorded while reading goes on, so callers check once, through finish(),
// after the last read. It refers to the PartLine, which must outlive it.
class PartReader {
public:
    explicit PartReader(const PartLine& line) : line_(line) {}

    float number(const char* key, float fallback) {
        used_.push_back(key);
        auto it = line_.values.find(key);
        if (it == line_.values.end()) return fallback;
        std::vector<float> v;
        if (!ParseNumbers(it->second, v) || v.size() != 1) fail(std::string(key) + ": expected one number");
        return v.empty() ? fallback : v[0];
    }
    int integer(const char* key, int fallback) {
        // Goes through number(), so a fraction is accepted and rounded: 7.6 gives 8.
        return Mathf::ToInt(std::round(number(key, static_cast<float>(fallback))));
    }
    Vector3 vec3(const char* key, Vector3 fallback) {
        used_.push_back(key);
        auto it = line_.values.find(key);
        if (it == line_.values.end()) return fallback;
        std::vector<float> v;
        if (!ParseNumbers(it->second, v) || v.size() != 3) {
            fail(std::string(key) + ": expected x,y,z");
            return fallback;
        }
        return {v[0], v[1], v[2]};
    }
    Vector2 vec2(const char* key, Vector2 fallback) {
        used_.push_back(key);
        auto it = line_.values.find(key);
        if (it == line_.values.end()) return fallback;
        std::vector<float> v;
        if (!ParseNumbers(it->second, v) || v.size() != 2) {
            fail(std::string(key) + ": expected two numbers");
            return fallback;
        }
        return {v[0], v[1]};
    }
    std::vector<float> list(const char* key) {
        used_.push_back(key);
        std::vector<float> v;
        auto it = line_.values.find(key);
        if (it == line_.values.end() || !ParseNumbers(it->second, v))
            fail(std::string(key) + ": expected numbers");
        return v;
    }
    std::optional<Color> color(const char* key) {
        used_.push_back(key);
        auto it = line_.values.find(key);
        // An absent key and a bad value both return nullopt; only the bad one records an error.
        if (it == line_.values.end()) return std::nullopt;
        Color c;
        if (!Color::FromHex(it->second, c)) {
            fail(std::string(key) + ": expected #RRGGBB");
            return std::nullopt;
        }
        return c;
    }
    std::string text(const char* key, const char* fallback) {
        used_.push_back(key);
        auto it = line_.values.find(key);
        return it == line_.values.end() ? std::string(fallback) : it->second;
    }
    bool flag(const char* name) {
        used_.push_back(name);
        return std::find(line_.flags.begin(), line_.flags.end(), name) != line_.flags.end();
    }
    void fail(std::string message) {
        // Only the first message is kept, so later errors that follow from it do not hide the
        // cause.
        if (error_.empty()) error_ = std::move(message);
    }
    /// The first problem, including keys nobody asked for.
    std::string finish() {
        // A key counts as unknown if this shape did not read it, so "top" is refused on a box
        // though a cylinder accepts it. Calling this before all getters have run would reject
        // valid keys.
        for (const auto& [k, v] : line_.values)
            if (std::find(used_.begin(), used_.end(), k) == used_.end()) fail("unknown key '" + k + "'");
        for (const auto& f : line_.flags)
            if (std::find(used_.begin(), used_.end(), f) == used_.end()) fail("unknown word '" + f + "'");
        return error_;
    }

private:
    const PartLine& line_;
    std::vector<std::string> used_;
    std::string error_;
};

// Turns shapes built along y to lie along x or z. Any other text means no turn; the caller has
// already recorded the error.
Quaternion AxisRotation(const std::string& axis) {
    if (axis == "x") return Quaternion::Euler(0, 0, 90);
    if (axis == "z") return Quaternion::Euler(90, 0, 0);
    return Quaternion::identity();
}

}  // namespace

std::optional<MeshData> BuildMeshFromParts(const std::vector<std::string>& parts, std::string* error) {
    MeshBuilder b;
    const auto failAt = [&](size_t i, const std::string& msg) {
        // Numbered from 1, with blank entries counted, so the number matches the position in
        // parts. error may be null.
        if (error) *error = "shape " + std::to_string(i + 1) + " '" + parts[i] + "': " + msg;
        return std::nullopt;
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        PartLine line;
        std::stringstream ss(parts[i]);
        std::string word;
        while (ss >> word) {
            if (line.shape.empty()) {
                line.shape = word;
                continue;
            }
            const size_t eq = word.find('=');
            if (eq == std::string::npos)
                line.flags.push_back(word);
            else
                line.values[word.substr(0, eq)] = word.substr(eq + 1);
        }
        if (line.shape.empty()) continue;
        PartReader r(line);
        const Vector3 at = r.vec3("at", {0, 0, 0});
        const Quaternion rot = Quaternion::Euler(r.vec3("rot", {0, 0, 0}));
        const std::string axis = r.text("axis", "y");
        if (axis != "x" && axis != "y" && axis != "z") r.fail("axis: expected x, y or z");
        // paint is read only when no valid color is given, so a line with both is refused:
        // finish() reports paint as an unknown key.
        if (auto c = r.color("color"))
            b.SetFixedColor(*c);
        else
            b.SetPaint(r.color("paint").value_or(Color::white()));
        // The axis turn is on the right and so acts first, in the shape's own space; rot then
        // turns the result.
        b.SetPlacement(at, rot * AxisRotation(axis));
        // Read before the shape is known, like the keys above, so every shape accepts it. Boxes
        // cap it at 4, which means a rounded box gets 4 steps per edge by default.
        const int seg = r.integer("seg", 20);
        if (line.shape == "box") {
            b.Box(r.vec3("size", {1, 1, 1}), r.number("round", 0), r.vec2("taper", {1, 1}), std::min(seg, 4));
        } else if (line.shape == "cylinder") {
            b.Cylinder(r.number("r", 0.5f), r.number("h", 1), seg, r.number("top", -1));
        } else if (line.shape == "tube") {
            b.Tube(r.number("r", 0.5f), r.number("inner", 0.4f), r.number("h", 1), seg);
        } else if (line.shape == "sphere") {
            b.Sphere(r.number("r", 0.5f), seg);
        } else if (line.shape == "wheel") {
            const std::optional<Color> rimPaint = r.color("rimpaint");
            Color rim = r.color("rim").value_or(Color{0.75f, 0.75f, 0.72f, 1});
            // Alpha 0 makes rim a fixed colour whatever it was parsed as. rimpaint overrides it
            // with alpha 1, so Wheel() treats the rim as paint.
            rim.a = 0;
            if (rimPaint) rim = Color{rimPaint->r, rimPaint->g, rimPaint->b, 1};
            b.Wheel(r.number("r", 0.5f), r.number("w", 0.3f), r.number("rimsize", 0.6f), seg, rim);
        } else if (line.shape == "rock") {
            b.Rock(r.number("r", 0.5f), r.integer("seed", 1), r.number("rough", 0.25f), r.flag("smooth"),
                   std::min(seg, 32));
        } else if (line.shape == "track") {
            b.Track(r.number("l", 4), r.number("h", 0.8f), r.number("w", 0.6f), r.integer("wheels", 5));
        } else if (line.shape == "extrude") {
            const std::vector<float> pts = r.list("pts");
            if (pts.size() < 6 || pts.size() % 2) r.fail("pts: expected at least three z,y pairs");
            std::vector<Vector2> profile;
            // An odd last number is ignored here; the error recorded above still rejects the line
            // once finish() runs.
            for (size_t k = 0; k + 1 < pts.size(); k += 2) profile.push_back({pts[k], pts[k + 1]});
            b.Extrude(profile, r.number("w", 1));
        } else {
            return failAt(i, "unknown shape '" + line.shape +
                                 "' (known: box, cylinder, tube, sphere, rock, wheel, track, extrude)");
        }
        if (std::string e = r.finish(); !e.empty()) return failAt(i, e);
    }
    return b.Build();
}

}  // namespace engine
