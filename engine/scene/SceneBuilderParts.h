#pragma once
// What the scene builder's steps share: the content's reserved keys, its limits and small JSON
// readers. Internal to engine/scene.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/SceneBuilder.h"

namespace engine::scene_build {

inline constexpr int kSelfScope = -3;  // "the root about to be made is its own scope"
inline constexpr int kSceneRoot = -1;
inline constexpr int kNowhere = -2;

inline const char* const kObjectKeys[] = {"name",      "tag",        "layer",   "active",
                                          "transform", "components", "children"};
inline const char* const kInstanceKeys[] = {"template",  "name",       "tag",      "layer",    "active",
                                            "transform", "components", "children", "overrides"};
inline const char* const kRepeatKeys[] = {"count", "from", "var", "rows", "layout"};
inline const char* const kBindingKeys[] = {"target", "component", "method", "arg", "dynamic"};

template <size_t N>
bool IsOneOf(std::string_view key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}
template <size_t N>
std::string Join(const char* const (&keys)[N]) {
    std::string out;
    for (const char* k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

// Limits that keep hostile or broken content an error instead of a crash: the builder and the JSON
// library recurse per level, and a repeat table multiplies what it holds.
inline constexpr int kMaxJsonDepth = 200;
inline constexpr int kMaxObjectDepth = 64;
inline constexpr long long kMaxRepeatCount = 10000;
inline constexpr size_t kMaxObjects = 100000;
// Values in one content file, and its size; far beyond the game's own content.
inline constexpr size_t kMaxJsonValues = 4000000;
inline constexpr size_t kMaxContentBytes = size_t{64} << 20;
inline constexpr size_t kMaxQuoted = 120;

bool IsObjectProp(std::string_view key);
/// A value as the messages quote it (shortened).
std::string Show(const Json& v);
const char* JsonKind(const Json& v);
std::string ComponentNames(const GameObject* go);
bool ReadFloats(const Json& v, size_t n, float* out);
std::optional<Vector3> ReadVector3(const Json& v);
std::optional<Quaternion> ReadRotation(const Json& v);
/// Writes a plain field; the reason it cannot, or nothing.
std::optional<std::string> WritePlain(FieldKind kind, size_t size, void* addr, const Json& v);
/// "{var}" substitution of a repeat table's variables.
Json Substitute(const Json& j, const std::map<std::string, Json>& vars);
bool ValidName(std::string_view name);
std::optional<std::filesystem::path> FindJsonFile(const std::filesystem::path& dir, std::string_view name);
/// Reads at most one byte past `kMaxContentBytes`, so the parse refuses a huge file (or a device
/// without end) at once.
std::optional<std::string> ReadFile(const std::filesystem::path& file);
/// At most `kMaxQuoted` characters of text a message quotes from content.
std::string Bounded(std::string_view text);

}  // namespace engine::scene_build
