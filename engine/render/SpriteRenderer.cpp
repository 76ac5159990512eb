/*
 * Reflects the sprite renderer's fields and turns the sprite's pixel size into local units.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(SpriteRenderer) {
    CSIM_FIELD(sprite);
    CSIM_FIELD(color);
    CSIM_FIELD(sortingOrder);
    CSIM_FIELD(flipX);
    CSIM_FIELD(flipY);
}

Vector2 SpriteRenderer::size() const {
    const Sprite* s = sprite.get();
    if (!s || s->pixelsPerUnit <= 0) return {1, 1};
    float w = s->rect.width, h = s->rect.height;
    // An empty rect stands for the whole texture: 200 x 100 pixels at 100 per unit give (2, 1).
    if ((w <= 0 || h <= 0) && s->texture) {
        w = static_cast<float>(s->texture->width());
        h = static_cast<float>(s->texture->height());
    }
    if (w <= 0 || h <= 0) return {1, 1};
    return {w / s->pixelsPerUnit, h / s->pixelsPerUnit};
}

}  // namespace engine
