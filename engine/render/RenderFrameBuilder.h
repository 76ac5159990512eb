#pragma once
#include "engine/render/RenderFrame.h"

namespace engine {

class World;

/// Fills `out` (cleared first) from the world's enabled cameras (by depth), shown mesh and sprite
/// renderers, live particles and the first enabled directional light. Pointers in the frame stay
/// valid until the next frame step changes or destroys the assets.
void BuildRenderFrame(World& world, RenderFrame& out);

}  // namespace engine
