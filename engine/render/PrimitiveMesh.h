#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// The built-in meshes, in the standard primitive sizes.
enum class PrimitiveType { Box, Cylinder, Sphere, Capsule, Plane, Quad };

/// Indexed triangle list in model space (left-handed, y up, z forward).
///
/// Winding: each triangle (a, b, c) is counter-clockwise when seen from outside with x to the right and
/// y up, so cross(c - a, b - a) points out of the surface. A view matrix that flips z into a right-handed
/// GL view space keeps screen positions unchanged, so these are GL_CCW front faces there.
/// UV (0, 0) is the bottom-left of a texture.
struct MeshData {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    /// Optional, one per vertex: rgb, and alpha 1 for paint (times the material colour) or 0 for a
    /// fixed colour. Missing means white paint.
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    Vector3 boundsMin, boundsMax;
    uint64_t version = 0;  ///< bump after changing the contents so renderers re-upload
};

/// Box 1x1x1 centred; Cylinder height 2 radius 0.5; Sphere radius 0.5; Capsule height 2 radius 0.5
/// (all centred on the origin, axis y); Plane 10x10 in XZ facing +y; Quad 1x1 in XY facing -z.
/// Built once on first use; the reference stays valid for the program's lifetime.
const MeshData& GetPrimitiveMesh(PrimitiveType type);

/// "Box"/"Cube", "Cylinder", "Sphere", "Capsule", "Plane", "Quad" (exact case).
std::optional<PrimitiveType> PrimitiveFromName(std::string_view name);

std::string_view PrimitiveName(PrimitiveType type);

}  // namespace engine
