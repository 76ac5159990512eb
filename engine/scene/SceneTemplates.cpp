// The scene builder's expansion: objects, template instances, repeat tables and overrides into nodes.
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

// "{var}" substitution for repeat tables. A string that is exactly "{var}" takes the variable's own
// JSON value (so an integer stays an integer); elsewhere the value's text is spliced in.
std::string ValueText(const Json& v) {
    // A string is taken without the quotes dump() would add, so the text Red splices in as Red,
    // the number 3 as 3 and true as true.
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// Variables are applied one after another, in name order, to the same string. A value of "a" that
// contains "{b}" is therefore expanded by "b" afterwards, but not the other way round. A token
// with no matching variable stays in the text as written.
std::string SubstituteText(const std::string& s, const std::map<std::string, Json>& vars) {
    if (s.find('{') == std::string::npos) return s;
    std::string out = s;
    for (auto& [name, value] : vars) {
        const std::string token = "{" + name + "}";
        const std::string text = ValueText(value);
        // The search resumes behind the inserted text, so a value that contains its own token,
        // such as i = "{i}", does not loop forever.
        for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + text.size()))
            out.replace(at, token.size(), text);
    }
    return out;
}

Json Substitute(const Json& j, const std::map<std::string, Json>& vars) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // "{a}-{b}" also starts and ends with braces, but the lookup of "a}-{b" finds nothing and
        // the string falls through to splicing. With i = 3, "{i}" becomes the integer 3 while
        // "Slot{i}" becomes the text "Slot3".
        if (s.size() > 2 && s.front() == '{' && s.back() == '}') {
            auto it = vars.find(s.substr(1, s.size() - 2));
            if (it != vars.end()) return it->second;
        }
        return SubstituteText(s, vars);
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& e : j) out.push_back(Substitute(e, vars));
        return out;
    }
    if (j.is_object()) {
        // A nested repeat shadows the variables it defines itself.
        const std::map<std::string, Json>* use = &vars;
        std::map<std::string, Json> inner;
        // The names removed here must match those ExpandRepeat will define later: "var" (or "i"
        // when it is absent or not text) and the keys of the rows. Without this the outer pass
        // would fill in the inner repeat's "{i}" with the outer counter before the inner repeat
        // ran. Outer variables with other names still reach into the nested body.
        if (auto it = j.find("repeat"); it != j.end() && it->is_object()) {
            inner = vars;
            inner.erase(it->contains("var") && (*it)["var"].is_string() ? (*it)["var"].get<std::string>()
                                                                        : "i");
            if (auto rows = it->find("rows"); rows != it->end() && rows->is_array())
                for (const auto& row : *rows)
                    if (row.is_object())
                        for (auto& [k, v] : row.items()) inner.erase(k);
            use = &inner;
        }
        Json out = Json::object();
        for (auto& [k, v] : j.items()) {
            const auto& vs = (k == "repeat") ? *use : vars;
            // Keys are substituted as well as values, so a table can vary a field or component
            // name. The reduced variable set applies to the value under "repeat"; its sibling keys
            // see the full set.
            out[SubstituteText(k, vars)] = Substitute(v, vs);
        }
        return out;
    }
    return j;
}

}  // namespace scene_build

// ---- expansion ----------------------------------------------------------------------------------

int SceneBuilder::NewNode(int parent, const std::string& file) {
    // Nodes refer to each other by index into nodes_, which keeps growing during expansion. A
    // negative parent marks a root object; otherwise the new index is also appended to the
    // parent's children, so both directions of the link are set together.
    int idx = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_.back().parent = parent;
    nodes_.back().file = file;
    nodes_.back().name = "GameObject";
    if (parent >= 0) nodes_[static_cast<size_t>(parent)].children.push_back(idx);
    return idx;
}

// Shared by lists of objects at the different levels; `what` is the key quoted in the error when
// the value is not a list. An entry holding "repeat" can add several nodes or none, another entry
// goes to ExpandObject. Order in the list becomes order among the siblings.
void SceneBuilder::ExpandList(const Json& list, const std::string& file, int scope, int parent,
                              const char* what) {
    if (!list.is_array()) {
        Error(SceneErrorKind::BadStructure, file, parent, {},
              std::string("\"") + what + "\" must be a list of objects");
        return;
    }
    for (const auto& entry : list) {
        if (entry.is_object() && entry.contains("repeat"))
            ExpandRepeat(entry, file, scope, parent);
        else
            ExpandObject(entry, file, scope, parent);
    }
}

