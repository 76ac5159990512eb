#pragma once
// Loaders of render assets. Materials come from content/materials/<name>.json:
//   {"shader": "Standard", "color": "#RRGGBBAA", "mainTexture": "textures/x",
//    "mainTextureOffset": [0, 0], "mainTextureScale": [1, 1],
//    "floats": {"_Outline": 0.05}, "colors": {"_OutlineColor": "#000000"},
//    "textures": {"_DetailAlbedoMap": "textures/y"}, "keywords": ["_EMISSION"]}
// Colours are "#RRGGBB[AA]" or [r, g, b(, a)] in 0..1. Shaders load by name from the built-in
// registry (a copy owned by the asset database: compare shaders by name, not by address).
#include <functional>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

/// Resolves a texture name to a texture; null (or a throw) when it cannot.
using TextureLookup = std::function<Texture*(std::string_view name)>;

/// Fills `out` from material JSON; throws std::runtime_error naming the bad entry.
void ParseMaterial(std::string_view jsonText, Material& out, const TextureLookup& textures);

}  // namespace engine
