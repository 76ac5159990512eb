#pragma once
// Turns the shown widget tree into draw commands for the window's UI painter.
#include "engine/core/World.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

/// Replaces out's commands with one per shown image, text and self-drawn slider, back to front
/// (canvases by sortingOrder, then hierarchy order), with pressed and disabled looks of the controls
/// and fill amounts. Also brings slider and scrollbar handles up to date with their values.
void BuildUiDrawList(World& world, UiDrawList& out);

}  // namespace engine
