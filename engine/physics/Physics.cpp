/*
 * Forwards static physics calls to the PhysicsSystem of the current world and keeps the table of
 * layer names. Each forwarding call looks the world up again, so it follows a change of world.
 * Without a world the lookup logs an error; setters then do nothing and queries return a neutral
 * result. The layer names need no world and are shared by the whole process.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

// Filled on first use, so it is ready even for calls made during static initialization. Slots not
// named here start empty, which marks them as unnamed.
std::array<std::string, LayerMask::kLayerCount>& LayerNames() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

// May return null; callers must check before use.
PhysicsSystem* System() {
    World* w = World::current();
    if (!w) {
        Log().error("Physics: no current world");
        return nullptr;
    }
    return &w->GetSystem<PhysicsSystem>();
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = LayerNames();
    // Empty slots are skipped, so an empty name gives -1 and not the first unnamed layer. When two
    // layers share a name, the lower index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return LayerNames()[static_cast<size_t>(layer)];
}

// An empty name frees the slot. Duplicates are not checked, and masks made earlier keep their
// bits, as they hold indices and not names.
void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log().error("LayerMask.SetLayerName: layer must be 0-31 (got {})", layer);
        return;
    }
    LayerNames()[static_cast<size_t>(layer)] = std::string(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        // Unknown names add nothing and are not reported. "Water" (4) and "UI" (5) give 16 + 32 =
        // 48.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

Vector3 Physics::gravity() {
    PhysicsSystem* s = System();
    // Falls back to earth gravity, so callers get a usable vector without a world.
    return s ? s->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) {
    // Without a world the value is dropped, not kept for a later one.
    if (PhysicsSystem* s = System()) s->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    PhysicsSystem* s = System();
    return s ? s->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (PhysicsSystem* s = System()) s->queriesHitTriggers = value;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    PhysicsSystem* s = System();
    // The null pointer tells the system that no hit details are wanted.
    return s && s->Raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    PhysicsSystem* s = System();
    // Without a world, hit is left untouched: read it only when this returns true.
    return s && s->Raycast(origin, direction, &hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    PhysicsSystem* s = System();
    return s ? s->RaycastAll(origin, direction, maxDistance, layerMask, q) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    PhysicsSystem* s = System();
    return s ? s->OverlapSphere(center, radius, layerMask, q) : std::vector<Collider*>{};
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsSystem* s = System()) s->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsSystem* s = System();
    return s && s->GetIgnoreLayerCollision(a, b);
}

void Physics::SyncTransforms() {
    if (PhysicsSystem* s = System()) s->SyncTransforms();
}

}  // namespace engine
