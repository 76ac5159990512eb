#pragma once
#include "engine/render/MeshRenderer.h"

namespace engine {

/// Draws a sprite as a textured quad in the object's XY plane, sized pixels / pixelsPerUnit.
class SpriteRenderer : public Renderer {
    CSIM_CLASS(SpriteRenderer, Renderer)
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other) = default;

    /// Width and height in local units; (1, 1) without a sprite.
    Vector2 size() const;

    Ref<Sprite> sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
