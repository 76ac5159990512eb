#pragma once
// Turns scene and template documents into objects. Two stages: expansion (templates, overrides
// and repeat tables become one plain tree of object descriptions) and building (objects,
// components and field values; references and event bindings last, once every object exists).
// Every problem is collected; the caller throws the result away when there is any.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/WorldAccess.h"
#include "engine/scene/SceneError.h"

namespace engine {

class SceneSystem;
class AssetDatabase;
using Json = nlohmann::ordered_json;

/// <dir>/<name>.json, else the first <name>.json in its subfolders; nullopt for names with '/', '\\' or "..".
std::optional<std::filesystem::path> FindContentJson(const std::filesystem::path& dir, std::string_view name);
std::optional<std::string> ReadContentFile(const std::filesystem::path& file);
/// A scene or template name: not empty, no '/', '\\' or "..", not starting with '.'.
bool IsValidContentName(std::string_view name);

class SceneBuilder {
public:
    SceneBuilder(SceneSystem& scenes, World& world);

    /// Parses a document (comments allowed); on failure appends a MalformedJson error with line and column.
    static std::optional<Json> Parse(std::string_view text, const std::string& displayFile,
                                     std::vector<SceneError>& errors);

    /// Builds a scene document into `sceneId`. Call under a WorldAccess::ConstructionScope.
    void BuildScene(const Json& doc, const std::string& displayFile, int sceneId);
    /// Builds the hidden copy of a template (shared by "template:" references), or returns the cached one.
    GameObject* HiddenTemplate(std::string_view name);

    const std::vector<SceneError>& errors() const { return errors_; }

private:
    struct FieldValue {
        std::string name;
        Json value;
        std::string file;
        int scope = -1;
    };
    struct CompNode {
        std::string type;
        std::vector<FieldValue> fields;
        std::string file;
    };
    struct Node {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
        Vector3 scale = Vector3::one();
        std::vector<CompNode> comps;
        int parent = -1;
        std::vector<int> children;
        std::string file;
    };
    struct TemplateDef {
        const Json* json = nullptr;
        std::string file;
        std::string key;  ///< of the hidden copy
    };
    struct Pending {
        void* addr;
        FieldKind kind;
        const FieldInfo* field;
        const Json* value;
        int node;
        std::string file;
        int scope;
        std::string label;
    };

    void Error(SceneErrorKind kind, const std::string& file, int node, std::string field,
               std::string message);

    // Expansion.
    void ExpandList(const Json& list, const std::string& file, int scope, int parent, const char* what);
    void ExpandRepeat(const Json& entry, const std::string& file, int scope, int parent);
    int ExpandObject(const Json& j, const std::string& file, int scope, int parent);
    // False, with the error, once the load reaches its object cap or nests too deep.
    bool RoomForObject(const std::string& file, int parent);
    int ExpandInstance(const Json& j, const std::string& file, int scope, int parent);
    void ApplyProps(int node, const Json& j, const std::string& file, int scope, bool merge);
    void ApplyOverrides(int root, const Json& overrides, const std::string& file, int scope);
    void ApplyTransform(int node, const Json& t, const std::string& file);
    void AddComponents(int node, const Json& comps, const std::string& file, int scope, bool merge);
    void MergeFields(CompNode& comp, int node, const Json& fields, const std::string& file, int scope);
    int NewNode(int parent, const std::string& file);
    std::optional<TemplateDef> FindTemplate(std::string_view name);
    std::string NodePath(int node) const;
    /// Follows a "/A/B", "~/A", "./A" or "../A" path; -1 for the scene root, -2 when nothing is there.
    int ResolvePath(std::string_view path, int holder, int scope) const;
    int ChildNamed(int node, std::string_view name) const;

    // Building.
    std::vector<GameObject*> Build(int sceneId);
    void SetField(Component* c, const FieldInfo& f, const FieldValue& v, int node, const std::string& label);
    void ResolvePending(const Pending& p);
    void ResolveEvent(const Pending& p);
    /// The object or component a reference names, or null after reporting why.
    Object* ResolveTarget(const Json& value, const TypeInfo* want, const Pending& p, std::string* shown);
    Object* Pick(GameObject* go, const TypeInfo* want, std::string_view className, const Pending& p,
                 const std::string& shown);

    SceneSystem& scenes_;
    World& world_;
    AssetDatabase& assets_;
    std::string file_;  ///< the document being built, for hidden-template keys
    std::map<std::string, std::pair<const Json*, std::string>, std::less<>> localTemplates_;
    std::map<std::string, std::pair<Json, std::string>, std::less<>> templateFiles_;  ///< null: no such file
    std::vector<std::string> templateStack_;
    bool tooManyObjects_ = false;
    std::vector<Node> nodes_;
    std::vector<GameObject*> objects_;
    std::vector<Pending> pending_;
    std::vector<SceneError> errors_;
    std::string hiddenKey_;  ///< set while building a hidden template copy
};

}  // namespace engine
