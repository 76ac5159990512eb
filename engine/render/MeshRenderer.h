#pragma once
// Renderers draw their object with a material. `sharedMaterial` is usually an asset used by many
// renderers; `material()` switches this renderer to its own copy so changes stay local.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

class Renderer : public Component {
    CSIM_CLASS(Renderer, Component)
public:
    ~Renderer() override;

    /// The renderer's own copy of its material, made from sharedMaterial (or a default material) on
    /// first use; sharedMaterial then points at the copy.
    Material* material();
    /// Makes `m` this renderer's material without copying it.
    void SetMaterial(Material* m) { sharedMaterial = m; }
    bool hasOwnMaterial() const { return own_ && sharedMaterial.get() == own_.get(); }
    /// Drawn this frame: enabled on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }

    Ref<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

protected:
    Renderer() = default;
    /// A copy that used its own material gets its own copy of that material.
    Renderer(const Renderer& other);

private:
    std::unique_ptr<Material> own_;
};

class MeshRenderer : public Renderer {
    CSIM_CLASS(MeshRenderer, Renderer)
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;

    /// The primitive named by `mesh` ("Box", "Cylinder", ...); Box when the name is unknown.
    PrimitiveType primitive() const;

    std::string mesh = "Box";
    /// Replaces the primitive when set (generated terrain, piles); shared between copies.
    std::shared_ptr<MeshData> customMesh;
};

}  // namespace engine
