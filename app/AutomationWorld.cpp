// The driver's verbs on behaviours and physics: reflected calls and fields, as scene event bindings
// reach them, and a listing of colliders for bug reports.
#include <cctype>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "app/Automation.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody.h"

namespace app {

using namespace engine;

namespace {

// Limits how long the message for an ambiguous class can grow; with 11 matches, Names lists 8
// paths and adds "and 3 more".
constexpr size_t kMostCandidatesNamed = 8;

// Decimal whole numbers that fit 64 bits. The result counts only when true is returned: for "12px"
// `out` becomes 12, but 2 of 4 characters were used and the answer is false.
bool ParseWhole(const std::string& s, long long& out) {
    size_t used = 0;
    try {
        out = std::stoll(s, &used);
    } catch (const std::exception&) {
        // stoll throws both when there are no digits, as for empty text, and when the number does
        // not fit.
        return false;
    }
    return used == s.size() && !s.empty();
}

// Reads with the classic locale so that "0.5" means the same on every machine, whatever decimal
// sign its settings use.
bool ParseNumber(const std::string& s, double& out) {
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    in >> out;
    // The whole word must be used up: "1.5x" leaves an x behind and fails, and so does empty text.
    return in && in.peek() == EOF && std::isfinite(out);
}

std::string Names(const std::vector<Component*>& cs) {
    std::string out;
    for (size_t i = 0; i < cs.size() && i < kMostCandidatesNamed; ++i)
        out += (i ? ", " : "") + cs[i]->gameObject()->path();
    if (cs.size() > kMostCandidatesNamed)
        out += " and " + std::to_string(cs.size() - kMostCandidatesNamed) + " more";
    return out;
}

// Compares without regard to ASCII case. The cast to unsigned char matters: tolower is undefined
// for negative values, which a plain char above 127 may have.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The one component a verb acts on: the one of `type` on PATH, or the only one in the loaded scenes.
StepResult FindTarget(World& world, std::string_view path, std::string_view typeName, Component*& out) {
    // Cleared first, so a failed search leaves a null behind and not an earlier target.
    out = nullptr;
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        std::string hint;
        // The lookup has failed, so look for a class that differs only in case: where Rigidbody is
        // registered, "rigidbody" fails but the message suggests the right spelling. The hint does
        // not make the step pass.
        for (const TypeInfo* t : TypeRegistry::All())
            if (SameLetters(t->name, typeName)) hint = " (did you mean " + t->name + "?)";
        return StepResult::Fail("unknown class '" + Printable(typeName) + "'" + hint);
    }
    std::vector<Component*> found;
    if (!path.empty()) {
        GameObject* go = world.FindByPath(path);
        if (!go) return StepResult::Fail("no object at " + std::string(path));
        // IsA lets a base class name match its subclasses, so Collider finds a BoxCollider.
        // Components waiting to be destroyed are passed over, so one being replaced does not make
        // its successor ambiguous.
        for (auto& c : go->components())
            if (c->typeInfo().IsA(*type) && !c->destroyPending()) found.push_back(c.get());
        if (found.empty()) {
            std::string has;
            // Lists what the object does have, which often shows at once that the path points at a
            // parent or child of the intended object.
            for (auto& c : go->components()) has += (has.empty() ? "" : ", ") + c->typeInfo().name;
            return StepResult::Fail(std::string(path) + " has no " + type->name + " (it has: " + has + ")");
        }
        if (found.size() > 1)
            return StepResult::Fail(std::string(path) + " has " + std::to_string(found.size()) + " " +
                                    type->name + " components; the driver cannot tell which one is meant");
    } else {
        // The visitor returns true each time to keep going: all matches are needed, both to know
        // that there is only one and to name the others if not.
        world.VisitComponents(true, [&](Component* c) {
            if (c->typeInfo().IsA(*type) && !c->destroyPending()) found.push_back(c);
            return true;
        });
        if (found.empty()) return StepResult::Fail("no " + type->name + " in the loaded scenes");
        // Refuses rather than taking the first, since a script would otherwise depend on the order
        // of the visit.
        if (found.size() > 1)
            return StepResult::Fail(std::to_string(found.size()) + " objects have a " + type->name + " (" +
                                    Names(found) + "); name one by its path");
    }
    // Exactly one candidate is left here, whichever branch collected it.
    out = found.front();
    return StepResult::Pass();
}

// Widens a field of any stored width to 64 bits, keeping its sign: a single byte with all bits set
// reads as -1. A size of 0 is read as 4 bytes, the same default that ParseFieldValue uses for its
// range.
long long ReadInt(const void* addr, size_t size) {
    switch (size) {
        case 1:
            return *static_cast<const int8_t*>(addr);
        case 2:
            return *static_cast<const int16_t*>(addr);
        case 8:
            return *static_cast<const int64_t*>(addr);
        default:
            return *static_cast<const int32_t*>(addr);
    }
}

const char* KindName(FieldKind k) {
    switch (k) {
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Bool:
            return "bool";
        case FieldKind::String:
            return "text";
        default:
            return "other";
    }
}

// Text for the "found" half of a failure message. `addr` must point at a value of the kind and
// size that `f` states, because the casts check nothing. Floats print with the stream's usual six
// significant digits.
std::string Show(const FieldInfo& f, void* addr) {
    std::ostringstream out;
    switch (f.kind) {
        case FieldKind::Int:
            out << ReadInt(addr, f.valueSize);
            break;
        case FieldKind::Float:
            out << (f.valueSize == 8 ? *static_cast<double*>(addr) : *static_cast<float*>(addr));
            break;
        case FieldKind::Bool:
            out << (*static_cast<bool*>(addr) ? "true" : "false");
            break;
        case FieldKind::String:
            out << "\"" << Printable(*static_cast<std::string*>(addr)) << "\"";
            break;
        default:
            break;
    }
    return out.str();
}

// A script value after parsing. ParseFieldValue fills the member that matches the field's kind and
// leaves the rest at their defaults, so readers must switch on the same kind.
struct FieldValue {
    long long i = 0;
    double f = 0;
    bool b = false;
    std::string s;
};

// Does all checking of the script's text before a field is touched. Kinds other than the four are
// refused here, so ExpectField and SetField do not reach the default branches of their later
// switches.
StepResult ParseFieldValue(const FieldInfo& f, const std::string& text, FieldValue& v) {
    switch (f.kind) {
        case FieldKind::Int: {
            if (!ParseWhole(text, v.i))
                return StepResult::Fail("'" + Printable(text) + "' is not a whole number (" + f.name +
                                        " is an int)");
            // The range follows the field's width: one byte gives 8 bits and -128..127, so "200"
            // is refused instead of being cut to another number. 64 bits are handled apart because
            // 1LL << 63 does not fit a signed long long.
            const int bits = 8 * (f.valueSize ? f.valueSize : 4);
            const long long lo = bits >= 64 ? std::numeric_limits<long long>::min() : -(1LL << (bits - 1));
            const long long hi = bits >= 64 ? std::numeric_limits<long long>::max() : (1LL << (bits - 1)) - 1;
            if (v.i < lo || v.i > hi)
                return StepResult::Fail(Printable(text) + " is out of range for " + f.name);
            return StepResult::Pass();
        }
        case FieldKind::Float:
            if (!ParseNumber(text, v.f))
                return StepResult::Fail("'" + Printable(text) + "' is not a number (" + f.name +
                                        " is a float)");
            return StepResult::Pass();
        case FieldKind::Bool:
            // Just these two lower-case words; "1" or "True" fails.
            if (text != "true" && text != "false")
                return StepResult::Fail("'" + Printable(text) + "' is not true or false (" + f.name +
                                        " is a bool)");
            v.b = text == "true";
            return StepResult::Pass();
        case FieldKind::String:
            v.s = text;
            return StepResult::Pass();
        default:
            return StepResult::Fail(
                f.name + " is not an int, float, bool or text field; the driver reads and writes only those");
    }
}

// The one place the driver writes a field; a setter named in the class table is to be called from here,
// so a script changes a field the same way a scene file does.
void WriteField(const FieldInfo& f, void* addr, const FieldValue& v) {
    // Relies on ParseFieldValue having accepted `v` for this same `f`; neither the range nor the
    // kind is checked again.
    switch (f.kind) {
        case FieldKind::Int:
            engine::WriteSizedInt(addr, f.valueSize, v.i);
            break;
        case FieldKind::Float:
            // Numbers are parsed as double; a field of any other size than 8 bytes takes the value
            // rounded to float.
            if (f.valueSize == 8)
                *static_cast<double*>(addr) = v.f;
            else
                *static_cast<float*>(addr) = static_cast<float>(v.f);
            break;
        case FieldKind::Bool:
            *static_cast<bool*>(addr) = v.b;
            break;
        case FieldKind::String:
            *static_cast<std::string*>(addr) = v.s;
            break;
        default:
            break;
    }
}

StepResult FindField(World& world, std::string_view path, std::string_view type, std::string_view field,
                     Component*& target, const FieldInfo*& info) {
    // `info` is set only after the component is found, so callers must not read it after a
    // failure.
    if (StepResult r = FindTarget(world, path, type, target); !r.ok) return r;
    // Looks in the class of the component found, not in the class the script named: a script that
    // names a base class can still reach a field of the subclass.
    info = target->typeInfo().FindField(field);
    if (!info)
        return StepResult::Fail(target->typeInfo().name + " has no field '" + std::string(field) +
                                "' (known: " + target->typeInfo().KnownFields() + ")");
    return StepResult::Pass();
}

// Prints with whatever number format the caller has set on the stream; DumpColliders sets two
// decimals.
void Pose(std::ostream& out, const Transform* t) {
    const Vector3 p = t->position();
    const Vector3 e = t->eulerAngles();
    out << " at (" << p.x << ", " << p.y << ", " << p.z << ") rotation (" << e.x << ", " << e.y << ", " << e.z
        << ")";
}

void DescribeCollider(std::ostream& out, const Component* c) {
    const GameObject* go = c->gameObject();
    out << go->path() << " : " << c->typeInfo().name;
    // 3D and 2D colliders are separate class families with different members, so each has its own
    // branch; the name before and the flags after are common to both.
    if (auto* col = dynamic_cast<const Collider*>(c)) {
        out << (col->isTrigger() ? " trigger" : " solid") << ", tag " << go->tag() << ", layer "
            << col->layer();
        if (auto* b = dynamic_cast<const BoxCollider*>(c))
            out << ", size (" << b->size().x << ", " << b->size().y << ", " << b->size().z << ")";
        else if (auto* s = dynamic_cast<const SphereCollider*>(c))
            out << ", radius " << s->radius();
        else if (auto* k = dynamic_cast<const CapsuleCollider*>(c))
            out << ", radius " << k->radius() << " height " << k->height() << " axis " << k->direction();
        else if (auto* m = dynamic_cast<const MeshCollider*>(c))
            out << ", mesh " << m->mesh() << (m->convex() ? " convex" : "");
        // Printed only when it is not zero, to keep ordinary lines short. The test is exact, so a
        // centre of 0.001 is still listed, as 0.00.
        const Vector3 centre = col->shapeCenter();
        if (centre.x != 0 || centre.y != 0 || centre.z != 0)
            out << ", centre (" << centre.x << ", " << centre.y << ", " << centre.z << ")";
        Pose(out, c->transform());
        // The size above comes from the collider itself, before scaling; the scale lets a reader
        // relate it to the world bounds that follow.
        const Vector3 ls = c->transform()->lossyScale();
        out << " scale (" << ls.x << ", " << ls.y << ", " << ls.z << ")";
        const Bounds bounds = col->bounds();
        out << ", world bounds (" << bounds.min().x << ", " << bounds.min().y << ", " << bounds.min().z
            << ")-(" << bounds.max().x << ", " << bounds.max().y << ", " << bounds.max().z << ")";
        // Names the object that carries the body, which may be another than the collider's own. A
        // collider with no body is listed as static.
        if (const Rigidbody* body = col->attachedRigidbody())
            out << ", body " << body->gameObject()->path();
        else
            out << ", static";
    } else if (auto* c2 = dynamic_cast<const Collider2D*>(c)) {
        out << (c2->isTrigger ? " trigger" : " solid") << ", tag " << go->tag() << ", layer " << go->layer();
        if (auto* b = dynamic_cast<const BoxCollider2D*>(c))
            out << ", size (" << b->size.x << ", " << b->size.y << ")";
        else if (auto* r = dynamic_cast<const CircleCollider2D*>(c))
            out << ", radius " << r->radius;
        else if (auto* p = dynamic_cast<const PolygonCollider2D*>(c))
            out << ", " << p->points.size() << " points";
        if (c2->offset.x != 0 || c2->offset.y != 0)
            out << ", offset (" << c2->offset.x << ", " << c2->offset.y << ")";
        Pose(out, c->transform());
        std::vector<Vector2> outline;
        c2->WorldPolygon(outline);
        // The box around the outline, found by widening from its first point: (1, 2), (3, 0), (2,
        // 5) give (1, 0)-(3, 5). An empty outline has no first point, so its bounds are left out.
        if (!outline.empty()) {
            float x0 = outline[0].x, x1 = x0, y0 = outline[0].y, y1 = y0;
            for (Vector2 v : outline) {
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y),
                y1 = std::max(y1, v.y);
            }
            out << ", world bounds (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1 << ")";
        }
    }
    // The two notes are independent: an enabled collider on an inactive object shows just the
    // second.
    if (!c->enabled()) out << " (disabled)";
    if (!go->activeInHierarchy()) out << " (inactive)";
    out << "\n";
}

}  // namespace

