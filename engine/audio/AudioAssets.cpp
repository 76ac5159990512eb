// Audio clips load by name from content/sounds/<name>.wav, synthesised when there is no file.
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {

std::unique_ptr<Object> LoadClip(AssetDatabase& db, std::string_view name) {
    std::string_view stem = name;
    if (stem.substr(0, 7) == "sounds/") stem = stem.substr(7);
    if (stem.empty() || !db.ContentPath("sounds/" + std::string(stem) + ".wav"))
        throw std::runtime_error("invalid sound name '" + std::string(name) + "'");
    auto clip = LoadAudioClip(db.contentRoot(), stem);
    clip->SetName(stem);
    return clip;
}

[[maybe_unused]] const bool g_audioLoaders = [] {
    AssetDatabase::RegisterLoader(AudioClip::StaticType(), LoadClip);
    return true;
}();

}  // namespace

}  // namespace engine
