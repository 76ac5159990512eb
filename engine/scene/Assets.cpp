/*
 * Caches engine objects by type and name and makes missing ones on demand. A request looks in the
 * cache first, then picks a loader from a table shared by all databases, runs it and stores the
 * result under the requested type. Loaders receive the database itself, so making one asset can
 * load another. Failures come back as null with a message, which Load writes to the log.
 */
#include "engine/scene/Assets.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A function-local static is built on first use, so other files can register loaders during static
// initialisation in whatever order they run.
std::map<const TypeInfo*, AssetDatabase::Loader>& loaders() {
    static std::map<const TypeInfo*, AssetDatabase::Loader> table;
    return table;
}

const AssetDatabase::Loader* FindLoader(const TypeInfo& type, const TypeInfo** loadedType) {
    auto& table = loaders();
    if (auto it = table.find(&type); it != table.end()) {
        *loadedType = &type;
        return &it->second;
    }
    // With no exact match, the loader of a subclass will do, since what it makes can stand in for
    // the base type.
    for (auto& [t, loader] : table)
        if (t->IsA(type)) {
            *loadedType = t;
            return &loader;
        }
    return nullptr;
}

}  // namespace

AssetDatabase::AssetDatabase(World& world) : world_(world), contentRoot_(CSIM_CONTENT_DIR) {}

AssetDatabase::~AssetDatabase() = default;

void AssetDatabase::RegisterLoader(const TypeInfo& type, Loader loader) {
    loaders()[&type] = std::move(loader);
}

bool AssetDatabase::HasLoader(const TypeInfo& type) {
    const TypeInfo* t = nullptr;
    return FindLoader(type, &t) != nullptr;
}

Object* AssetDatabase::Find(const TypeInfo& type, std::string_view name) const {
    auto it = assets_.find(std::pair<const TypeInfo*, std::string>(&type, std::string(name)));
    return it == assets_.end() ? nullptr : it->second.get();
}

Object* AssetDatabase::Load(const TypeInfo& type, std::string_view name) {
    std::string error;
    Object* o = TryLoad(type, name, &error);
    if (!o) Log().error("asset {} '{}': {}", type.name, name, error);
    return o;
}

Object* AssetDatabase::TryLoad(const TypeInfo& type, std::string_view name, std::string* error) {
    if (Object* cached = Find(type, name)) return cached;
    const TypeInfo* made = nullptr;
    const Loader* loader = FindLoader(type, &made);
    if (!loader) {
        if (error) *error = "no loader for assets of type " + type.name;
        return nullptr;
    }
    std::unique_ptr<Object> asset;
    try {
        asset = (*loader)(*this, name);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    if (!asset) {
        if (error) *error = "not found";
        return nullptr;
    }
    // The loader is free to return another class than it was registered for, so the result is
    // checked before it enters the cache under `type`.
    if (!asset->typeInfo().IsA(type)) {
        if (error) *error = "the loader made a " + asset->typeInfo().name + ", not a " + type.name;
        return nullptr;
    }
    if (asset->name().empty()) asset->SetName(name);
    // The key holds the requested type, not `made`, so the Find above hits when the same request
    // comes again.
    return Add(type, name, std::move(asset));
}

Object* AssetDatabase::Add(const TypeInfo& type, std::string_view name, std::unique_ptr<Object> asset) {
    Object* raw = asset.get();
    // Replacing an entry destroys the former asset, so raw pointers to it must not be used
    // afterwards.
    assets_[std::pair<const TypeInfo*, std::string>(&type, std::string(name))] = std::move(asset);
    return raw;
}

std::optional<std::filesystem::path> AssetDatabase::ContentPath(std::string_view relative) const {
    std::filesystem::path rel{std::string(relative)};
    // Joining a path with an absolute one drops the left side, so such names would ignore
    // contentRoot_.
    if (rel.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        return std::nullopt;
    // Compares whole parts: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return contentRoot_ / rel;
}

}  // namespace engine
