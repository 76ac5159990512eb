#pragma once
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

class Component;
class TypeInfo;
class World;

/// Adds what a component of a folder above this one shows (particles, collider wires) to a frame.
using FrameAddition = void (*)(const Component& c, RenderFrame& out);
/// Registers the addition of a component class (and its subclasses); `debugCollidersOnly`: only when
/// the frame asks for collider wires. Registered at static initialisation by the class's folder.
bool RegisterFrameAddition(const TypeInfo& type, FrameAddition add, bool debugCollidersOnly = false);
/// Where a frame's quality level comes from (level 5 until a source is set).
bool SetFrameQualitySource(int (*level)(World& world));
/// A wire of unlit line segments, drawn over everything (debug shapes).
void AddWire(RenderFrame& out, const std::vector<Vector3>& points, bool loop, Color color);
/// A circle of `radius` around `centre` in the plane of the unit vectors a and b, through `m`.
std::vector<Vector3> Circle(const Matrix4x4& m, Vector3 centre, Vector3 a, Vector3 b, float radius);

/// Fills `out` (cleared first) from the world's enabled cameras (by depth), shown mesh, line and sprite
/// renderers, live particles, the first enabled directional light and the device's quality level.
/// Pointers in the frame stay valid until the next frame step changes or destroys the assets.
void BuildRenderFrame(World& world, RenderFrame& out, const RenderFrameOptions& options = {});

}  // namespace engine
