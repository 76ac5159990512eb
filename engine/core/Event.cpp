/*
 * Delivers an event's value to its scene-wired bindings and then to its code listeners. Each
 * binding is resolved at call time to an object, then to a reflected method by name, so a target
 * that has gone or a method that is unknown costs one skipped call and not the whole event.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Active instances first, as the usual engine's lookup by class does; an inactive one serves when
// no active one exists.
Object* FindLiveInstance(const std::string& className) {
    World* w = World::current();
    const TypeInfo* type = TypeRegistry::Find(className);
    if (!w || !type) return nullptr;
    Object* found = nullptr;
    for (bool includeInactive : {false, true}) {
        w->VisitComponents(includeInactive, [&](Component* c) {
            if (!c->typeInfo().IsA(*type)) return true;
            found = c;
            return false;
        });
        if (found) return found;
    }
    return nullptr;
}
}  // namespace

void Event::Invoke(const Arg& value) const {
    // Copies: a call may rewire this event.
    auto bindingsCopy = bindings;
    auto listenersCopy = listeners_;
    for (const EventBinding& b : bindingsCopy) {
        Object* c = b.instanceOf.empty() ? b.target.get() : FindLiveInstance(b.instanceOf);
        if (!c && !b.instanceOf.empty()) {
            // The flag exists when the binding was set through SetInstanceTarget; with instanceOf
            // filled in directly it is null and the skip is silent.
            if (b.missingLogged && !*b.missingLogged) {
                *b.missingLogged = true;
                Log().warn("event: no live {} for '{}'; call skipped (logged once)", b.instanceOf, b.method);
            }
            continue;
        }
        if (!c) {
            Log().warn("event: the target of '{}' is gone; call skipped", b.method);
            continue;
        }
        const MethodInfo* m = c->typeInfo().FindMethod(b.method);
        if (!m || !m->call) {
            Log().error("event: {} has no method '{}' (known: {})", c->typeInfo().name, b.method,
                        c->typeInfo().KnownMethods());
            continue;
        }
        const Arg& arg = b.dynamic ? value : b.argument;
        // The target is a component or a GameObject. Either one leads to the owning object and so
        // to the world that wraps the call; for a GameObject its transform stands in as the
        // component passed to SafeCall.
        auto* comp = dynamic_cast<Component*>(c);
        auto* go = comp ? comp->gameObject() : dynamic_cast<GameObject*>(c);
        World* w = go ? go->world() : nullptr;
        if (w)
            w->SafeCall(comp ? comp : go->transform(), m->name.c_str(), [&] { m->call(c, arg); });
        else
            m->call(c, arg);
    }
    for (auto& fn : listenersCopy) {
        try {
            fn(value);
        } catch (const std::exception& e) {
            Log().error("event listener: {}", e.what());
        }
    }
}

}  // namespace engine
