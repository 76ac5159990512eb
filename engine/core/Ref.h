#pragma once
// Generation-checked handles to engine objects. A Ref reads as null once its target is destroyed,
// also after the world that owned it is gone; it never dangles.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

/// Thrown when a null Ref is dereferenced; the frame loop catches it per callback and logs it.
class NullReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
/// Process-wide slot table: index 0 is never used, so an all-zero Ref is null.
struct ObjectRegistry {
    static std::vector<Slot>& slots();
    static uint32_t acquire(Object* object);
    static void release(uint32_t index);
};
[[noreturn]] void ThrowNullRef(const char* typeName);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);  // defined in Object.h, which knows Object's layout
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : index_(other.rawIndex()), generation_(other.rawGeneration()) {}

    T* get() const {
        if (index_ == 0) return nullptr;
        const auto& slot = detail::ObjectRegistry::slots()[index_];
        return slot.generation == generation_ ? static_cast<T*>(slot.object) : nullptr;
    }
    T* operator->() const {
        T* p = get();
        if (!p) detail::ThrowNullRef(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    operator T*() const { return get(); }

    uint32_t rawIndex() const { return index_; }
    uint32_t rawGeneration() const { return generation_; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine

// Defines the constructor from a pointer, which needs Object complete.
#include "engine/core/Object.h"
