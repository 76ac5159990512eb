/*
 * Searches the current world's components by reflected type and calls methods by name; a missing
 * world, object or method yields null or false, and a std::exception thrown by the called method
 * ends in the log.
 */
#include "game/core/LateBound.h"

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace game {

using namespace engine;

Behaviour* FindLiveOfType(const TypeInfo& type) {
    World* w = World::current();
    if (!w) return nullptr;
    Behaviour* found = nullptr;
    // Active components get a full pass of their own first, so an inactive one is returned only
    // when no active one matches.
    for (bool includeInactive : {false, true}) {
        w->VisitComponents(includeInactive, [&](Component* c) {
            if (!c->typeInfo().IsA(type)) return true;
            found = dynamic_cast<Behaviour*>(c);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

Behaviour* FindActiveOfType(const TypeInfo& type) {
    World* w = World::current();
    if (!w) return nullptr;
    Behaviour* found = nullptr;
    w->VisitComponents(false, [&](Component* c) {
        if (!c->typeInfo().IsA(type)) return true;
        found = dynamic_cast<Behaviour*>(c);
        return found == nullptr;
    });
    return found;
}

bool CallIfPresent(Object* target, std::string_view method, const Arg& arg, std::string_view what) {
    if (!target) return false;
    const MethodInfo* m = target->typeInfo().FindMethod(method);
    if (!m || !m->call) {
        Log().error("{} has no method '{}' (known: {})", target->typeInfo().name, method,
                    target->typeInfo().KnownMethods());
        return false;
    }
    try {
        m->call(target, arg);
    } catch (const std::exception& e) {
        Log().error("{}{}{}.{}: {}", what, what.empty() ? "" : ": ", target->typeInfo().name, method,
                    e.what());
    }
    // A method that threw still counts as called, so true does not say that it finished its work.
    return true;
}

}  // namespace game
