#pragma once
// Textures and sprites are assets: named objects owned by the world's asset database and
// referenced from components through Ref<Texture> / Ref<Sprite>.
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Texture : public Object {
    CSIM_CLASS(Texture, Object)
public:
    Texture() = default;
    Texture(std::string_view assetName, int width, int height, std::vector<uint8_t> rgba);

    int width() const { return data.width; }
    int height() const { return data.height; }
    /// Call after changing `data.rgba`, so the renderer uploads it again.
    void Apply() { ++data.version; }

    TextureData data;
};

/// A rectangle of a texture, as UI images and sprite renderers show it.
class Sprite : public Object {
    CSIM_CLASS(Sprite, Object)
public:
    Sprite() = default;
    Sprite(std::string_view assetName, Ref<Texture> tex);

    Ref<Texture> texture;
    Rect rect;  ///< pixels within the texture, origin bottom-left; empty = the whole texture
    float pixelsPerUnit = 100;

    /// The shown part in texture coordinates (0..1, origin bottom-left), for renderers.
    Rect uvRect() const;
};

}  // namespace engine
