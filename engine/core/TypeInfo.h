#pragma once
// Reflection: one table per class, written once next to its definition with CSIM_REFLECT.
// It serves everything that works by name: scene fields, UI bindings, Invoke, StartCoroutine by
// name, SendMessage, the automation driver and tests.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Coroutine;
class Behaviour;
class Event;

enum class FieldKind { Int, Float, Bool, String, Vector2, Vector3, Quaternion, Color, Ref, List, Event };

/// Callable argument: none, int, float, bool, text or an object.
using Arg = std::variant<std::monostate, int, float, bool, std::string, Object*>;
enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* ArgKindName(ArgKind k);

/// Stores `value` in an integer of `size` bytes (1, 2, 8; anything else is 4) at `addr`: the
/// width an Int field's valueSize gives.
inline void WriteSizedInt(void* addr, size_t size, long long value) {
    switch (size) {
        case 1:
            *static_cast<int8_t*>(addr) = static_cast<int8_t>(value);
            break;
        case 2:
            *static_cast<int16_t*>(addr) = static_cast<int16_t>(value);
            break;
        case 8:
            *static_cast<int64_t*>(addr) = static_cast<int64_t>(value);
            break;
        default:
            *static_cast<int32_t*>(addr) = static_cast<int32_t>(value);
            break;
    }
}

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind elementKind = FieldKind::Int;  ///< for lists
    /// Target class of a Ref field or of a list of Refs (looked up lazily: a class may refer to itself).
    const TypeInfo* refType() const { return refTypeFn ? &refTypeFn() : nullptr; }
    const TypeInfo& (*refTypeFn)() = nullptr;
    bool isEnum = false;
    uint8_t valueSize = 0;  ///< bytes of an Int or Float value (of the element, for lists)
    std::function<void*(Object*)> address;
    // Ref fields: assign (checks the target's class; false when it does not match) and read.
    bool (*assignRef)(void* addr, Object* target) = nullptr;
    Object* (*readRef)(const void* addr) = nullptr;
    // List fields.
    size_t (*listSize)(const void* addr) = nullptr;
    void (*listResize)(void* addr, size_t n) = nullptr;
    void* (*listElement)(void* addr, size_t i) = nullptr;
    /// Set when the table names a setter for the field (CSIM_FIELD_SET).
    std::function<void(Object*, const std::function<bool(void*)>&)> writeThrough;

    bool hasSetter() const { return static_cast<bool>(writeThrough); }
    /// The one way to write a field by reflection (scene loading, Instantiate, the driver): `fill`
    /// writes the new value at the address it is given and returns whether it did. With a setter,
    /// that address is a copy of the current value, handed to the setter when fill succeeds;
    /// otherwise it is the member itself.
    void Write(Object* o, const std::function<bool(void*)>& fill) const {
        if (writeThrough)
            writeThrough(o, fill);
        else
            fill(address(o));
    }
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool returnsCoroutine = false;
    std::array<char, 16> memberKey{};  ///< bytes of the member pointer, to find a method by member
    std::function<void(Object*, const Arg&)> call;
    std::function<Coroutine(Object*, const Arg&)> start;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    unsigned callbackMask = 0;  ///< behaviours: which per-frame callbacks the class overrides
    std::function<Component*(GameObject&)> addTo;  ///< null for abstract classes and assets
    std::function<std::unique_ptr<Component>(const Component&)> clone;

    bool IsA(const TypeInfo& other) const;
    /// Searches this class, then its bases.
    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    const MethodInfo* FindMethodByKey(const std::array<char, 16>& key) const;
    std::string KnownFields() const;
    std::string KnownMethods() const;
};

struct TypeRegistry {
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    static TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    template <class T, class Reflect>
    static const TypeInfo& Register(const char* name, Reflect reflect);
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class F>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<F, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_integral_v<F> || std::is_enum_v<F>)
        return FieldKind::Int;
    else if constexpr (std::is_floating_point_v<F>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<F, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<F, Vector2>)
        return FieldKind::Vector2;
    else if constexpr (std::is_same_v<F, Vector3>)
        return FieldKind::Vector3;
    else if constexpr (std::is_same_v<F, Quaternion>)
        return FieldKind::Quaternion;
    else if constexpr (std::is_same_v<F, Color>)
        return FieldKind::Color;
    else if constexpr (IsRef<F>::value)
        return FieldKind::Ref;
    else if constexpr (std::is_same_v<F, Event>)
        return FieldKind::Event;
    else if constexpr (IsVector<F>::value)
        return FieldKind::List;
    else
        static_assert(sizeof(F) == 0, "field type not supported by reflection");
}

template <class F>
void FillKind(FieldInfo& f, FieldKind& kind) {
    kind = KindOf<F>();
    if constexpr (IsRef<F>::value) {
        using Target = typename IsRef<F>::Target;
        f.refTypeFn = &Target::StaticType;
        f.assignRef = [](void* addr, Object* target) {
            if (!target) {
                *static_cast<F*>(addr) = nullptr;
                return true;
            }
            auto* typed = dynamic_cast<Target*>(target);
            if (!typed) return false;
            *static_cast<F*>(addr) = Ref<Target>(typed);
            return true;
        };
        f.readRef = [](const void* addr) -> Object* { return static_cast<const F*>(addr)->get(); };
    }
    if constexpr (std::is_enum_v<F>) f.isEnum = true;
    if constexpr (std::is_integral_v<F> || std::is_enum_v<F> || std::is_floating_point_v<F>)
        f.valueSize = static_cast<uint8_t>(sizeof(F));
}

template <class F>
void Describe(FieldInfo& f) {
    FillKind<F>(f, f.kind);
    if constexpr (IsVector<F>::value) {
        using E = typename IsVector<F>::Element;
        static_assert(!IsVector<E>::value, "lists of lists are not supported");
        FillKind<E>(f, f.elementKind);
        f.listSize = [](const void* a) { return static_cast<const F*>(a)->size(); };
        f.listResize = [](void* a, size_t n) { static_cast<F*>(a)->resize(n); };
        f.listElement = [](void* a, size_t i) -> void* { return &(*static_cast<F*>(a))[i]; };
    }
}

template <class M>
std::array<char, 16> MemberKey(M m) {
    static_assert(sizeof(M) <= 16);
    std::array<char, 16> key{};
    std::memcpy(key.data(), &m, sizeof(M));
    return key;
}

template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    else if constexpr (std::is_pointer_v<D>)
        return ArgKind::Object;
    else
        static_assert(sizeof(D) == 0, "method argument must be int, float, bool, string or object pointer");
}

template <class A>
std::decay_t<A> ArgAs(const Arg& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&a)) return *b;
        if (auto* i = std::get_if<int>(&a)) return *i != 0;
        return false;
    } else if constexpr (std::is_integral_v<D>) {
        if (auto* i = std::get_if<int>(&a)) return static_cast<D>(*i);
        if (auto* f = std::get_if<float>(&a)) return static_cast<D>(*f);
        return D{};
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        if (auto* i = std::get_if<int>(&a)) return static_cast<D>(*i);
        return D{};
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        if (auto* s = std::get_if<std::string>(&a)) return D(*s);
        return D{};
    } else {
        using P = std::remove_pointer_t<D>;
        if (auto* o = std::get_if<Object*>(&a)) return dynamic_cast<P*>(*o);
        return nullptr;
    }
}
}  // namespace detail

