#pragma once
// A polyline drawn as a camera-facing ribbon: ropes, guide lines, markings on the fly.
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace engine {

class LineRenderer : public Renderer {
    CSIM_CLASS(LineRenderer, Renderer)
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other) = default;

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Grows or shrinks the list; new points repeat the last one (or the origin).
    void SetPositionCount(int count);
    /// Ignored outside 0..positionCount()-1.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }

    /// World space, or the object's local space when `useWorldSpace` is off.
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float width = 0.1f;  ///< metres; 0 draws a one-pixel line
    /// Multiplied by the material colour when there is a material.
    Color color = Color::white();
    /// Joins the last point back to the first.
    bool loop = false;
};

}  // namespace engine
