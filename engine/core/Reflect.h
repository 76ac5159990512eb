/*
 * Turns a class's reflection table into a stored TypeInfo, choosing at compile time which
 * factories and call paths the class supports. Register stores the basic record, then hands a
 * TypeBuilder for it to the reflect function to complete.
 */
#pragma once
// Include in the .cpp that holds a CSIM_REFLECT table.
#include "engine/core/World.h"

namespace engine {

template <class T>
template <class R, class I>
void TypeBuilder<T>::bind(MethodInfo& mi, I invoke) {
    if constexpr (std::is_same_v<R, Coroutine>) {
        mi.start = invoke;
        // For a T that is no Behaviour, a coroutine method leaves call unset and is reachable
        // through start alone.
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            // Called by name (a UI binding, Invoke, SendMessage): run it as a coroutine.
            mi.call = [invoke](Object* o, const Arg& a) { static_cast<T*>(o)->StartCoroutine(invoke(o, a)); };
        }
    } else {
        mi.call = invoke;
    }
}

template <class T, class Reflect>
const TypeInfo& TypeRegistry::Register(const char* name, Reflect reflect) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    // A root class names itself as Super and gets no base.
    if constexpr (!std::is_same_v<T, typename T::Super>) info->base = &T::Super::StaticType();
    info->callbackMask = T::csimCallbackMask();
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
        info->addTo = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    }
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                  std::is_copy_constructible_v<T>) {
        info->clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    // Stored before reflect runs, so the builder writes into the record the registry owns.
    TypeInfo& stored = Add(std::move(info));
    TypeBuilder<T> builder(stored);
    reflect(builder);
    return stored;
}

}  // namespace engine
