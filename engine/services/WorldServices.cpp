// A world's services: headless unless the world is given others; the facades follow the world, and
// the platform's callbacks join each frame before it starts.
#include "engine/core/World.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/Services.h"

namespace engine {

namespace {

[[maybe_unused]] const bool g_worldServices = [] {
    WorldPartHooks& hooks = WorldParts();
    hooks.defaultServices = [] { return std::make_shared<Services>(Services::Headless()); };
    hooks.servicesCurrent = [](Services* services) { Services::SetCurrent(services); };
    hooks.quitRequested = [](Services& s) { return s.app && s.app->quitRequested(); };
    hooks.frameBegins = [](Services& s, double unscaledTime) {
        if (s.dispatcher) s.dispatcher->Drain(unscaledTime);
    };
    return true;
}();

}  // namespace

}  // namespace engine
