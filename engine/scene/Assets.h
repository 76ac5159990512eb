#pragma once
// The asset database of a world: textures, sprites, audio clips, materials... are engine Objects
// it owns, cached by (type, name) and made on first use by a loader registered for the type.
// Scene files name them as "asset:<name>" in Ref fields.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class AssetDatabase final : public WorldSystem {
public:
    /// Makes the asset called `name`; returns null or throws (the message says why) on failure.
    using Loader = std::function<std::unique_ptr<Object>(AssetDatabase&, std::string_view name)>;

    explicit AssetDatabase(World& world);
    ~AssetDatabase() override;

    /// Process-wide; a later registration for the same type replaces the earlier one.
    static void RegisterLoader(const TypeInfo& type, Loader loader);
    static bool HasLoader(const TypeInfo& type);

    template <class T>
    T* Load(std::string_view name) {
        return dynamic_cast<T*>(Load(T::StaticType(), name));
    }
    /// Cached asset, else made by the loader of `type` (or of the first registered subclass).
    /// Null with a log line on failure.
    Object* Load(const TypeInfo& type, std::string_view name);
    /// Like Load, but reports the failure in `error` instead of the log.
    Object* TryLoad(const TypeInfo& type, std::string_view name, std::string* error);
    /// Adds an asset made in code under (type, name), replacing a cached one of that key.
    Object* Add(const TypeInfo& type, std::string_view name, std::unique_ptr<Object> asset);
    template <class T>
    T* Add(std::string_view name, std::unique_ptr<T> asset) {
        return static_cast<T*>(Add(T::StaticType(), name, std::move(asset)));
    }
    /// Only what is cached; never loads.
    Object* Find(const TypeInfo& type, std::string_view name) const;
    size_t size() const { return assets_.size(); }

    /// Defaults to CSIM_CONTENT_DIR. Cached assets stay.
    const std::filesystem::path& contentRoot() const { return contentRoot_; }
    void SetContentRoot(const std::filesystem::path& root) { contentRoot_ = root; }
    /// contentRoot()/relative, or nullopt (no file access) when `relative` is absolute or climbs out with
    /// "..".
    std::optional<std::filesystem::path> ContentPath(std::string_view relative) const;
    World& world() { return world_; }

private:
    World& world_;
    std::filesystem::path contentRoot_;
    std::map<std::pair<const TypeInfo*, std::string>, std::unique_ptr<Object>, std::less<>> assets_;
};

/// Decodes a PNG or JPEG file to RGBA8, rows from the top; false with `error` set on failure.
bool DecodeImageFile(const std::filesystem::path& file, int& width, int& height, std::vector<uint8_t>& rgba,
                     std::string& error);

}  // namespace engine
