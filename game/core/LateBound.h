#pragma once
// Finding the level's other scripts and calling them "if present": a missing script skips the
// call, and what a call throws is logged and swallowed so the caller's step still runs. Calls are
// typed (FindLive<T>, CallOn); by-name calls remain only where content names the method (a hole
// layout), and the content test checks those names.
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

/// The first live behaviour of the class (active ones first); null when none lives.
engine::Behaviour* FindLiveOfType(const engine::TypeInfo& type);
template <class T>
T* FindLive() {
    return static_cast<T*>(FindLiveOfType(T::StaticType()));
}
/// The first active and enabled behaviour of the class; null when none.
engine::Behaviour* FindActiveOfType(const engine::TypeInfo& type);
template <class T>
T* FindActive() {
    return static_cast<T*>(FindActiveOfType(T::StaticType()));
}

/// Calls `method` on the target when there is one; what it throws is logged under `what`.
template <class T, class C, class... P, class... A>
bool CallOn(T* target, void (C::*method)(P...), std::string_view what, A&&... args) {
    if (!target) return false;
    try {
        (target->*method)(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        engine::Log().error("{}{}{}: {}", what, what.empty() ? "" : ": ", target->typeInfo().name, e.what());
    }
    return true;
}

/// Calls a reflected method by name, for names content gives (the content test checks them); false when the
/// target is null or lacks the method. What the method throws is logged under `what` and swallowed, so the
/// caller's step still runs.
bool CallIfPresent(engine::Object* target, std::string_view method, const engine::Arg& arg = {},
                   std::string_view what = "");

}  // namespace game
