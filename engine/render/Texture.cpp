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

}  // namespace engine
