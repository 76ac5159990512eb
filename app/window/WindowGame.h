#pragma once
// The windowed run: the real game in a desktop window, with sound, keyboard, pointer, touch and
// game controller, optionally driven by an automation script.
#include <ostream>

#include "app/CommandLine.h"

namespace app {

/// Opens a 1280x720 resizable window (F11 or Alt+Enter for fullscreen), loads the start scene and
/// runs frames until the window closes or the game quits. Each frame steps the world by the real
/// elapsed time (at most 0.1 s; exactly 1/N with --fps N), draws it and paces to the game's target
/// frame rate. --script runs the automation driver with frames of exactly 1/60 s, as headless runs do,
/// and returns its status; --frames N stops after N frames; --screenshot FILE saves the final picture.
/// Returns 1 when the window, the world or the start scene cannot be made, or the screenshot fails.
int RunWindowed(const CommandLine& cl, std::ostream& out, std::ostream& err);

}  // namespace app