StepResult Automation::Call(std::string_view path, std::string_view type, std::string_view method,
                            std::optional<std::string> argText) {
    // `target` is what the method is called on; `owner` is the object whose path a failure message
    // gives. They are the same for GameObject methods.
    Object* target = nullptr;
    GameObject* owner = nullptr;
    // Handled apart because FindTarget searches components, and a GameObject is not one. A path is
    // required, since no single object could be meant without it.
    if (type == GameObject::StaticType().name) {
        // The object's own methods (SetActive), as a binding with "component": "GameObject" reaches them.
        if (path.empty()) return StepResult::Fail("call GameObject.METHOD needs the object's path");
        owner = world_.FindByPath(path);
        if (!owner) return StepResult::Fail("no object at " + std::string(path));
        target = owner;
    } else {
        Component* c = nullptr;
        if (StepResult r = FindTarget(world_, path, type, c); !r.ok) return r;
        target = c;
        owner = c->gameObject();
    }
    const TypeInfo& info = target->typeInfo();
    // Found in the target's actual class, so a subclass's methods can be called through a base
    // class name. An entry without a function to call counts as missing.
    const MethodInfo* m = info.FindMethod(method);
    if (!m || !m->call)
        return StepResult::Fail(info.name + " has no callable method '" + std::string(method) +
                                "' (known: " + info.KnownMethods() + ")");
    const std::string shown = info.name + "." + m->name;
    // An argument must be given exactly when the method takes one. An empty quoted word is still
    // an argument, distinct from none, so a text method can be passed "".
    if (m->arg == ArgKind::None && argText) return StepResult::Fail(shown + " takes no argument");
    if (m->arg != ArgKind::None && !argText)
        return StepResult::Fail(shown + " takes a " + ArgKindName(m->arg) + " argument");
    Arg arg;
    const std::string a = argText.value_or("");
    long long whole = 0;
    double number = 0;
    switch (m->arg) {
        case ArgKind::None:
            break;
        case ArgKind::Int:
            // Parsed as 64 bits and then held to 32: 3000000000 is read correctly and refused,
            // where a direct cast would change it.
            if (!ParseWhole(a, whole) || whole < INT32_MIN || whole > INT32_MAX)
                return StepResult::Fail(shown + ": '" + Printable(a) + "' is not a whole number");
            arg = static_cast<int>(whole);
            break;
        case ArgKind::Float:
            if (!ParseNumber(a, number))
                return StepResult::Fail(shown + ": '" + Printable(a) + "' is not a number");
            arg = static_cast<float>(number);
            break;
        case ArgKind::Bool:
            if (a != "true" && a != "false")
                return StepResult::Fail(shown + ": '" + Printable(a) + "' is not true or false");
            arg = a == "true";
            break;
        case ArgKind::String:
            arg = a;
            break;
        case ArgKind::Object: {
            // PATH, or PATH:Class for one of its components, as in scene files.
            const size_t colon = a.rfind(':');
            const std::string objectPath = colon == std::string::npos ? a : a.substr(0, colon);
            GameObject* go = world_.FindByPath(objectPath);
            if (!go) return StepResult::Fail(shown + ": no object at " + Printable(objectPath));
            Object* o = go;
            if (colon != std::string::npos) {
                const TypeInfo* t = TypeRegistry::Find(a.substr(colon + 1));
                // An unknown class and a class the object lacks both end up as null and share one
                // message.
                Component* c = t ? go->GetComponentByType(*t) : nullptr;
                if (!c)
                    return StepResult::Fail(shown + ": no " + Printable(a.substr(colon + 1)) + " on " +
                                            objectPath);
                o = c;
            }
            arg = o;
            break;
        }
    }
    // The method runs game code, so this driver's world is made the current one first; SetField
    // does the same before it writes.
    world_.MakeCurrent();
    // An exception from the called method becomes a failed step with its text, so the script
    // runner can report the line instead of ending with the exception.
    try {
        m->call(target, arg);
    } catch (const std::exception& e) {
        return StepResult::Fail(shown + " on " + owner->path() + " failed: " + e.what());
    }
    return StepResult::Pass();
}