void SceneBuilder::ExpandRepeat(const Json& entry, const std::string& file, int scope, int parent) {
    if (entry.size() != 1) {
        Error(SceneErrorKind::BadStructure, file, parent, {}, "a \"repeat\" entry must have no other keys");
        return;
    }
    const Json& r = entry["repeat"];
    if (!r.is_object()) {
        Error(SceneErrorKind::BadStructure, file, parent, {}, "\"repeat\" must be an object");
        return;
    }
    // The body can be given under "object", or inline as whatever keys are not repeat settings. In
    // the first form a stray key beside "object" is an error, since it belongs to neither; in the
    // second it simply becomes part of the body.
    Json body = Json::object();
    if (r.contains("object")) {
        body = r["object"];
        for (auto& [k, v] : r.items())
            if (k != "object" && !IsOneOf(k, kRepeatKeys))
                Error(SceneErrorKind::BadStructure, file, parent, {},
                      "repeat: unknown key '" + k + "' next to \"object\" (known: " + Join(kRepeatKeys) +
                          ", object)");
    } else {
        for (auto& [k, v] : r.items())
            if (!IsOneOf(k, kRepeatKeys)) body[k] = v;
    }
    // A setting of the wrong type is reported and its default kept, so the remaining settings are
    // still checked in the same pass.
    std::string var = "i";
    if (r.contains("var")) {
        if (!r["var"].is_string())
            Error(SceneErrorKind::WrongType, file, parent, "repeat.var", "expected text");
        else
            var = r["var"].get<std::string>();
    }
    long long from = 1;
    if (r.contains("from")) {
        if (!r["from"].is_number_integer())
            Error(SceneErrorKind::WrongType, file, parent, "repeat.from", "expected an integer");
        else
            from = r["from"].get<long long>();
    }
    const Json* rows = nullptr;
    if (r.contains("rows")) {
        if (!r["rows"].is_array())
            Error(SceneErrorKind::WrongType, file, parent, "repeat.rows", "expected a list of objects");
        else
            rows = &r["rows"];
    }
    // -1 stands for "not given". A written count below 0 is refused, so the two cannot be confused
    // further down.
    long long count = -1;
    if (r.contains("count")) {
        if (!r["count"].is_number_integer() || r["count"].get<long long>() < 0)
            Error(SceneErrorKind::WrongType, file, parent, "repeat.count", "expected a whole number");
        else
            count = r["count"].get<long long>();
    }
    if (count > kMaxRepeatCount) {
        Error(SceneErrorKind::BadStructure, file, parent, "repeat.count",
              std::to_string(count) + " is more than the " + std::to_string(kMaxRepeatCount) +
                  " a repeat may make");
        return;
    }
    if (rows) {
        // With rows, "count" is optional and serves as a cross-check: 3 rows with a count of 4 are
        // refused rather than cut or padded.
        if (count >= 0 && count != static_cast<long long>(rows->size())) {
            Error(SceneErrorKind::BadStructure, file, parent, "repeat.count",
                  "count " + std::to_string(count) + " differs from the " + std::to_string(rows->size()) +
                      " rows");
            return;
        }
        count = static_cast<long long>(rows->size());
    }
    if (count < 0) {
        Error(SceneErrorKind::BadStructure, file, parent, {}, "repeat: give \"count\" or \"rows\"");
        return;
    }
    // Leaving out "start" or "step" means a zero vector, while one that is present but unreadable
    // gives null. A layout that is not an object leaves both null, so the single test below
    // catches these cases.
    std::optional<Vector3> start, step;
    if (r.contains("layout")) {
        const Json& l = r["layout"];
        if (l.is_object()) {
            start = l.contains("start") ? ReadVector3(l["start"]) : std::optional<Vector3>(Vector3{});
            step = l.contains("step") ? ReadVector3(l["step"]) : std::optional<Vector3>(Vector3{});
        }
        if (!start || !step) {
            Error(SceneErrorKind::WrongType, file, parent, "repeat.layout",
                  "expected {\"start\": [x, y, z], \"step\": [dx, dy, dz]}");
            return;
        }
    }
    // For {"count": 3, "object": {"name": "Slot{i}"}} the counter runs from + k = 1, 2, 3 and
    // makes Slot1, Slot2 and Slot3. The loop also ends once the object limit has been hit, as
    // further copies would be refused anyway.
    for (long long k = 0; k < count && !tooManyObjects_; ++k) {
        std::map<std::string, Json> vars;
        vars[var] = from + k;
        if (rows) {
            const Json& row = (*rows)[static_cast<size_t>(k)];
            if (!row.is_object()) {
                Error(SceneErrorKind::WrongType, file, parent, "repeat.rows[" + std::to_string(k) + "]",
                      "expected an object");
                continue;
            }
            // Set after the counter, so a row key with the counter's name replaces it for that
            // copy.
            for (auto& [name, value] : row.items()) vars[name] = value;
        }
        int idx = ExpandObject(Substitute(body, vars), file, scope, parent);
        // Uses k, which starts at 0 whatever "from" is: a start of [0, 0, 0] and a step of [2, 0,
        // 0] put three copies at x = 0, 2 and 4. It runs after ExpandObject and so replaces a
        // position set in the body. A negative idx means the copy was refused.
        if (idx >= 0 && start)
            nodes_[static_cast<size_t>(idx)].position = *start + *step * static_cast<float>(k);
    }
}

