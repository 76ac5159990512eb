#pragma once

#include "engine/render/RenderFrame.h"
#include "engine/ui/UiDrawList.h"

namespace app {

/// A stand-in construction site and menu for trying the window backend without the game: ground,
/// an excavator, props, dust, a title, buttons (normal, pressed, disabled), a slider and fill gauges.
/// `time` in seconds animates it. Textures live for the program's lifetime.
void FillDemoFrame(engine::RenderFrame& frame, engine::UiDrawList& ui, float time);

}  // namespace app
