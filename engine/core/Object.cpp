/*
 * Gives each engine object a slot in a process-wide table and keeps the registry of reflected
 * types. Constructing an Object takes a slot; destroying it bumps that slot's generation, which is
 * how a Ref holding the old pair starts to read as null. Type records sit in a table keyed by
 * name, and member lookups walk from a class up its base chain, so a derived class's entry hides a
 * base entry of the same name.
 */
#include "engine/core/Object.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

namespace detail {
namespace {
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace

std::vector<Slot>& ObjectRegistry::slots() {
    // Starts with one placeholder entry, so the first acquired index is 1 and 0 stays free to mean
    // null.
    static std::vector<Slot> slots(1);
    return slots;
}

uint32_t ObjectRegistry::acquire(Object* object) {
    auto& s = slots();
    auto& free = freeSlots();
    if (!free.empty()) {
        uint32_t i = free.back();
        free.pop_back();
        // The generation stays as release left it: a slot first used at generation 1 comes back at
        // 2, so a Ref made for the former object still fails the comparison.
        s[i].object = object;
        return i;
    }
    s.push_back(Slot{object, 1});
    return static_cast<uint32_t>(s.size() - 1);
}

void ObjectRegistry::release(uint32_t index) {
    auto& s = slots();
    s[index].object = nullptr;
    // Skip 0 on wrap-around so that an all-zero handle never matches.
    if (++s[index].generation == 0) s[index].generation = 1;
    freeSlots().push_back(index);
}

void ThrowNullRef(const char* typeName) {
    throw NullReferenceException(std::string("null reference to ") + typeName +
                                 " (the object was never set or has been destroyed)");
}
}  // namespace detail

Object::Object() : slot_(detail::ObjectRegistry::acquire(this)) {}
Object::Object(const Object& other) : name_(other.name_), slot_(detail::ObjectRegistry::acquire(this)) {}
Object::~Object() {
    detail::ObjectRegistry::release(slot_);
}

const TypeInfo& Object::typeInfo() const {
    return StaticType();
}
const TypeInfo& Object::StaticType() {
    // The static runs the lambda once; a second Add under the same name would throw.
    static const TypeInfo& info = []() -> const TypeInfo& {
        auto t = std::make_unique<TypeInfo>();
        t->name = "Object";
        return TypeRegistry::Add(std::move(t));
    }();
    return info;
}

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "none";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
    }
    return "?";
}

// Comparing addresses is enough because the registry holds one record per name.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethodByKey(const std::array<char, 16>& key) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.memberKey == key) return &m;
    return nullptr;
}

namespace {
// Takes the list as a pointer to member, so fields and methods share one walk. A type with no
// entries in its whole chain gives "none" rather than an empty string.
template <class List, class Get>
std::string JoinNames(const TypeInfo* start, List TypeInfo::*list, Get get) {
    std::string out;
    for (const TypeInfo* t = start; t; t = t->base)
        for (const auto& item : t->*list) {
            if (!out.empty()) out += ", ";
            out += get(item);
        }
    return out.empty() ? "none" : out;
}
}  // namespace

std::string TypeInfo::KnownFields() const {
    return JoinNames(this, &TypeInfo::fields, [](const FieldInfo& f) { return f.name; });
}
std::string TypeInfo::KnownMethods() const {
    return JoinNames(this, &TypeInfo::methods, [](const MethodInfo& m) { return m.name; });
}

namespace {
// std::less<> lets Find look up a string_view without building a std::string.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& typeTable() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> table;
    return table;
}
}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& t = typeTable();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : typeTable()) out.push_back(t.get());
    return out;
}

// Takes ownership. The record sits behind a unique_ptr, so the returned reference and the base
// pointers of other types stay valid as more types are added.
TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    auto& t = typeTable();
    auto [it, inserted] = t.emplace(info->name, std::move(info));
    if (!inserted) throw std::logic_error("class '" + it->first + "' is reflected twice");
    return *it->second;
}

}  // namespace engine
