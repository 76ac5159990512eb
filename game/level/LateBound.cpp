/*
 * Lets level code use classes it knows only by name, through the engine's type registry. The two
 * finders turn a class name into a component, and CallIfPresent and ReadRefList then reach its
 * methods and fields through the same type information. Absence is an ordinary result: a null
 * target or unknown class gives null, false or an empty list, while a method missing from a
 * present target is also logged.
 */
#include "game/level/LateBound.h"

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace game {

using namespace engine;

Behaviour* FindLiveByClass(std::string_view className) {
    World* w = World::current();
    const TypeInfo* type = TypeRegistry::Find(className);
    if (!w || !type) return nullptr;
    Behaviour* found = nullptr;
    for (bool includeInactive : {false, true}) {
        w->VisitComponents(includeInactive, [&](Component* c) {
            if (!c->typeInfo().IsA(*type)) return true;
            found = dynamic_cast<Behaviour*>(c);
            // True continues the visit, so a match that is not a Behaviour leaves found null and
            // the search goes on.
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

Behaviour* FindInChildrenByClass(GameObject* root, std::string_view className) {
    const TypeInfo* type = TypeRegistry::Find(className);
    if (!root || !type) return nullptr;
    for (Component* c : root->GetComponentsInChildren<Component>(true))
        if (c->typeInfo().IsA(*type)) return dynamic_cast<Behaviour*>(c);
    return nullptr;
}

bool CallIfPresent(Object* target, std::string_view method, const Arg& arg, std::string_view what) {
    if (!target) return false;
    const MethodInfo* m = target->typeInfo().FindMethod(method);
    if (!m || !m->call) {
        Log().error("{} has no method '{}' (known: {})", target->typeInfo().name, method,
                    target->typeInfo().KnownMethods());
        return false;
    }
    // The result tells whether the method was reached, not whether it succeeded: a std::exception
    // is logged and still gives true. Exceptions of other types pass through to the caller.
    try {
        m->call(target, arg);
    } catch (const std::exception& e) {
        Log().error("{}{}{}.{}: {}", what, what.empty() ? "" : ": ", target->typeInfo().name, method,
                    e.what());
    }
    return true;
}

std::vector<Object*> ReadRefList(Object* target, std::string_view field) {
    std::vector<Object*> out;
    if (!target) return out;
    const FieldInfo* f = target->typeInfo().FindField(field);
    // A single reference reads as a list of one, so callers need not know which the class holds.
    if (f && f->kind == FieldKind::Ref && f->readRef) {
        if (Object* o = f->readRef(f->address(target))) out.push_back(o);
        return out;
    }
    if (!f || f->kind != FieldKind::List || f->elementKind != FieldKind::Ref || !f->readRef) return out;
    void* addr = f->address(target);
    // Null elements are kept, so positions in the result match those in the field.
    for (size_t i = 0; i < f->listSize(addr); ++i) out.push_back(f->readRef(f->listElement(addr, i)));
    return out;
}

}  // namespace game