StepResult Automation::ExpectField(std::string_view path, std::string_view type, std::string_view field,
                                   std::string_view value) {
    Component* target = nullptr;
    const FieldInfo* f = nullptr;
    if (StepResult r = FindField(world_, path, type, field, target, f); !r.ok) return r;
    FieldValue want;
    if (StepResult r = ParseFieldValue(*f, std::string(value), want); !r.ok) return r;
    // Reads the field in place, without a getter, and changes nothing.
    void* addr = f->address(target);
    bool same = false;
    switch (f->kind) {
        case FieldKind::Int:
            same = ReadInt(addr, f->valueSize) == want.i;
            break;
        case FieldKind::Float: {
            // Compared as double within 0.001, because a float field set to 0.1 holds a value
            // slightly off the parsed 0.1. Whole numbers, bools and text have to match exactly.
            const double found = f->valueSize == 8 ? *static_cast<double*>(addr) : *static_cast<float*>(addr);
            same = std::abs(found - want.f) <= 1e-3;
            break;
        }
        case FieldKind::Bool:
            same = *static_cast<bool*>(addr) == want.b;
            break;
        case FieldKind::String:
            same = *static_cast<std::string*>(addr) == want.s;
            break;
        default:
            break;
    }
    if (same) return StepResult::Pass();
    return StepResult::Fail(
        target->gameObject()->path() + " " + target->typeInfo().name + "." + f->name + ": expected " +
        KindName(f->kind) + " " +
        (f->kind == FieldKind::String ? "\"" + Printable(value) + "\"" : Printable(value)) + ", found " +
        Show(*f, addr));
}

