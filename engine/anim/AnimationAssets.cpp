// Animation clips load by name from content/animations/<name>.json (format: AnimationClip.h).
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {

std::unique_ptr<Object> LoadClip(AssetDatabase& db, std::string_view name) {
    std::string_view stem = name;
    // The folder prefix is optional: "animations/walk" and "walk" open the same file, and both
    // name the clip "walk".
    if (stem.substr(0, 11) == "animations/") stem = stem.substr(11);
    auto path = db.ContentPath("animations/" + std::string(stem) + ".json");
    if (stem.empty() || !path) throw std::runtime_error("invalid animation name '" + std::string(name) + "'");
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        throw std::runtime_error("no animation file animations/" + std::string(stem) + ".json under " +
                                 db.contentRoot().string());
    std::ostringstream text;
    text << in.rdbuf();
    auto clip = std::make_unique<AnimationClip>(stem);
    try {
        ParseAnimationClip(text.str(), *clip);
    } catch (const std::exception& e) {
        // Parse errors give just the spot inside the JSON, so the file path is put in front.
        throw std::runtime_error(path->string() + ": " + e.what());
    }
    return clip;
}

// Initializing this constant runs the lambda, which registers the loader as a side effect; the
// value itself is not read, hence the attribute.
[[maybe_unused]] const bool g_animLoaders = [] {
    AssetDatabase::RegisterLoader(AnimationClip::StaticType(), LoadClip);
    return true;
}();

}  // namespace

}  // namespace engine