// The parser limits what one file spells out; this limits what it expands to, since a short repeat
// or a template used many times can produce far more nodes. It has to be asked before NewNode.
bool SceneBuilder::RoomForObject(const std::string& file, int parent) {
    if (tooManyObjects_) return false;
    if (nodes_.size() >= kMaxObjects) {
        // The flag stays set, so the limit is reported once and later objects are refused
        // silently.
        tooManyObjects_ = true;
        Error(SceneErrorKind::BadStructure, file, parent, {},
              "the file expands to more than " + std::to_string(kMaxObjects) + " objects");
        return false;
    }
    // The new object counts as level 1 and each ancestor adds one: under a root object's child the
    // depth is 3.
    int depth = 1;
    for (int n = parent; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) ++depth;
    if (depth > kMaxObjectDepth) {
        Error(SceneErrorKind::BadStructure, file, parent, {},
              "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return false;
    }
    return true;
}

// Returns the index of the new node, or -1 when none was made. `scope` is the node that "~" paths
// written in this JSON start from; kSelfScope makes the object being created that node, which is
// how a template's root becomes the start for its own contents.
int SceneBuilder::ExpandObject(const Json& j, const std::string& file, int scope, int parent) {
    if (!j.is_object()) {
        Error(SceneErrorKind::BadStructure, file, parent, {},
              "an object entry must be a JSON object, got " + Show(j));
        return -1;
    }
    // Comes before the room check because an instance has no node of its own: the template's root
    // object becomes the node, and the check happens when that one is expanded.
    if (j.contains("template")) return ExpandInstance(j, file, scope, parent);
    if (!RoomForObject(file, parent)) return -1;
    int idx = NewNode(parent, file);
    if (scope == kSelfScope) scope = idx;
    // Set ahead of the key checks so that the node already has its name when errors are reported
    // against it. ApplyProps sets it again and reports a name that is not usable.
    if (auto it = j.find("name"); it != j.end() && it->is_string())
        nodes_[static_cast<size_t>(idx)].name = *it;
    for (auto& [k, v] : j.items())
        if (!IsOneOf(k, kObjectKeys))
            Error(SceneErrorKind::BadStructure, file, idx, {},
                  "unknown key '" + k + "' (known: " + Join(kObjectKeys) +
                      ", or \"template\" with \"overrides\")");
    if (!j.contains("name")) Error(SceneErrorKind::BadStructure, file, idx, {}, "an object needs a \"name\"");
    // With merge off, a component list naming one class twice yields two components.
    ApplyProps(idx, j, file, scope, false);
    return idx;
}

// Builds an instance in layers: the template is expanded as a normal object, then the instance's
// own properties go on top, then its "overrides". Templates may themselves be instances of others,
// so this recurses through ExpandObject. Returns the root's index or -1.
int SceneBuilder::ExpandInstance(const Json& j, const std::string& file, int scope, int parent) {
    const Json& tj = j["template"];
    if (!tj.is_string()) {
        Error(SceneErrorKind::WrongType, file, parent, "template", "expected a template name");
        return -1;
    }
    const std::string name = tj.get<std::string>();
    for (auto& [k, v] : j.items())
        if (!IsOneOf(k, kInstanceKeys))
            Error(SceneErrorKind::BadStructure, file, parent, {},
                  "template instance '" + name + "': unknown key '" + k + "' (known: " + Join(kInstanceKeys) +
                      ")");
    auto def = FindTemplate(name);
    if (!def) {
        std::string where = parent >= 0 ? NodePath(parent) + "/" : "/";
        errors_.push_back(
            {SceneErrorKind::MissingTemplate, file,
             where + (j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : name),
             "template",
             "no template '" + name + "' (looked in the scene's \"templates\" and templates/" + name +
                 ".json)"});
        return -1;
    }
    // templateStack_ holds the names now being expanded, outermost first. If A uses B and B uses
    // A, the stack is A, B when A comes up again and the message reads "A -> B -> A". Using one
    // template several times side by side is fine, as its name is popped after each use.
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
        std::string chain;
        for (auto& t : templateStack_) chain += t + " -> ";
        errors_.push_back({SceneErrorKind::TemplateCycle, file,
                           parent >= 0 ? NodePath(parent) : std::string(), "template",
                           "template cycle: " + chain + name});
        return -1;
    }
    templateStack_.push_back(name);
    // The template's contents carry the template's file and their own scope; what the instance
    // adds below carries the instance's file and scope. A "~" path thus starts from the root
    // belonging to the JSON it was written in.
    int root = ExpandObject(*def->json, def->file, kSelfScope, parent);
    templateStack_.pop_back();
    if (root < 0) return -1;
    if (scope == kSelfScope) scope = root;
    ApplyProps(root, j, file, scope, true);
    // Last, so overrides win over properties of the instance and can also address children the
    // instance has just added.
    if (j.contains("overrides")) ApplyOverrides(root, j["overrides"], file, scope);
    return root;
}

