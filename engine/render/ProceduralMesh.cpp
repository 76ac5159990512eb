/*
 * Keeps one built mesh per distinct list of shape lines and puts it on the object's MeshRenderer,
 * at Awake and again on each Rebuild. The cache compares lines exactly and in order.
 */
#include "engine/render/ProceduralMesh.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

CSIM_REFLECT(ProceduralMesh) {
    CSIM_FIELD(parts);
    CSIM_METHOD(Rebuild);
}

std::shared_ptr<MeshData> ProceduralMesh::MeshFor(const std::vector<std::string>& lines, std::string* error) {
    static std::mutex mutex;
    static std::map<std::vector<std::string>, std::shared_ptr<MeshData>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(lines); it != cache.end()) return it->second;
    std::optional<MeshData> mesh = BuildMeshFromParts(lines, error);
    // Failures are not cached, so every call with bad lines parses them again and fills the error
    // text.
    if (!mesh) return nullptr;
    auto shared = std::make_shared<MeshData>(std::move(*mesh));
    cache.emplace(lines, shared);
    return shared;
}

void ProceduralMesh::Awake() {
    Rebuild();
}

void ProceduralMesh::Rebuild() {
    std::string error;
    std::shared_ptr<MeshData> mesh = MeshFor(parts, &error);
    // A bad line leaves the renderer with the mesh it already had.
    if (!mesh) {
        Log().error("{}: ProceduralMesh.parts: {}", gameObject()->path(), error);
        return;
    }
    auto* renderer = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
    renderer->customMesh = std::move(mesh);
}

}  // namespace engine
