// Live particles in the render frame.
#include "engine/anim/ParticleSystem.h"
#include "engine/render/RenderFrameBuilder.h"

namespace engine {

namespace {

[[maybe_unused]] const bool g_particles =
    RegisterFrameAddition(ParticleSystem::StaticType(), [](const Component& c, RenderFrame& out) {
        static_cast<const ParticleSystem&>(c).CollectParticles(out.particles);
    });

}  // namespace

}  // namespace engine
