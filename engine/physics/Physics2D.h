#pragma once
// 2D triggers in the XY plane (the UI plane): colliders use their object's world transform
// (position x, y; rotation about z; scale x, y). Each fixed step the overlapping pairs are found
// with a separating-axis test and OnTriggerEnter2D / Stay2D / Exit2D are sent to the behaviours of
// both objects (and of their Rigidbody2D's objects). A pair reports only if at least one side has a
// Rigidbody2D and at least one side is a trigger. Bodies are not simulated: they move with their
// transforms.
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Camera;
class Rigidbody2D;
class Physics2DSystem;

class Rigidbody2D : public Component {
    CSIM_CLASS(Rigidbody2D, Component)
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D&) = default;
    // 2D bodies always follow their transforms: the puzzle board has no 2D dynamics.
    bool simulated = true;  ///< false: its colliders report nothing
};

class Collider2D : public Component {
    CSIM_CLASS(Collider2D, Component)
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    bool isTrigger = false;
    Vector2 offset;  ///< object-local, before scale

    Rigidbody2D* attachedRigidbody() const;
    /// Convex outline in world XY, counter-clockwise; circles are approximated by a polygon.
    virtual void WorldPolygon(std::vector<Vector2>& out) const = 0;
    /// Whether a world XY point lies inside.
    bool OverlapPoint(Vector2 p) const;

protected:
    void OnEnableChanged(bool nowEnabled) override;
    void OnDestroyInternal() override;
    /// Object-local point (offset applied) to world XY.
    Vector2 ToWorld(Vector2 local) const;

private:
    friend class Physics2DSystem;
    Physics2DSystem* system_ = nullptr;
};

class BoxCollider2D : public Collider2D {
    CSIM_CLASS(BoxCollider2D, Collider2D)
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;
    Vector2 size = Vector2(1, 1);
    void WorldPolygon(std::vector<Vector2>& out) const override;
};

/// Points are object-local; a concave outline is tested as its convex hull.
class PolygonCollider2D : public Collider2D {
    CSIM_CLASS(PolygonCollider2D, Collider2D)
public:
    PolygonCollider2D() = default;
    PolygonCollider2D(const PolygonCollider2D&) = default;
    std::vector<Vector2> points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    void WorldPolygon(std::vector<Vector2>& out) const override;
};

class CircleCollider2D : public Collider2D {
    CSIM_CLASS(CircleCollider2D, Collider2D)
public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D&) = default;
    float radius = 0.5f;  ///< scaled by the larger of the x and y scale
    void WorldPolygon(std::vector<Vector2>& out) const override;
};

class Physics2DSystem : public WorldSystem {
public:
    FramePhase framePhase() const override { return FramePhase::Physics; }
    /// After the 3D physics step.
    static constexpr int kPriority = 10;
    explicit Physics2DSystem(World& world) : world_(world) {}
    ~Physics2DSystem() override;
    int priority() const override { return kPriority; }
    void OnFixedStep(World& world, float dt) override;
    /// Finds the overlapping pairs and sends the callbacks (OnFixedStep calls it).
    void Step();

    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    size_t overlappingPairCount() const { return current_.size(); }

    /// Colliders under a screen point (reference pixels, top-left origin, as the UI has them) seen
    /// through `camera` (the main camera when null), topmost first: nearest to the camera, then the
    /// higher sprite sorting order, then the later registered. Each collider is tested in the plane
    /// z = its object's world z. Empty without a camera.
    std::vector<Collider2D*> PointerHits(Vector2 positionRef, const Camera* camera = nullptr) const;

    /// Separating-axis test of two convex polygons (either winding).
    static bool PolygonsOverlap(const std::vector<Vector2>& a, const std::vector<Vector2>& b);

private:
    struct Entry {
        Collider2D* collider = nullptr;
        Ref<Collider2D> ref;
        std::vector<Vector2> poly;
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
    };
    struct Pair {
        uint32_t a = 0, b = 0;  ///< instance ids, a < b
        Ref<Collider2D> ra, rb;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    void SendExitsFor(Collider2D* c);
    void Send(Collider2D* self, Collider2D* other, int kind);

    World& world_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> order_;
    std::vector<Pair> current_, next_;
};

}  // namespace engine
