// A world's settings store: in memory unless the world is given one; the facade follows the world.
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

namespace {

[[maybe_unused]] const bool g_worldPrefs = [] {
    WorldPartHooks& hooks = WorldParts();
    hooks.defaultPrefs = [] { return std::shared_ptr<PrefsStore>(std::make_shared<MemoryPrefsStore>()); };
    hooks.prefsCurrent = [](PrefsStore* store) { PlayerPrefs::SetCurrent(store); };
    return true;
}();

}  // namespace

}  // namespace engine