StepResult Automation::SetField(std::string_view path, std::string_view type, std::string_view field,
                                std::string_view value) {
    Component* target = nullptr;
    const FieldInfo* f = nullptr;
    if (StepResult r = FindField(world_, path, type, field, target, f); !r.ok) return r;
    FieldValue v;
    // Parsing comes before any change, so text that does not fit leaves the field and the current
    // world as they were.
    if (StepResult r = ParseFieldValue(*f, std::string(value), v); !r.ok) return r;
    world_.MakeCurrent();
    // Through the field's setter when the table names one, as scene loading does.
    f->Write(target, [&](void* addr) {
        WriteField(*f, addr, v);
        return true;
    });
    // Called after the value is in place, so the component reacts to the new value and not to the
    // old one.
    target->OnFieldsWritten();
    return StepResult::Pass();
}

StepResult Automation::DumpColliders(std::string_view path) {
    std::vector<Component*> found;
    // Returns true to keep the visit going after each component, collider or not.
    auto collect = [&](Component* c) {
        if (dynamic_cast<Collider*>(c) || dynamic_cast<Collider2D*>(c)) found.push_back(c);
        return true;
    };
    if (!path.empty()) {
        GameObject* go = Resolve(path);
        if (!go) return StepResult::Fail("no object at " + std::string(path));
        // Under a path, the 3D colliders are listed before the 2D ones; without a path the order
        // is that of the visit.
        for (Collider* c : go->GetComponentsInChildren<Collider>(true)) found.push_back(c);
        for (Collider2D* c : go->GetComponentsInChildren<Collider2D>(true)) found.push_back(c);
    } else {
        world_.VisitComponents(true, collect);
    }
    std::ostringstream out;
    // Fixed to two decimals for all numbers below, including those that Pose and DescribeCollider
    // print, so large or tiny values do not switch to exponents.
    out << std::fixed << std::setprecision(2);
    out << found.size() << (found.size() == 1 ? " collider" : " colliders") << (path.empty() ? "" : " under ")
        << path << "\n";
    for (Component* c : found) {
        out << "  ";
        DescribeCollider(out, c);
    }
    // The listing travels as the message of a passing step. Finding none is no failure: the text
    // then reads "0 colliders".
    return StepResult::Pass(out.str());
}

}  // namespace app
