// The scene builder's field writes: plain values, vectors and colours into reflected fields.
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneBuilderParts.h"
#include "engine/scene/SceneManager.h"

namespace engine {

using namespace scene_build;

namespace scene_build {

// Joins the type names with ", " in component order; an object without components gives an empty
// string.
std::string ComponentNames(const GameObject* go) {
    std::string out;
    for (auto& c : go->components()) out += (out.empty() ? "" : ", ") + c->typeInfo().name;
    return out;
}

// The length must match exactly, which lets callers try one length after another on the same
// value. On failure `out` may be partly filled: [1, "a", 3] has already written 1 to out[0].
bool ReadFloats(const Json& v, size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

std::optional<Vector3> ReadVector3(const Json& v) {
    float f[3];
    if (!ReadFloats(v, 3, f)) return std::nullopt;
    return Vector3{f[0], f[1], f[2]};
}

// Euler degrees [x, y, z] or a quaternion [x, y, z, w].
std::optional<Quaternion> ReadRotation(const Json& v) {
    // The length alone chooses the form. Three numbers are read as angles, four as x, y, z, w, and
    // the four are brought to unit length, so [0, 0, 0, 2] ends as [0, 0, 0, 1].
    float f[4];
    if (ReadFloats(v, 3, f)) return Quaternion::Euler(f[0], f[1], f[2]);
    if (ReadFloats(v, 4, f)) return Quaternion(f[0], f[1], f[2], f[3]).normalized();
    return std::nullopt;
}

// Writes a value of one of the plain kinds; the text of the error otherwise.
std::optional<std::string> WritePlain(FieldKind kind, size_t size, void* addr, const Json& v) {
    switch (kind) {
        case FieldKind::Int: {
            // The JSON library tells integers from floating-point numbers by how they are written,
            // so 2 passes and 2.0 is refused.
            if (!v.is_number_integer())
                return std::string("expected an integer, got ") + JsonKind(v) + " " + Show(v);
            long long n = v.get<long long>();
            // A four-byte field gets a range check before the write: 3000000000 is above the
            // 32-bit maximum of 2147483647 and becomes an error instead of a changed number.
            if (size == 4 &&
                (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()))
                return "integer " + Show(v) + " is out of range";
            WriteSizedInt(addr, size, n);
            return std::nullopt;
        }
        case FieldKind::Float:
            if (!v.is_number()) return std::string("expected a number, got ") + JsonKind(v) + " " + Show(v);
            // Float and double fields share one kind; only the size tells which type lies at
            // `addr`, so a wrong size would write through the wrong pointer type.
            if (size == 8)
                *static_cast<double*>(addr) = v.get<double>();
            else
                *static_cast<float*>(addr) = v.get<float>();
            return std::nullopt;
        case FieldKind::Bool:
            if (!v.is_boolean())
                return std::string("expected true or false, got ") + JsonKind(v) + " " + Show(v);
            *static_cast<bool*>(addr) = v.get<bool>();
            return std::nullopt;
        case FieldKind::String:
            // A number is taken as its text, so a repeat table's "{i}" can fill a label.
            if (v.is_number()) {
                *static_cast<std::string*>(addr) = v.dump();
                return std::nullopt;
            }
            if (!v.is_string()) return std::string("expected text, got ") + JsonKind(v) + " " + Show(v);
            *static_cast<std::string*>(addr) = v.get<std::string>();
            return std::nullopt;
        case FieldKind::Vector2: {
            float f[2];
            if (!ReadFloats(v, 2, f)) return "expected [x, y], got " + Show(v);
            *static_cast<Vector2*>(addr) = Vector2{f[0], f[1]};
            return std::nullopt;
        }
        case FieldKind::Vector3: {
            auto p = ReadVector3(v);
            if (!p) return "expected [x, y, z], got " + Show(v);
            *static_cast<Vector3*>(addr) = *p;
            return std::nullopt;
        }
        case FieldKind::Quaternion: {
            auto q = ReadRotation(v);
            if (!q) return "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got " + Show(v);
            *static_cast<Quaternion*>(addr) = *q;
            return std::nullopt;
        }
        case FieldKind::Color: {
            // The alpha of 1 serves colours given as three numbers: [1, 0.5, 0] fails the
            // four-number attempt on its length, before anything is written, and the second
            // attempt fills only the first three slots.
            float f[4] = {0, 0, 0, 1};
            if (v.is_string()) {
                auto c = Color::FromHexOpt(v.get<std::string>());
                if (!c) return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Show(v);
                *static_cast<Color*>(addr) = *c;
                return std::nullopt;
            }
            if (!ReadFloats(v, 4, f) && !ReadFloats(v, 3, f))
                return "expected a colour \"#RRGGBBAA\" or [r, g, b, a], got " + Show(v);
            *static_cast<Color*>(addr) = Color{f[0], f[1], f[2], f[3]};
            return std::nullopt;
        }
        // Ref, Event and List have no case above, so a list whose elements are themselves lists is
        // reported through this message, once per element.
        default:
            return std::string("this kind of field cannot be set here");
    }
}

}  // namespace scene_build

// Writes plain values at once and queues references and events in pending_. A bad value is
// recorded through Error and the function returns normally, so the remaining fields can still be
// checked in the same pass.
void SceneBuilder::SetField(Component* c, const FieldInfo& f, const FieldValue& v, int node,
                            const std::string& label) {
    void* addr = f.address(c);
    // The queued entry holds raw pointers to the target address, the FieldInfo and the JSON value.
    // All three must stay where they are until the entry is resolved, so `v` may not be a
    // temporary or sit in a vector that still grows.
    auto defer = [&](void* a, FieldKind kind, std::string lab) {
        pending_.push_back(Pending{a, kind, &f, &v.value, node, v.file, v.scope, std::move(lab)});
    };
    if (f.kind == FieldKind::Ref || f.kind == FieldKind::Event) {
        defer(addr, f.kind, label);
        return;
    }
    if (f.kind == FieldKind::List) {
        if (!v.value.is_array()) {
            Error(SceneErrorKind::WrongType, v.file, node, label,
                  std::string("expected a list, got ") + JsonKind(v.value));
            return;
        }
        // The resize comes before any element address is taken, since queued entries keep those
        // addresses and growing the list later could move its elements.
        f.listResize(addr, v.value.size());
        for (size_t i = 0; i < v.value.size(); ++i) {
            void* e = f.listElement(addr, i);
            std::string lab = label + "[" + std::to_string(i) + "]";
            // An element entry carries the element's kind but the FieldInfo of the whole list. Its
            // label has the position added, so the third element of a field labelled "Menu.items"
            // is reported as "Menu.items[2]".
            if (f.elementKind == FieldKind::Ref || f.elementKind == FieldKind::Event) {
                pending_.push_back(Pending{e, f.elementKind, &f, &v.value[i], node, v.file, v.scope, lab});
            } else if (auto err = WritePlain(f.elementKind, f.valueSize, e, v.value[i])) {
                Error(SceneErrorKind::WrongType, v.file, node, lab, *err);
            }
        }
        return;
    }
    std::optional<std::string> err;
    // The callback does two jobs: it keeps the error text in `err` for the report below, and it
    // returns true only when WritePlain gave no error, which tells Write whether the value was
    // accepted.
    f.Write(c, [&](void* at) { return !(err = WritePlain(f.kind, f.valueSize, at, v.value)); });
    if (err) Error(SceneErrorKind::WrongType, v.file, node, label, *err);
}

}  // namespace engine
