#pragma once

#include <filesystem>
#include <optional>

namespace app {

/// Opens the window and shows the demo scene for `frames` frames (until closed when frames <= 0),
/// with the music loop playing. With `screenshot`, the last frame is saved there as a PNG.
/// Returns 0 on success, 1 if the window cannot open or the screenshot cannot be written.
int RunWindowDemo(int frames, std::optional<std::filesystem::path> screenshot, int targetFps = 60);

}  // namespace app
