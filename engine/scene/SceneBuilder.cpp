/*
 * Turns parsed scene JSON into live objects and gathers mistakes in errors_ instead of stopping at
 * the first. The JSON is first expanded into a flat list of nodes, from which Build makes the
 * objects and sets their component fields. References and events wait in pending_ and are resolved
 * last, when their targets exist. A template that is referenced gets a builder of its own, and its
 * hidden instance is shared through the scene system.
 */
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

SceneBuilder::SceneBuilder(SceneSystem& scenes, World& world)
    : scenes_(scenes), world_(world), assets_(world.GetSystem<AssetDatabase>()) {}

void SceneBuilder::Error(SceneErrorKind kind, const std::string& file, int node, std::string field,
                         std::string message) {
    // A negative node means the mistake belongs to no object, and the path stays empty.
    std::string path = node >= 0 ? NodePath(node) : std::string();
    // A long path keeps 2 * kMaxQuoted characters at both ends, so the root and the object's own
    // name stay readable. Shorter paths are left whole, so the two pieces cannot overlap.
    if (path.size() > 4 * kMaxQuoted)
        path = path.substr(0, 2 * kMaxQuoted) + " ... " + path.substr(path.size() - 2 * kMaxQuoted);
    errors_.push_back({kind, file, std::move(path), std::move(field), std::move(message)});
}

// Walks from the node up to its root and puts each name in front: "/Lamp" becomes "/Room/Lamp". A
// negative parent ends the walk.
std::string SceneBuilder::NodePath(int node) const {
    std::string p;
    for (int n = node; n >= 0; n = nodes_[static_cast<size_t>(n)].parent)
        p = "/" + nodes_[static_cast<size_t>(n)].name + p;
    return p;
}

// ---- building -----------------------------------------------------------------------------------

void SceneBuilder::BuildScene(const Json& doc, const std::string& displayFile, int sceneId) {
    file_ = displayFile;
    const Json* objects = nullptr;
    if (doc.is_array()) {
        objects = &doc;
    } else if (doc.is_object()) {
        for (auto& [k, v] : doc.items())
            if (k != "objects" && k != "templates")
                errors_.push_back({SceneErrorKind::BadStructure,
                                   displayFile,
                                   {},
                                   {},
                                   "unknown top-level key '" + k + "' (known: objects, templates)"});
        if (auto it = doc.find("templates"); it != doc.end()) {
            if (!it->is_object())
                errors_.push_back({SceneErrorKind::WrongType,
                                   displayFile,
                                   {},
                                   "templates",
                                   "expected {\"Name\": {object}, ...}"});
            else
                for (auto& [name, def] : it->items()) localTemplates_[name] = {&def, displayFile};
        }
        if (auto it = doc.find("objects"); it != doc.end()) objects = &*it;
    } else {
        errors_.push_back({SceneErrorKind::BadStructure,
                           displayFile,
                           {},
                           {},
                           "a scene is {\"objects\": [...], \"templates\": {...}} or a list of objects"});
    }
    // Null when the document has no "objects" or has the wrong shape; Build then runs on an empty
    // node list.
    if (objects) ExpandList(*objects, displayFile, kSceneRoot, -1, "objects");
    Build(sceneId);
    // Must follow Build, because a reference may point to an object that comes later in the scene
    // than the one holding it.
    for (const Pending& p : pending_) ResolvePending(p);
}

// Returns the shared instance of a template, building it on first use. The separate builder keeps
// node indices, pending fields and errors apart from those of the scene being built, whose indices
// must not shift. An unknown name gives null without an error, so the caller has to report that.
GameObject* SceneBuilder::HiddenTemplate(std::string_view name) {
    auto def = FindTemplate(name);
    if (!def) return nullptr;
    if (GameObject* cached = scenes_.FindHiddenTemplate(def->key)) return cached;
    SceneBuilder sub(scenes_, world_);
    sub.file_ = file_;
    sub.localTemplates_ = localTemplates_;
    sub.hiddenKey_ = def->key;
    WorldAccess::ConstructionScope scope(world_);
    Json instance = Json::object({{"template", std::string(name)}});
    int root = sub.ExpandObject(instance, def->file, kSceneRoot, -1);
    GameObject* made = nullptr;
    if (root >= 0) {
        auto roots = sub.Build(World::kTemplateScene);
        made = roots.empty() ? nullptr : roots.front();
        // Registered before references resolve, so a template may point at itself.
        if (made) scenes_.SetHiddenTemplate(def->key, made);
        for (const Pending& p : sub.pending_) sub.ResolvePending(p);
    }
    // A template with mistakes is not kept. It leaves the table before its object is destroyed, so
    // a later lookup cannot find a dead pointer, and the next request builds it again.
    if (!sub.errors_.empty()) {
        if (made) {
            scenes_.ForgetHiddenTemplate(def->key);
            world_.DestroyImmediate(made);
        }
        errors_.insert(errors_.end(), sub.errors_.begin(), sub.errors_.end());
        return nullptr;
    }
    return made;
}

