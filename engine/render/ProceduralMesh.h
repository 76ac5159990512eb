#pragma once
// Gives the MeshRenderer on its object a mesh built from toolkit shapes (engine/render/MeshBuilder.h),
// one shape per line of `parts`. Objects with the same lines share one mesh, so thirty copies of a
// machine upload it once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

class ProceduralMesh : public Behaviour {
    CSIM_CLASS(ProceduralMesh, Behaviour)
public:
    /// "box size=2,1,3 round=0.1 at=0,1,0", "wheel r=0.5 w=0.35", ... (docs/content-format.md).
    std::vector<std::string> parts;

    /// Builds (or finds) the mesh for `parts` and hands it to the MeshRenderer, adding one if missing.
    void Awake() override;
    /// Call after changing `parts`.
    void Rebuild();

    /// The shared mesh for these lines, or null with `error` set when a line is malformed.
    static std::shared_ptr<MeshData> MeshFor(const std::vector<std::string>& lines, std::string* error);
};

}  // namespace engine
