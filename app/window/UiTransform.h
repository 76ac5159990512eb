#pragma once

#include "engine/core/Math.h"

namespace app {

/// Maps the reference canvas onto the window: one uniform scale that fits the whole canvas, centred,
/// with bars on the longer side when the aspect differs. A widget model that sizes its canvas to the
/// window's aspect (the "match width or height" rule) gets the full window with no bars.
struct UiTransform {
    float scale = 1, offsetX = 0, offsetY = 0;

    engine::Vector2 toWindow(engine::Vector2 ref) const {
        return {ref.x * scale + offsetX, ref.y * scale + offsetY};
    }
    engine::Vector2 toReference(engine::Vector2 window) const {
        return {(window.x - offsetX) / scale, (window.y - offsetY) / scale};
    }
};

UiTransform ComputeUiTransform(float windowWidth, float windowHeight, float referenceWidth,
                               float referenceHeight);

}  // namespace app
