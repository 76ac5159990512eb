// The scene builder's bindings: references and event targets resolved once every object exists.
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

// Chooses what a reference means on `go`: the object itself or one of its components. A class name
// in the reference takes precedence over the field's type, and whether the result then fits the
// field is left to assignRef. Without a class name, `want` decides.
Object* SceneBuilder::Pick(GameObject* go, const TypeInfo* want, std::string_view className, const Pending& p,
                           const std::string& shown) {
    if (!className.empty()) {
        const TypeInfo* type = TypeRegistry::Find(className);
        if (!type) {
            Error(SceneErrorKind::UnknownClass, p.file, p.node, p.label,
                  "unknown class '" + std::string(className) + "'");
            return nullptr;
        }
        // GameObject is not a component, so it must be answered before the component lookup.
        if (type == &GameObject::StaticType()) return go;
        Component* c = go->GetComponentByType(*type);
        if (!c) {
            Error(SceneErrorKind::BadReference, p.file, p.node, p.label,
                  "no " + type->name + " on '" + shown + "' (it has: " + ComponentNames(go) + ")");
            return nullptr;
        }
        return c;
    }
    // A field that takes a GameObject, or a base type of it, gets the object itself. For other
    // types the object's component of that type is looked up.
    if (!want || GameObject::StaticType().IsA(*want)) return go;
    if (Component* c = go->GetComponentByType(*want)) return c;
    Error(SceneErrorKind::BadReference, p.file, p.node, p.label,
          "no " + want->name + " on '" + shown + "' (it has: " + ComponentNames(go) + ")");
    return nullptr;
}

// Turns a JSON reference into an object. The text is tried as an asset, then as a template, and
// otherwise read as a path in the scene. `shown` receives that text for the caller's own message.
// Callers add no error on a null result, so a new way to fail in here has to report itself.
Object* SceneBuilder::ResolveTarget(const Json& value, const TypeInfo* want, const Pending& p,
                                    std::string* shown) {
    std::string text, className;
    if (value.is_object()) {
        // An unknown key is reported without ending the lookup, so other mistakes in the same
        // reference show up in the same run.
        for (auto& [k, v] : value.items())
            if (k != "path" && k != "component")
                Error(SceneErrorKind::BadStructure, p.file, p.node, p.label,
                      "unknown key '" + k + "' (known: path, component)");
        if (!value.contains("path") || !value["path"].is_string()) {
            Error(SceneErrorKind::WrongType, p.file, p.node, p.label, "a reference object needs \"path\"");
            return nullptr;
        }
        text = value["path"].get<std::string>();
        if (value.contains("component")) {
            if (!value["component"].is_string()) {
                Error(SceneErrorKind::WrongType, p.file, p.node, p.label,
                      "\"component\" must be a class name");
                return nullptr;
            }
            className = value["component"].get<std::string>();
        }
    } else if (value.is_string()) {
        text = value.get<std::string>();
    } else {
        Error(SceneErrorKind::WrongType, p.file, p.node, p.label,
              std::string("expected a reference (\"/Path\", \"/Path:Class\", \"asset:name\", "
                          "\"template:Name\" or null), got ") +
                  JsonKind(value) + " " + Show(value));
        return nullptr;
    }
    *shown = text;
    // rfind with position 0 tests just the start of the text, without searching the rest.
    if (text.rfind("asset:", 0) == 0) {
        std::string name = text.substr(6);
        // Checked before loading, so an asset name in a field of another type is reported as a
        // wrong type and not as a missing asset.
        if (!want || !AssetDatabase::HasLoader(*want)) {
            Error(SceneErrorKind::WrongType, p.file, p.node, p.label,
                  "'" + text + "': " + (want ? want->name : std::string("this field")) +
                      " is not an asset type");
            return nullptr;
        }
        std::string error;
        Object* asset = assets_.TryLoad(*want, name, &error);
        if (!asset)
            Error(SceneErrorKind::MissingAsset, p.file, p.node, p.label,
                  "missing asset '" + name + "': " + error);
        return asset;
    }
    if (text.rfind("template:", 0) == 0) {
        std::string name = text.substr(9);
        // "template:Coin:Spin" asks for class Spin on template Coin. The name is cut at the first
        // colon even when "component" is given, and then "component" takes precedence over the
        // class in the text.
        if (size_t colon = name.find(':'); colon != std::string::npos) {
            if (className.empty()) className = name.substr(colon + 1);
            name = name.substr(0, colon);
        }
        // Separates a template that does not exist from one that fails to build; HiddenTemplate
        // adds the errors of the latter itself.
        if (!FindTemplate(name)) {
            Error(SceneErrorKind::MissingTemplate, p.file, p.node, p.label,
                  "no template '" + name + "' (looked in the scene's \"templates\" and templates/" + name +
                      ".json)");
            return nullptr;
        }
        // References to a template share one hidden instance, which is built here if this is its
        // first use.
        GameObject* root = HiddenTemplate(name);
        return root ? Pick(root, want, className, p, text) : nullptr;
    }
    std::string path = text;
    // The last colon separates path and class: "/Room/Door:Lock" becomes "/Room/Door" and "Lock".
    // If "component" already names the class, the text is not split and a colon stays part of the
    // path.
    if (className.empty())
        if (size_t colon = text.rfind(':'); colon != std::string::npos) {
            path = text.substr(0, colon);
            className = text.substr(colon + 1);
        }
    // The result is an index into the node list. Build fills objects_ in the same order, so the
    // index also finds the live object.
    int n = ResolvePath(path, p.node, p.scope);
    if (n == kNowhere || n < 0) {
        // The first character chooses the message: "/Door" is told that no object is there, while
        // "Door" is told how a path has to start.
        const bool wellFormed = !path.empty() && (path[0] == '/' || path[0] == '~' || path[0] == '.');
        Error(SceneErrorKind::BadReference, p.file, p.node, p.label,
              wellFormed ? "no object at '" + path + "'"
                         : "'" + path + "' is not a path (start it with '/', '~/', './' or '../')");
        return nullptr;
    }
    return Pick(objects_[static_cast<size_t>(n)], want, className, p, path);
}

