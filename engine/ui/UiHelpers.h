#pragma once
// Null-safe widget helpers for scripts: each does nothing when the widget is missing.
#include "engine/ui/Graphic.h"

namespace engine {

inline void SetSprite(const Ref<Image>& image, const Ref<Sprite>& sprite) {
    if (Image* i = image.get()) i->sprite = sprite;
}

inline void SetText(const Ref<Text>& label, std::string value) {
    if (Text* t = label.get()) t->SetText(std::move(value));
}

}  // namespace engine
