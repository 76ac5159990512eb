#pragma once
// The app going to the background and coming back, and losing and regaining focus. The window (and
// the driver's "app pause" / "app resume") report changes; behaviours hear them as
// OnApplicationPause(bool) and OnApplicationFocus(bool) at the dispatcher's point in the frame.
#include <atomic>

namespace engine {

class World;

/// The last reported state of the app.
class AppLifecycle {
public:
    bool paused() const { return paused_.load(); }
    bool focused() const { return focused_.load(); }
    /// Records a state; false when it was the state already.
    bool ChangePaused(bool v) { return paused_.exchange(v) != v; }
    bool ChangeFocused(bool v) { return focused_.exchange(v) != v; }

private:
    std::atomic<bool> paused_{false};
    std::atomic<bool> focused_{true};
};

/// Queues OnApplicationPause(paused) for every enabled behaviour on an active object, in hierarchy
/// order. A repeat of the state already reported sends nothing and returns false.
bool PostApplicationPause(World& world, bool paused);
/// Queues OnApplicationFocus(focused), as above.
bool PostApplicationFocus(World& world, bool focused);

}  // namespace engine