// Fills in one postponed field. It has to run after Build, when the objects it may point to exist.
// An explicit null clears the reference, while a failed lookup leaves the field as it was.
void SceneBuilder::ResolvePending(const Pending& p) {
    if (p.kind == FieldKind::Event) {
        ResolveEvent(p);
        return;
    }
    if (p.value->is_null()) {
        p.field->assignRef(p.addr, nullptr);
        return;
    }
    std::string shown;
    Object* target = ResolveTarget(*p.value, p.field->refType(), p, &shown);
    if (!target) return;
    // A class named in the reference can differ from the field's type, because Pick does not
    // compare the two. assignRef refuses such a target, and the message names both types.
    if (!p.field->assignRef(p.addr, target))
        Error(SceneErrorKind::WrongType, p.file, p.node, p.label,
              "'" + shown + "' is a " + target->typeInfo().name + ", not a " + p.field->refType()->name);
}

// Replaces the bindings of an event with those from the JSON, in list order. A faulty entry is
// reported and left out while the others are still bound. Within an entry, `continue` stops where
// later checks would have nothing to work on, and `ok` gathers mistakes that leave the remaining
// checks meaningful.
void SceneBuilder::ResolveEvent(const Pending& p) {
    auto* ev = static_cast<Event*>(p.addr);
    // Cleared before the value is checked, so a malformed list leaves the event with no bindings.
    ev->bindings.clear();
    // A single object counts as a list of one: {"method": "Open"} and [{"method": "Open"}] bind
    // the same.
    Json list = p.value->is_object() ? Json::array({*p.value}) : *p.value;
    if (!list.is_array()) {
        Error(SceneErrorKind::WrongType, p.file, p.node, p.label,
              "expected a list of bindings {\"target\", \"component\", \"method\", \"arg\", \"dynamic\"}");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& b = list[i];
        // The copy carries the index in its label, so the second binding of a field labelled
        // "Button.onClick" is reported as "Button.onClick[1]".
        Pending at = p;
        at.label = p.label + "[" + std::to_string(i) + "]";
        if (!b.is_object()) {
            Error(SceneErrorKind::WrongType, p.file, p.node, at.label,
                  "expected a binding object, got " + Show(b));
            continue;
        }
        bool ok = true;
        for (auto& [k, v] : b.items())
            if (!IsOneOf(k, kBindingKeys)) {
                Error(SceneErrorKind::BadStructure, p.file, p.node, at.label,
                      "unknown key '" + k + "' (known: " + Join(kBindingKeys) + ")");
                ok = false;
            }
        if (!b.contains("method") || !b["method"].is_string()) {
            Error(SceneErrorKind::BadStructure, p.file, p.node, at.label, "a binding needs \"method\"");
            continue;
        }
        const std::string method = b["method"].get<std::string>();
        // Used when the binding has no "target": the path then starts and ends at the node that
        // holds the event.
        std::string targetPath = ".";
        const TypeInfo* instanceType = nullptr;
        if (b.contains("target") && b["target"].is_object()) {
            // The single live instance of a class, looked up when the event fires: the target may
            // live in another loaded scene or be created at run time.
            const Json& t = b["target"];
            // Exactly one key is allowed, so an extra key next to "instance" is reported instead
            // of being ignored.
            if (t.size() != 1 || !t.contains("instance") || !t["instance"].is_string()) {
                Error(SceneErrorKind::BadStructure, p.file, p.node, at.label,
                      "a target object is {\"instance\": \"ClassName\"}");
                continue;
            }
            const std::string cls = t["instance"].get<std::string>();
            instanceType = TypeRegistry::Find(cls);
            if (!instanceType) {
                Error(SceneErrorKind::UnknownClass, p.file, p.node, at.label, "unknown class '" + cls + "'");
                continue;
            }
            // The instance's class already says where the method is looked up, so a second class
            // name could only repeat or contradict it.
            if (b.contains("component")) {
                Error(SceneErrorKind::BadStructure, p.file, p.node, at.label,
                      "an instance target names its class; drop \"component\"");
                continue;
            }
        } else if (b.contains("target")) {
            if (!b["target"].is_string()) {
                Error(SceneErrorKind::WrongType, p.file, p.node, at.label,
                      "\"target\" must be an object path or {\"instance\": \"ClassName\"}");
                continue;
            }
            targetPath = b["target"].get<std::string>();
        }
        // Stays null for an instance target, so the code below has to test instanceType before it
        // uses `go`.
        GameObject* go = nullptr;
        if (!instanceType) {
            int n = ResolvePath(targetPath, p.node, p.scope);
            if (n < 0) {
                Error(SceneErrorKind::BadReference, p.file, p.node, at.label,
                      "no object at '" + targetPath + "'");
                continue;
            }
            go = objects_[static_cast<size_t>(n)];
        }
        Object* comp = nullptr;
        const MethodInfo* m = nullptr;
        // The comparison is between JSON values, so a "component" that is not a string is simply
        // unequal and goes to the class lookup further down.
        const bool onObject = b.contains("component") && b["component"] == "GameObject";
        if (instanceType) {
            // No live object is known yet, so the method is checked against the named class and
            // `comp` stays null. A method that only a subclass declares is refused here.
            m = instanceType->FindMethod(method);
            if (!m || !m->call) {
                Error(SceneErrorKind::UnknownMethod, p.file, p.node, at.label,
                      instanceType->name + " has no method '" + method +
                          "' (known: " + instanceType->KnownMethods() + ")");
                continue;
            }
        } else if (onObject) {
            // The object itself, for SetActive and the other reflected GameObject methods.
            comp = go;
            m = go->typeInfo().FindMethod(method);
            if (!m || !m->call) {
                Error(SceneErrorKind::UnknownMethod, p.file, p.node, at.label,
                      "GameObject has no method '" + method + "' (known: " + go->typeInfo().KnownMethods() +
                          ")");
                continue;
            }
        } else if (b.contains("component")) {
            const std::string cls =
                b["component"].is_string() ? b["component"].get<std::string>() : std::string();
            const TypeInfo* type = TypeRegistry::Find(cls);
            if (!type) {
                Error(SceneErrorKind::UnknownClass, p.file, p.node, at.label, "unknown class '" + cls + "'");
                continue;
            }
            comp = go->GetComponentByType(*type);
            if (!comp) {
                Error(SceneErrorKind::BadReference, p.file, p.node, at.label,
                      "no " + cls + " on '" + targetPath + "' (it has: " + ComponentNames(go) + ")");
                continue;
            }
            // Searches the type of the component that was found, not the class that was named.
            // Naming a base class can therefore still reach a method of the subclass on the
            // object.
            m = comp->typeInfo().FindMethod(method);
            if (!m || !m->call) {
                Error(
                    SceneErrorKind::UnknownMethod, p.file, p.node, at.label,
                    cls + " has no method '" + method + "' (known: " + comp->typeInfo().KnownMethods() + ")");
                continue;
            }
        } else {
            // With no component named, the first one in the object's component order that has a
            // callable method of this name is taken. If two components share a method name,
            // "component" is the way to reach the second.
            for (auto& c : go->components())
                if (const MethodInfo* found = c->typeInfo().FindMethod(method); found && found->call) {
                    comp = c.get();
                    m = found;
                    break;
                }
            if (!comp) {
                Error(SceneErrorKind::UnknownMethod, p.file, p.node, at.label,
                      "no component on '" + targetPath + "' has a method '" + method +
                          "' (it has: " + ComponentNames(go) + ")");
                continue;
            }
        }
        // `comp` is null for an instance target, so the class supplies the name there.
        const std::string callName =
            (instanceType ? instanceType->name : comp->typeInfo().name) + "." + method;
        bool dynamic = false;
        if (b.contains("dynamic")) {
            if (!b["dynamic"].is_boolean()) {
                Error(SceneErrorKind::WrongType, p.file, p.node, at.label,
                      "\"dynamic\" must be true or false");
                continue;
            }
            dynamic = b["dynamic"].get<bool>();
        }
        // An explicit null counts as no argument: an Object method then gets a null object, while
        // an Int method reports that "arg" is needed.
        const bool hasArg = b.contains("arg") && !b["arg"].is_null();
        Arg arg;
        // Records the mistake and lets the checks go on. A dynamic binding with an "arg" on a
        // method without parameters therefore gives two errors.
        auto bad = [&](const std::string& why) {
            Error(SceneErrorKind::WrongType, p.file, p.node, at.label, callName + ": " + why);
            ok = false;
        };
        // A dynamic binding leaves `arg` at its default, since the value comes from the event when
        // it fires. The method must have a parameter to receive it.
        if (dynamic) {
            if (m->arg == ArgKind::None) bad("takes no argument, so it cannot be dynamic");
            if (hasArg) bad("a dynamic binding takes the event's value; drop \"arg\"");
        } else if (m->arg == ArgKind::None) {
            if (hasArg) bad("takes no argument, got " + Show(b["arg"]));
        } else if (!hasArg && m->arg != ArgKind::Object) {
            bad(std::string("takes an argument of type ") + ArgKindName(m->arg) + "; give \"arg\"");
        } else if (hasArg) {
            const Json& a = b["arg"];
            switch (m->arg) {
                case ArgKind::Int:
                    // Refuses 2.5 rather than cutting it to 2. The Float case below accepts both 2
                    // and 2.5.
                    if (a.is_number_integer())
                        arg = a.get<int>();
                    else
                        bad("expected an integer argument, got " + Show(a));
                    break;
                case ArgKind::Float:
                    if (a.is_number())
                        arg = a.get<float>();
                    else
                        bad("expected a number argument, got " + Show(a));
                    break;
                case ArgKind::Bool:
                    if (a.is_boolean())
                        arg = a.get<bool>();
                    else
                        bad("expected true or false as argument, got " + Show(a));
                    break;
                case ArgKind::String:
                    if (a.is_string())
                        arg = a.get<std::string>();
                    else
                        bad("expected a text argument, got " + Show(a));
                    break;
                case ArgKind::Object: {
                    std::string shown;
                    Pending argAt = at;
                    argAt.label = at.label + ".arg";
                    // No wanted type is passed, so a path without a class gives the GameObject
                    // itself, "/Door:Lock" gives the component, and an "asset:" reference is
                    // refused.
                    Object* o = ResolveTarget(a, nullptr, argAt, &shown);
                    // ResolveTarget has been given the label ending in ".arg" for its message, so
                    // here the binding just has to be dropped.
                    if (!o) ok = false;
                    arg = o;
                    break;
                }
                default:
                    break;
            }
        } else {
            // Reached for an Object method without "arg". The cast makes `arg` hold an Object
            // pointer, the same type as in the Object case above, instead of staying at its
            // default.
            arg = static_cast<Object*>(nullptr);
        }
        // Tested this late so that the checks on keys and argument have run before the binding is
        // dropped.
        if (!ok) continue;
        EventBinding binding;
        binding.target = Ref<Object>(comp);
        binding.method = m->name;
        binding.argument = arg;
        binding.dynamic = dynamic;
        // `comp` is null for these, so the binding's target is empty and the class name stored
        // here is what identifies it.
        if (instanceType) binding.SetInstanceTarget(instanceType->name);
        ev->bindings.push_back(std::move(binding));
    }
}

}  // namespace engine
