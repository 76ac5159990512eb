#pragma once

#include <string>

#include "engine/core/Math.h"

namespace app {

/// One input or window event, already translated out of SDL.
///
/// Pointers: the mouse is pointerId -1 (left), -2 (right), -3 (middle); touches are 0, 1, 2... in the
/// order fingers went down (a lifted finger frees its number). positionRef is in reference canvas
/// coordinates (top-left origin, y down) of the UI most recently drawn.
/// Keys use the engine's key names ("A".."Z", "Alpha0".."Alpha9", "Space", "Return", "Escape",
/// "LeftArrow", "F1", "LeftShift"...). Auto-repeat is not reported.
/// Controller events carry the axis or button name in `key` and the controller's id in `pointerId`.
/// Axes are -1..1 with up and right positive (triggers 0..1) and a small dead zone; buttons are
/// 1 when pressed and 0 when released.
struct PlatformEvent {
    enum Kind {
        PointerDown,
        PointerUp,
        PointerMove,
        KeyDown,
        KeyUp,
        Text,
        Quit,
        Resize,
        ControllerAxis,
        ControllerButton,
        Scroll,    ///< wheel notches in value, positive away from the player
        AppPause,  ///< value 1 minimised (in the background), 0 restored
        AppFocus   ///< value 1 focus gained, 0 lost
    } kind = Quit;
    engine::Vector2 positionRef{0, 0};
    int pointerId = 0;
    std::string key;
    std::string text;
    float value = 0;
    int width = 0, height = 0;  // Resize: the new window size
};

}  // namespace app