// Works in two passes: first the objects with their components, then the field values. Setters in
// the second pass thus run when the whole hierarchy is in place. Returns the objects without a
// parent.
std::vector<GameObject*> SceneBuilder::Build(int sceneId) {
    std::vector<GameObject*> roots;
    // Sized like nodes_ because both share their indices, which the lookup of references relies
    // on.
    objects_.assign(nodes_.size(), nullptr);
    std::vector<std::vector<Component*>> comps(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        GameObject* go = world_.CreateGameObject(n.name, sceneId);
        objects_[i] = go;
        // Parents must come before their children in nodes_, since objects_ still holds null for
        // later entries.
        if (n.parent >= 0)
            go->transform()->SetParent(objects_[static_cast<size_t>(n.parent)]->transform(), false);
        else
            roots.push_back(go);
        go->SetTag(n.tag);
        go->SetLayer(n.layer);
        go->transform()->SetLocalPosition(n.position);
        go->transform()->SetLocalRotation(n.rotation);
        go->transform()->SetLocalScale(n.scale);
        go->SetActive(n.active);
        for (const CompNode& c : n.comps) {
            const TypeInfo* type = TypeRegistry::Find(c.type);
            Component* made = nullptr;
            if (!type) {
                Error(SceneErrorKind::UnknownClass, c.file, static_cast<int>(i), c.type,
                      "unknown class '" + c.type + "'");
            } else if (type == &Transform::StaticType()) {
                Error(SceneErrorKind::BadStructure, c.file, static_cast<int>(i), c.type,
                      "set the transform with \"transform\": {\"position\", \"rotation\", \"scale\"}");
            } else if (!type->IsA(Component::StaticType()) || !type->addTo) {
                Error(SceneErrorKind::UnknownClass, c.file, static_cast<int>(i), c.type,
                      c.type + " is not a component class that can be added to an object");
            } else {
                made = go->AddComponent(*type);
            }
            // A refused class is stored as null, so comps[i][k] keeps matching nodes_[i].comps[k];
            // the second pass skips it.
            comps[i].push_back(made);
        }
    }
    for (size_t i = 0; i < nodes_.size(); ++i)
        for (size_t k = 0; k < nodes_[i].comps.size(); ++k) {
            Component* c = comps[i][k];
            if (!c) continue;
            const CompNode& cn = nodes_[i].comps[k];
            // Fields with setters last, so a setter sees the component's other values (a slider's range).
            std::vector<const FieldValue*> order;
            for (const FieldValue& v : cn.fields) order.push_back(&v);
            // The stable sort keeps the written order within both groups: value, min, max becomes
            // min, max, value if just value has a setter. Unknown fields count as having none and
            // are reported in the loop below.
            std::stable_partition(order.begin(), order.end(), [&](const FieldValue* v) {
                const FieldInfo* f = c->typeInfo().FindField(v->name);
                return !f || !f->hasSetter();
            });
            for (const FieldValue* vp : order) {
                const FieldValue& v = *vp;
                const std::string label = cn.type + "." + v.name;
                // Handled before the field lookup because it is applied through SetEnabled, not
                // through a reflected field.
                if (v.name == "enabled") {
                    if (v.value.is_boolean())
                        c->SetEnabled(v.value.get<bool>());
                    else
                        Error(SceneErrorKind::WrongType, v.file, static_cast<int>(i), label,
                              "expected true or false");
                    continue;
                }
                const FieldInfo* f = c->typeInfo().FindField(v.name);
                if (!f) {
                    Error(SceneErrorKind::UnknownField, v.file, static_cast<int>(i), label,
                          "unknown field (known: " + c->typeInfo().KnownFields() + ")");
                    continue;
                }
                SetField(c, *f, v, static_cast<int>(i), label);
            }
        }
    return roots;
}

}  // namespace engine
