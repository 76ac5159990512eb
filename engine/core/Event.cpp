#include "engine/core/Event.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Event::Invoke(const Arg& value) const {
    // Copies: a call may rewire this event.
    auto bindingsCopy = bindings;
    auto listenersCopy = listeners_;
    for (const EventBinding& b : bindingsCopy) {
        Object* c = b.target.get();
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