// Touches only the properties present in `j`, so it can fill a new node as well as layer an
// instance or an override over an existing one. A value of the wrong type is reported and the node
// keeps what it had. `merge` is passed on to AddComponents.
void SceneBuilder::ApplyProps(int node, const Json& j, const std::string& file, int scope, bool merge) {
    // Looks the node up afresh at each use instead of holding a reference, because expanding
    // children adds to nodes_.
    auto n = [&]() -> Node& { return nodes_[static_cast<size_t>(node)]; };
    if (auto it = j.find("name"); it != j.end()) {
        // An empty name is refused: ResolvePath skips empty path parts, so no path could name the
        // object.
        if (it->is_string() && !it->get<std::string>().empty())
            n().name = it->get<std::string>();
        else
            Error(SceneErrorKind::WrongType, file, node, "name", "expected a non-empty text");
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string())
            n().tag = it->get<std::string>();
        else
            Error(SceneErrorKind::WrongType, file, node, "tag", "expected text, got " + Show(*it));
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32)
            n().layer = it->get<int>();
        else
            Error(SceneErrorKind::WrongType, file, node, "layer",
                  "expected an integer 0..31, got " + Show(*it));
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            n().active = it->get<bool>();
        else
            Error(SceneErrorKind::WrongType, file, node, "active",
                  "expected true or false, got " + Show(*it));
    }
    if (auto it = j.find("transform"); it != j.end()) ApplyTransform(node, *it, file);
    if (auto it = j.find("components"); it != j.end()) AddComponents(node, *it, file, scope, merge);
    // Children are appended. On an instance or in an override they join those from the template
    // and do not replace them.
    if (auto it = j.find("children"); it != j.end()) ExpandList(*it, file, scope, node, "children");
}

