#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// Draw commands of the UI widget model. Rects are in canvas pixels of the reference canvas
// (referenceWidth x referenceHeight), origin top-left, y down. The window maps the whole canvas onto
// the window with one uniform scale, centred.

/// fillMethod: 0 none, 1 horizontal, 2 vertical, 3 radial 360 (clockwise). fillOrigin: horizontal
/// 0 left / 1 right; vertical 0 bottom / 1 top; radial 0 bottom / 1 right / 2 top / 3 left.
struct UiImageCmd {
    Rect rect;
    Color color = Color::white();
    const TextureData* texture = nullptr;
    Rect uvRect{0, 0, 1, 1};  ///< the part of the texture shown, in texture coordinates (origin bottom-left)
    float fillAmount = 1;
    int fillMethod = 0;
    int fillOrigin = 0;
    bool pressed = false;
    bool disabled = false;
};

/// alignment 0..8 = upper-left, upper-center, upper-right, middle-left, ... lower-right. Text wraps at
/// the rect's width and may overflow it vertically.
struct UiTextCmd {
    Rect rect;
    std::string text;
    float fontSize = 24;
    Color color{0.196f, 0.196f, 0.196f, 1};
    int alignment = 4;
    bool bold = false;
};

/// A horizontal slider fills from the left, a vertical one from the bottom.
struct UiSliderCmd {
    Rect rect;
    float normalizedValue = 0;
    Color background{0.8f, 0.8f, 0.8f, 1}, fill = Color::white(), handle = Color::white();
    bool vertical = false;
};

struct UiCmd {
    std::variant<UiImageCmd, UiTextCmd, UiSliderCmd> cmd;
};

struct UiDrawList {
    float referenceWidth = 1280, referenceHeight = 720;
    std::vector<UiCmd> cmds;  // back to front
};

}  // namespace engine