/// Fills a TypeInfo; used inside CSIM_REFLECT bodies through CSIM_FIELD and CSIM_METHOD.
template <class T>
class TypeBuilder {
public:
    using Type = T;
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class C>
    TypeBuilder& field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        detail::Describe<F>(f);
        f.address = [member](Object* o) -> void* { return &(static_cast<T*>(o)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A field written through `setter` (which may clamp, refresh or notify) by everything that
    /// writes fields by name; the member stays readable as it is.
    template <class F, class C, class S, class V>
    TypeBuilder& field(const char* name, F C::*member, void (S::*setter)(V)) {
        static_assert(std::is_base_of_v<S, T> && std::is_same_v<std::decay_t<V>, F>,
                      "the setter takes the field's type");
        static_assert(detail::KindOf<F>() != FieldKind::Ref && detail::KindOf<F>() != FieldKind::Event &&
                          detail::KindOf<F>() != FieldKind::List,
                      "setters are for value fields (numbers, text, vectors, colours)");
        field(name, member);
        info_.fields.back().writeThrough = [member, setter](Object* o,
                                                            const std::function<bool(void*)>& fill) {
            T* self = static_cast<T*>(o);
            F value = self->*member;
            if (fill(&value)) (self->*setter)(std::move(value));
        };
        return *this;
    }

    template <class R, class C>
    TypeBuilder& method(const char* name, R (C::*m)()) {
        MethodInfo mi = base<R>(name, m);
        mi.arg = ArgKind::None;
        auto invoke = [m](Object* o, const Arg&) -> R { return (static_cast<T*>(o)->*m)(); };
        bind<R>(mi, invoke);
        info_.methods.push_back(std::move(mi));
        return *this;
    }

    template <class R, class C, class A>
    TypeBuilder& method(const char* name, R (C::*m)(A)) {
        MethodInfo mi = base<R>(name, m);
        mi.arg = detail::ArgKindOf<A>();
        auto invoke = [m](Object* o, const Arg& a) -> R {
            return (static_cast<T*>(o)->*m)(detail::ArgAs<A>(a));
        };
        bind<R>(mi, invoke);
        info_.methods.push_back(std::move(mi));
        return *this;
    }

private:
    template <class R, class M>
    MethodInfo base(const char* name, M m) {
        static_assert(std::is_void_v<R> || std::is_same_v<R, Coroutine>,
                      "callable methods return void or Coroutine");
        MethodInfo mi;
        mi.name = name;
        mi.memberKey = detail::MemberKey(m);
        mi.returnsCoroutine = std::is_same_v<R, Coroutine>;
        return mi;
    }
    template <class R, class I>
    void bind(MethodInfo& mi, I invoke);

    TypeInfo& info_;
};

/// Bits of TypeInfo::callbackMask: the callbacks a behaviour class overrides.
struct CallbackBit {
    static constexpr unsigned Update = 1u, FixedUpdate = 2u, LateUpdate = 4u;
    static constexpr unsigned TriggerEnter = 8u, TriggerStay = 16u, TriggerExit = 32u;
    static constexpr unsigned CollisionEnter = 64u, CollisionStay = 128u, CollisionExit = 256u;
    static constexpr unsigned Contacts = 8u | 16u | 32u | 64u | 128u | 256u;
};

namespace detail {
template <class C, class R, class... A>
constexpr bool Overrides(R (C::*)(A...)) {
    return !std::is_same_v<C, ::engine::Behaviour>;
}
}  // namespace detail

}  // namespace engine

// One bit of csimCallbackMask: set when Self's class (not Behaviour) defines the callback.
#define CSIM_CALLBACK_BIT(method, bit)         \
    if constexpr (requires { &Self::method; }) \
        if (::engine::detail::Overrides(&Self::method)) mask |= ::engine::CallbackBit::bit;

// Declares a reflected class; put it first in the class body. Base is the direct base class.
#define CSIM_CLASS(T, Base)                                                    \
public:                                                                        \
    using Super = Base;                                                        \
    using csimSelf = T;                                                        \
    static const ::engine::TypeInfo& StaticType();                             \
    const ::engine::TypeInfo& typeInfo() const override {                      \
        return StaticType();                                                   \
    }                                                                          \
    template <class Self = T>                                                  \
    static unsigned csimCallbackMask() {                                       \
        unsigned mask = 0;                                                     \
        if constexpr (requires { &Self::Update; })                             \
            mask |= ::engine::detail::Overrides(&Self::Update) ? 1u : 0u;      \
        if constexpr (requires { &Self::FixedUpdate; })                        \
            mask |= ::engine::detail::Overrides(&Self::FixedUpdate) ? 2u : 0u; \
        if constexpr (requires { &Self::LateUpdate; })                         \
            mask |= ::engine::detail::Overrides(&Self::LateUpdate) ? 4u : 0u;  \
        CSIM_CALLBACK_BIT(OnTriggerEnter, TriggerEnter)                        \
        CSIM_CALLBACK_BIT(OnTriggerStay, TriggerStay)                          \
        CSIM_CALLBACK_BIT(OnTriggerExit, TriggerExit)                          \
        CSIM_CALLBACK_BIT(OnCollisionEnter, CollisionEnter)                    \
        CSIM_CALLBACK_BIT(OnCollisionStay, CollisionStay)                      \
        CSIM_CALLBACK_BIT(OnCollisionExit, CollisionExit)                      \
        return mask;                                                           \
    }                                                                          \
                                                                               \
private:

// Defines the reflection table of T; write it in T's namespace, followed by a block that lists
// CSIM_FIELD(name) and CSIM_METHOD(name) entries.
#define CSIM_REFLECT(T)                                                                                     \
    static void csim_reflect_##T(::engine::TypeBuilder<T>& r);                                              \
    const ::engine::TypeInfo& T::StaticType() {                                                             \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::Register<T>(#T, &csim_reflect_##T); \
        return info;                                                                                        \
    }                                                                                                       \
    [[maybe_unused]] static const ::engine::TypeInfo& csim_registered_##T = T::StaticType();                \
    static void csim_reflect_##T([[maybe_unused]] ::engine::TypeBuilder<T>& r)

#define CSIM_FIELD(name) r.field(#name, &std::remove_reference_t<decltype(r)>::Type::name)
#define CSIM_FIELD_SET(name, setter)                                  \
    r.field(#name, &std::remove_reference_t<decltype(r)>::Type::name, \
            &std::remove_reference_t<decltype(r)>::Type::setter)
#define CSIM_METHOD(name) r.method(#name, &std::remove_reference_t<decltype(r)>::Type::name)
