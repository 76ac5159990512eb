/*
 * Gives a renderer its private material on demand and carries it through copying. Both paths keep
 * one rule: the private copy is in use exactly while sharedMaterial points at own_.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(Renderer) {
    CSIM_FIELD(sharedMaterial);
    CSIM_FIELD(castShadows);
    CSIM_FIELD(receiveShadows);
}
CSIM_REFLECT(MeshRenderer) {
    CSIM_FIELD(mesh);
}

Renderer::~Renderer() = default;

Renderer::Renderer(const Renderer& other)
    : Component(other),
      sharedMaterial(other.sharedMaterial),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows) {
    if (other.hasOwnMaterial()) {
        own_ = std::make_unique<Material>(*other.own_);
        own_->SetName(other.own_->name());
        // The initialiser list took the other renderer's private material, so this must be
        // repointed or both objects would share it.
        sharedMaterial = own_.get();
    }
}

Material* Renderer::material() {
    if (hasOwnMaterial()) return own_.get();
    Material* shared = sharedMaterial.get();
    auto copy = shared ? std::make_unique<Material>(*shared) : std::make_unique<Material>();
    copy->SetName((shared ? shared->name() : std::string("Default-Material")) + " (Instance)");
    // Frees an earlier private copy that SetMaterial had switched away from; pointers to it become
    // invalid.
    own_ = std::move(copy);
    sharedMaterial = own_.get();
    return own_.get();
}

PrimitiveType MeshRenderer::primitive() const {
    return PrimitiveFromName(mesh).value_or(PrimitiveType::Box);
}

}  // namespace engine
