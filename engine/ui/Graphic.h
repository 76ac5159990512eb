#pragma once
// Drawn widgets: images and texts. A graphic with raycastTarget set takes pointer hits over its rect
// (even when fully transparent, so an invisible image can block touches).
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic : public Behaviour {
    CSIM_CLASS(Graphic, Behaviour)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    /// Hidden by its owning control (a toggle's checkmark while off) without changing color or state.
    bool hiddenByOwner() const { return hiddenByOwner_; }
    void SetHiddenByOwner(bool hidden) { hiddenByOwner_ = hidden; }
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

private:
    Transient<bool> hiddenByOwner_;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
    CSIM_CLASS(Image, Graphic)
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    /// Shown fraction, 0..1, when type is Filled.
    float fillAmount = 1;
    bool fillClockwise = true;
    /// Draws the sprite at its own aspect, fitted inside the rect.
    bool preserveAspect = false;

    void SetSprite(Sprite* s) { sprite = s; }
    void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
    CSIM_CLASS(Text, Graphic)
public:
    Text() { color = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1); }

    std::string text;
    /// Font asset name; the renderer draws every font with its own UI face.
    std::string font = "Arial";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Strips <b>, <i>, <color=...> and <size=...> tags when drawn.
    bool supportRichText = true;

    void SetText(std::string value) { text = std::move(value); }
    /// The text as drawn: rich-text tags removed when supported.
    std::string displayText() const;
};

}  // namespace engine
