#pragma once
#include "engine/render/RenderFrame.h"

namespace engine {

class World;

/// Fills `out` (cleared first) from the world's enabled cameras (by depth), shown mesh, line and sprite
/// renderers, live particles, the first enabled directional light and the device's quality level.
/// Pointers in the frame stay valid until the next frame step changes or destroys the assets.
void BuildRenderFrame(World& world, RenderFrame& out, const RenderFrameOptions& options = {});

}  // namespace engine