// Keys starting with "/" are paths from the instance's root; the others describe the root itself.
// In {"/Label": {"active": false}, "layer": 5} the child Label is switched off and the root gets
// layer 5.
void SceneBuilder::ApplyOverrides(int root, const Json& overrides, const std::string& file, int scope) {
    if (!overrides.is_object()) {
        Error(SceneErrorKind::WrongType, file, root, "overrides", "expected an object");
        return;
    }
    auto overrideObject = [&](int node, const Json& o, const std::string& key) {
        if (!o.is_object()) {
            Error(SceneErrorKind::WrongType, file, node, "overrides." + key, "expected an object");
            return;
        }
        for (auto& [k, v] : o.items()) {
            if (IsObjectProp(k)) continue;
            // Any other key names a component already on the object.
            CompNode* comp = nullptr;
            for (auto& c : nodes_[static_cast<size_t>(node)].comps)
                if (c.type == k) {
                    comp = &c;
                    break;
                }
            if (!comp) {
                std::string has;
                for (auto& c : nodes_[static_cast<size_t>(node)].comps)
                    has += (has.empty() ? "" : ", ") + c.type;
                // The error kind tells a registered class that is not on this object from a name
                // the type registry does not know at all. The message lists the components that
                // are there.
                Error(TypeRegistry::Find(k) ? SceneErrorKind::BadStructure : SceneErrorKind::UnknownClass,
                      file, node, k,
                      "no " + k + " component to override here (it has: " + (has.empty() ? "none" : has) +
                          "); add new ones under \"components\"");
                continue;
            }
            // Runs before ApplyProps, so a component first added under "components" in the same
            // override cannot be addressed by a key beside it.
            MergeFields(*comp, node, v, file, scope);
        }
        ApplyProps(node, o, file, scope, true);
    };
    Json rootProps = Json::object();
    for (auto& [k, v] : overrides.items()) {
        if (!k.empty() && k[0] == '/') {
            // Prefixing "~" and passing root as the scope makes "/Label" resolve as "~/Label",
            // from the instance's root and not from the scene's.
            int target = k == "/" ? root : ResolvePath("~" + k, root, root);
            if (target < 0) {
                Error(SceneErrorKind::BadReference, file, root, "overrides",
                      "no object at '" + k + "' inside this template instance");
                continue;
            }
            overrideObject(target, v, k);
        } else {
            rootProps[k] = v;
        }
    }
    // Applied after the paths, so plain keys win over the same properties given under "/", and a
    // child added by the root's "children" here is not there yet when the paths are looked up.
    if (!rootProps.empty()) overrideObject(root, rootProps, "/");
}

// Fields left out keep their present value, so an override may move an object without restating
// its rotation or scale. Each field is checked separately, and one bad field does not stop the
// others.
void SceneBuilder::ApplyTransform(int node, const Json& t, const std::string& file) {
    if (!t.is_object()) {
        Error(SceneErrorKind::WrongType, file, node, "transform",
              "expected {\"position\", \"rotation\", \"scale\"}");
        return;
    }
    Node& n = nodes_[static_cast<size_t>(node)];
    for (auto& [k, v] : t.items()) {
        if (k == "position") {
            if (auto p = ReadVector3(v))
                n.position = *p;
            else
                Error(SceneErrorKind::WrongType, file, node, "transform.position",
                      "expected [x, y, z], got " + Show(v));
        } else if (k == "rotation") {
            if (auto q = ReadRotation(v))
                n.rotation = *q;
            else
                Error(SceneErrorKind::WrongType, file, node, "transform.rotation",
                      "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got " + Show(v));
        } else if (k == "scale") {
            // A single number scales evenly: 2 gives (2, 2, 2).
            if (v.is_number())
                n.scale = Vector3::one() * v.get<float>();
            else if (auto s = ReadVector3(v))
                n.scale = *s;
            else
                Error(SceneErrorKind::WrongType, file, node, "transform.scale",
                      "expected [x, y, z] or a number, got " + Show(v));
        } else {
            Error(SceneErrorKind::UnknownField, file, node, "transform." + k,
                  "unknown field (known: position, rotation, scale)");
        }
    }
}

// Accepts an object keyed by class name, or a list of one-key objects, which can name a class more
// than once. With merge on, fields go to the first component of that class and a new one is added
// when there is none; with merge off, each entry adds a component.
void SceneBuilder::AddComponents(int node, const Json& comps, const std::string& file, int scope,
                                 bool merge) {
    auto addOne = [&](const std::string& type, const Json& fields) {
        CompNode* target = nullptr;
        if (merge)
            for (auto& c : nodes_[static_cast<size_t>(node)].comps)
                if (c.type == type) {
                    target = &c;
                    break;
                }
        if (!target) {
            nodes_[static_cast<size_t>(node)].comps.push_back({type, {}, file});
            // The pointer goes into the node's component list and stays good for the MergeFields
            // call, which changes the fields of one component and not the list.
            target = &nodes_[static_cast<size_t>(node)].comps.back();
        }
        MergeFields(*target, node, fields, file, scope);
    };
    if (comps.is_object()) {
        for (auto& [k, v] : comps.items()) addOne(k, v);
    } else if (comps.is_array()) {
        for (const auto& e : comps) {
            if (!e.is_object() || e.size() != 1) {
                Error(SceneErrorKind::BadStructure, file, node, "components",
                      "each list entry is {\"ClassName\": {fields}}, got " + Show(e));
                continue;
            }
            addOne(e.begin().key(), e.begin().value());
        }
    } else {
        Error(SceneErrorKind::WrongType, file, node, "components",
              "expected {\"ClassName\": {fields}, ...} or a list of such entries");
    }
}

