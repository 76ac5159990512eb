/*
 * Turns a reported change of pause or focus state into callbacks on behaviours. The lifecycle
 * object filters out repeats at once, in the caller; an accepted change is posted to the
 * dispatcher, and the components are gathered only when that task runs.
 */
#include "engine/services/ApplicationEvents.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/services/Services.h"

namespace engine {

namespace {

template <class F>
void Broadcast(World& world, const char* what, F call) {
    std::vector<Ref<Component>> targets;
    world.VisitComponents(false, [&](Component* c) {
        if (dynamic_cast<Behaviour*>(c) != nullptr) targets.emplace_back(c);
        return true;
    });
    // Calls start after the visit has ended, and each target is checked again at its turn, because
    // an earlier callback may have destroyed or disabled it.
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        world.SafeCall(c, what, [&] { call(*static_cast<Behaviour*>(c)); });
    }
}

bool Post(World& world, bool value, bool pause) {
    Services& s = world.services();
    // Tested before the state changes, so no change is recorded that could not be delivered.
    if (!s.lifecycle || !s.dispatcher) return false;
    if (!(pause ? s.lifecycle->ChangePaused(value) : s.lifecycle->ChangeFocused(value))) return false;
    // The queued task holds a bare pointer, so the world must still exist when it runs.
    World* w = &world;
    s.dispatcher->Post([w, value, pause] {
        if (pause)
            Broadcast(*w, "OnApplicationPause", [value](Behaviour& b) { b.OnApplicationPause(value); });
        else
            Broadcast(*w, "OnApplicationFocus", [value](Behaviour& b) { b.OnApplicationFocus(value); });
    });
    return true;
}

}  // namespace

bool PostApplicationPause(World& world, bool paused) {
    return Post(world, paused, true);
}

bool PostApplicationFocus(World& world, bool focused) {
    return Post(world, focused, false);
}

}  // namespace engine
