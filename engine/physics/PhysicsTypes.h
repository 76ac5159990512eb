#pragma once
// Plain value types shared by the physics components, the system and game code.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// How AddForce and friends interpret their vector.
enum class ForceMode {
    Force = 0,           ///< newtons, applied over the fixed step, mass-dependent
    Impulse = 1,         ///< newton-seconds, at once, mass-dependent
    VelocityChange = 2,  ///< m/s, at once, ignores mass
    Acceleration = 5,    ///< m/s^2, over the fixed step, ignores mass
};

/// Frozen axes of a rigid body; combine with |. Values match the usual engine's so scenes keep them.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

/// Axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 extents;  ///< half the size, metres

    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const;
    bool Intersects(const Bounds& o) const;
    void Encapsulate(Vector3 p);
    void Encapsulate(const Bounds& o);
};

struct ContactPoint {
    Vector3 point;         ///< world space
    Vector3 normal;        ///< world space, pointing from the other collider towards this one
    float separation = 0;  ///< negative while penetrating, metres
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What OnCollisionEnter/Stay/Exit receive: everything describes the OTHER side.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< null when the other side is static
    Transform* transform = nullptr;
    Vector3 relativeVelocity;            ///< other minus this, m/s
    Vector3 impulse;                     ///< total of this step's contact impulses, N*s
    std::vector<ContactPoint> contacts;  ///< empty on Exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  ///< of the rigid body when there is one, else of the collider
    Vector3 point;
    Vector3 normal;
    float distance = 0;  ///< metres from the ray origin
};

struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction.normalized() * distance; }
};

/// Physics layers 0-31 and their names (project-wide, like the usual engine's tag manager).
struct LayerMask {
    int value = 0;

    static constexpr int kLayerCount = 32;
    static constexpr int kDefaultLayer = 0;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;

    /// -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// Empty for an unnamed layer.
    static std::string LayerToName(int layer);
    /// Names layer 0-31; built-in names are Default, TransparentFX, Ignore Raycast, Water, UI.
    static void SetLayerName(int layer, std::string_view name);
    /// Bit mask of the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
};

}  // namespace engine