// Later values replace earlier ones by field name. The whole value is exchanged, so a list or
// object in a field is not merged element by element. A replaced field keeps its place in the
// order.
void SceneBuilder::MergeFields(CompNode& comp, int node, const Json& fields, const std::string& file,
                               int scope) {
    if (!fields.is_object()) {
        Error(SceneErrorKind::WrongType, file, node, comp.type,
              "expected an object of field values, got " + Show(fields));
        return;
    }
    for (auto& [k, v] : fields.items()) {
        auto it = std::find_if(comp.fields.begin(), comp.fields.end(),
                               [&](const FieldValue& f) { return f.name == k; });
        // File and scope are stored with the value, so a field set by an override is tied to the
        // JSON that wrote it even though the component came from the template.
        if (it != comp.fields.end())
            *it = FieldValue{k, v, file, scope};
        else
            comp.fields.push_back(FieldValue{k, v, file, scope});
    }
}

// The scene's own templates come first and hide a file of the same name. The last member of the
// result is a key: a local one is prefixed with file_ and "#", so it differs from the plain name
// used for a template file.
std::optional<SceneBuilder::TemplateDef> SceneBuilder::FindTemplate(std::string_view name) {
    if (auto it = localTemplates_.find(name); it != localTemplates_.end())
        return TemplateDef{it->second.first, it->second.second, file_ + "#" + std::string(name)};
    auto it = templateFiles_.find(name);
    if (it == templateFiles_.end()) {
        Json doc;  // stays null when there is no such file
        std::string display;
        if (auto path = FindJsonFile(scenes_.contentRoot() / "templates", name)) {
            display = scenes_.DisplayPath(*path);
            if (auto text = ReadFile(*path)) {
                if (auto parsed = Parse(*text, display, errors_))
                    doc = std::move(*parsed);
                else
                    doc = Json::object({{"name", std::string(name)}});  // reported already; keep going
            }
        }
        // The outcome is stored even when there was no file, so each name is looked up and parsed
        // once and its errors appear once. The returned definition points into this entry, which
        // must therefore stay in place while an expansion is using it.
        it = templateFiles_.emplace(std::string(name), std::make_pair(std::move(doc), display)).first;
    }
    if (it->second.first.is_null()) return std::nullopt;
    return TemplateDef{&it->second.first, it->second.second, std::string(name)};
}

// Among siblings of the same name the first one created wins. The scene root is not a node, so its
// children are found by scanning for nodes with a negative parent.
int SceneBuilder::ChildNamed(int node, std::string_view name) const {
    if (node == kSceneRoot) {
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].parent < 0 && nodes_[i].name == name) return static_cast<int>(i);
        return kNowhere;
    }
    for (int c : nodes_[static_cast<size_t>(node)].children)
        if (nodes_[static_cast<size_t>(c)].name == name) return c;
    return kNowhere;
}

// Returns a node index, kSceneRoot, or kNowhere. "/" starts at the scene root, "~" at the scope
// and "." or ".." at the holder; a bare name such as "Label" is not a path. It sees the nodes
// existing at the time of the call, so during expansion later objects are not found.
int SceneBuilder::ResolvePath(std::string_view path, int holder, int scope) const {
    int at;
    std::string_view rest;
    if (!path.empty() && path[0] == '/') {
        at = kSceneRoot;
        rest = path.substr(1);
    } else if (!path.empty() && path[0] == '~') {
        if (path.size() > 1 && path[1] != '/') return kNowhere;
        // A negative scope means the text was not written inside a template, and "~" then equals
        // the scene root. For "~/Panel" the remainder starts at index 2; for a lone "~" the min()
        // keeps substr within range and leaves it empty.
        at = scope >= 0 ? scope : kSceneRoot;
        rest = path.substr(std::min<size_t>(2, path.size()));
    } else if (path == "." || path == ".." || path.substr(0, 2) == "./" || path.substr(0, 3) == "../") {
        at = holder;
        rest = path;
    } else {
        return kNowhere;
    }
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Empty parts are skipped, so "/A//B/" leads to the same object as "/A/B".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Going up from a root object gives its negative parent; another ".." from there has
            // nowhere to go and fails.
            if (at < 0) return kNowhere;
            at = nodes_[static_cast<size_t>(at)].parent;
            continue;
        }
        at = ChildNamed(at, part);
        if (at == kNowhere) return kNowhere;
    }
    return at;
}

}  // namespace engine
