#pragma once
// Base of everything a Ref can point at: scene objects, components and assets.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

struct TypeInfo;
class World;

class Object {
public:
    Object();
    /// A copy is a new object: it gets its own slot and generation, never the original's.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    virtual const TypeInfo& typeInfo() const;
    static const TypeInfo& StaticType();

    const std::string& name() const { return name_; }
    virtual void SetName(std::string_view n) { name_ = n; }
    /// Unique within the process for this object's lifetime.
    int GetInstanceID() const { return static_cast<int>(slot_); }

    uint32_t refSlot() const { return slot_; }
    uint32_t refGeneration() const { return detail::ObjectRegistry::slots()[slot_].generation; }

protected:
    std::string name_;

private:
    uint32_t slot_ = 0;
};

template <class T>
Ref<T>::Ref(T* target) {
    if (target) {
        const Object* o = target;
        index_ = o->refSlot();
        generation_ = o->refGeneration();
    }
}

template <class T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}

}  // namespace engine
