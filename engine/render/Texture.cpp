/*
 * Builds textures and sprites, reflects the sprite's settable fields and converts a sprite's pixel
 * rectangle to texture coordinates.
 */
#include "engine/render/Texture.h"

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(Texture) {}
CSIM_REFLECT(Sprite) {
    CSIM_FIELD(texture);
    CSIM_FIELD(pixelsPerUnit);
}

Texture::Texture(std::string_view assetName, int width, int height, std::vector<uint8_t> rgba) {
    name_ = assetName;
    data.name = assetName;
    data.width = width;
    data.height = height;
    data.rgba = std::move(rgba);
    data.version = 1;
}

Sprite::Sprite(std::string_view assetName, Ref<Texture> tex) : texture(tex) {
    name_ = assetName;
    if (Texture* t = tex.get())
        rect = Rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
}

Rect Sprite::uvRect() const {
    const Texture* t = texture.get();
    if (!t || t->width() <= 0 || t->height() <= 0 || rect.width <= 0 || rect.height <= 0) return {0, 0, 1, 1};
    // In a 128 x 64 texture the rect (32, 16, 64, 32) becomes (0.25, 0.25, 0.5, 0.5).
    const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine
