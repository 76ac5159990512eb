// The render frame's quality level follows the device's.
#include "engine/core/World.h"
#include "engine/render/RenderFrameBuilder.h"
#include "engine/services/DeviceService.h"
#include "engine/services/Services.h"

namespace engine {

namespace {

[[maybe_unused]] const bool g_frameQuality = SetFrameQualitySource(
    [](World& world) { return world.services().device ? world.services().device->qualityLevel() : 5; });

}  // namespace

}  // namespace engine
