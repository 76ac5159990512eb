/*
 * Builds the frame's UI commands from the widget tree. BuildUiDrawList first lets sliders and
 * scrollbars place their handles, because the layout that CollectUi reads next depends on them. It
 * then maps graphics to the controls that own them and walks the elements in order, so a later
 * command lies over an earlier one. LookOf turns a control's state into a tint, a pressed or
 * disabled flag or a replacement sprite, which is combined with the graphic's own colour and the
 * canvas groups' alpha.
 */
#include "engine/ui/UiRender.h"

#include <cctype>
#include <map>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// Two faces are drawn: the regular one and the bold one, which fonts named "bold", "Arial Bold",
// "Roboto-Bold" and the like get.
bool NamesBoldFont(std::string_view font) {
    // Compares a lowercased copy, so case does not matter and the word may stand anywhere in the
    // name. The cast to unsigned char is needed because tolower is undefined for negative char
    // values, which non-ASCII bytes can be.
    std::string lower(font);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find("bold") != std::string::npos;
}

// The default transition colours are drawn with the painter's own pressed and disabled looks.
const Selectable& Defaults() {
    // Created on first use and kept until the process ends, so no destructor runs for it at exit.
    static const Selectable* d = new Selectable();
    return *d;
}

struct Look {
    Color tint = Color::white();
    bool pressed = false;
    bool disabled = false;
    Sprite* sprite = nullptr;  ///< sprite swapped in for the state
};

// Without a control the look stays neutral: white tint, no flags, no sprite. A graphic no control
// owns therefore keeps its own colours.
Look LookOf(const Selectable* s) {
    Look look;
    if (!s) return look;
    const SelectionState state = s->currentSelectionState();
    if (s->transition == Transition::ColorTint) {
        Color tint = s->normalColor;
        switch (state) {
            case SelectionState::Pressed:
                // A default colour sets the flag and leaves the tint at normalColor, while a
                // custom one becomes the tint and leaves the flag off. Setting both would darken
                // the graphic twice. The disabled case works the same way.
                if (s->pressedColor == Defaults().pressedColor)
                    look.pressed = true;
                else
                    tint = s->pressedColor;
                break;
            case SelectionState::Disabled:
                if (s->disabledColor == Defaults().disabledColor)
                    look.disabled = true;
                else
                    tint = s->disabledColor;
                break;
            case SelectionState::Highlighted:
                tint = s->highlightedColor;
                break;
            case SelectionState::Selected:
                tint = s->selectedColor;
                break;
            case SelectionState::Normal:
                break;
        }
        look.tint = tint * s->colorMultiplier;
        // Only alpha is capped here: with colorMultiplier 2, an alpha of 0.8 would be 1.6 and
        // becomes 1.
        look.tint.a = std::min(1.0f, tint.a * s->colorMultiplier);
    } else if (s->transition == Transition::SpriteSwap) {
        // An unset sprite stays null, and BuildUiDrawList then falls back to the image's own
        // sprite. The Selected state swaps nothing.
        if (state == SelectionState::Pressed) look.sprite = s->pressedSprite.get();
        if (state == SelectionState::Disabled) look.sprite = s->disabledSprite.get();
        if (state == SelectionState::Highlighted) look.sprite = s->highlightedSprite.get();
    }
    return look;
}

// The mask goes on clipping its children through CollectUi even when its own graphic is not drawn.
bool MaskHides(const Graphic* g) {
    auto* m = g->GetComponent<Mask>();
    return m && m->enabled() && !m->showMaskGraphic;
}

// Shrinks the rect to the sprite's proportions, using the largest size that fits. A 50x50 sprite
// in a 200x100 rect gets scale min(4, 2) = 2, so 100x100; with a centred pivot it starts 50 pixels
// in from the left.
Rect FitAspect(const Rect& r, const Image& img, const Sprite& sprite) {
    float w = sprite.rect.width, h = sprite.rect.height;
    // A sprite rect without a size falls back to the whole texture's size. With neither, the rect
    // is returned unchanged, which also avoids dividing by zero below.
    if (w <= 0 || h <= 0) {
        const Texture* tex = sprite.texture.get();
        if (!tex) return r;
        w = static_cast<float>(tex->width());
        h = static_cast<float>(tex->height());
    }
    if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float scale = std::min(r.width / w, r.height / h);
    const float nw = w * scale, nh = h * scale;
    Vector2 pivot{0.5f, 0.5f};
    if (auto* rt = img.GetComponent<RectTransform>()) pivot = rt->pivot;
    // Keep the pivot point where it is (pivot y counts from the bottom).
    const float px = r.x + pivot.x * r.width, py = r.y + (1 - pivot.y) * r.height;
    return Rect(px - pivot.x * nw, py - (1 - pivot.y) * nh, nw, nh);
}

int FillMethodOf(const Image& img) {
    if (img.type != ImageType::Filled) return 0;
    switch (img.fillMethod) {
        case FillMethod::Horizontal:
            return 1;
        case FillMethod::Vertical:
            return 2;
        // Every fill method other than horizontal and vertical is drawn as the full radial one.
        default:
            return 3;
    }
}

// Recurses through active children only, as CollectUi does, but does not ask whether the slider or
// scrollbar itself is enabled.
void UpdateHandles(GameObject* go) {
    for (auto& comp : go->components()) {
        if (comp->destroyPending()) continue;
        if (auto* slider = dynamic_cast<Slider*>(comp.get()))
            slider->UpdateVisuals();
        else if (auto* bar = dynamic_cast<Scrollbar*>(comp.get()))
            bar->UpdateVisuals();
    }
    for (Transform* child : go->transform()->children())
        if (child->gameObject()->activeInHierarchy()) UpdateHandles(child->gameObject());
}

}  // namespace

void BuildUiDrawList(World& world, UiDrawList& out) {
    out.cmds.clear();
    out.referenceWidth = kUiReferenceWidth;
    out.referenceHeight = kUiReferenceHeight;
    // Handles follow their values before the layout is read; only the canvases' subtrees are
    // walked, so objects without UI cost nothing here.
    for (Canvas* canvas : RootCanvasesInDrawOrder(world)) UpdateHandles(canvas->gameObject());

    const std::vector<UiElement> elements = CollectUi(world);
    // A control and the graphic it tints may sit on different objects, so ownership is gathered
    // over all elements before any command is made. emplace keeps the first entry: if two enabled
    // controls share a graphic, the one earlier in draw order decides its look.
    std::map<const Graphic*, const Selectable*> owners;
    for (const UiElement& e : elements)
        for (Selectable* s : e.go->GetComponents<Selectable>())
            if (s->enabled())
                if (const Graphic* g = s->graphic()) owners.emplace(g, s);
    auto ownerOf = [&](const Graphic* g) -> const Selectable* {
        auto it = owners.find(g);
        return it == owners.end() ? nullptr : it->second;
    };

    for (const UiElement& e : elements) {
        if (e.alpha <= 0) continue;
        for (auto& comp : e.go->components()) {
            Component* c = comp.get();
            if (c->destroyPending() || !c->enabled()) continue;
            if (auto* img = dynamic_cast<Image*>(c)) {
                if (img->hiddenByOwner() || MaskHides(img)) continue;
                const Look look = LookOf(ownerOf(img));
                UiImageCmd cmd;
                // Image colour, control tint and group alpha multiply: alpha 0.8 under a white
                // tint in a 0.5 group gives 0.4. An image that ends at zero gets no command.
                cmd.color = img->color * look.tint;
                cmd.color.a *= e.alpha;
                if (cmd.color.a <= 0) continue;
                Sprite* sprite = look.sprite ? look.sprite : img->sprite.get();
                cmd.rect = img->preserveAspect && sprite ? FitAspect(e.rect, *img, *sprite) : e.rect;
                // Without a sprite or texture the command keeps a null texture and the full
                // uvRect, leaving just the colour.
                if (sprite)
                    if (Texture* tex = sprite->texture.get()) {
                        cmd.texture = &tex->data;
                        cmd.uvRect = sprite->uvRect();
                    }
                cmd.fillMethod = FillMethodOf(*img);
                // fillAmount counts only for filled images; any other type is shown whole whatever
                // the field holds.
                cmd.fillAmount = cmd.fillMethod ? Mathf::Clamp01(img->fillAmount) : 1.0f;
                cmd.fillOrigin = img->fillOrigin;
                cmd.pressed = look.pressed;
                cmd.disabled = look.disabled;
                out.cmds.push_back({cmd});
            } else if (auto* text = dynamic_cast<Text*>(c)) {
                if (text->hiddenByOwner() || MaskHides(text)) continue;
                UiTextCmd cmd;
                cmd.text = text->displayText();
                if (cmd.text.empty()) continue;
                const Look look = LookOf(ownerOf(text));
                cmd.color = text->color * look.tint;
                // UiTextCmd has no disabled flag, so the default disabled look is worked into the
                // alpha here: 1 becomes 0.5, and 0.25 inside a group of 0.5.
                if (look.disabled) cmd.color.a *= 0.5f;
                cmd.color.a *= e.alpha;
                if (cmd.color.a <= 0) continue;
                cmd.rect = e.rect;
                // The rect is already in reference pixels, but fontSize is in the widget's own
                // layout space: size 24 at scale 0.5 is drawn at 12.
                cmd.fontSize = static_cast<float>(text->fontSize) * e.scale;
                cmd.alignment = static_cast<int>(text->alignment);
                cmd.bold = text->fontStyle == FontStyle::Bold ||
                           text->fontStyle == FontStyle::BoldAndItalic || NamesBoldFont(text->font);
                out.cmds.push_back({cmd});
            } else if (auto* slider = dynamic_cast<Slider*>(c); slider && slider->drawsItself()) {
                UiSliderCmd cmd;
                cmd.rect = e.rect;
                const float n = slider->normalizedValue();
                // The command always fills from the left or the bottom, so a reversed slider
                // passes the complement: 0.25 becomes 0.75.
                cmd.normalizedValue = slider->reversed() ? 1 - n : n;
                cmd.vertical = slider->vertical();
                const Look look = LookOf(slider);
                cmd.background = slider->backgroundColor;
                cmd.fill = slider->fillColor;
                // The tint and the pressed darkening reach the handle alone, whereas the disabled
                // look and the group alpha below fade all three parts.
                cmd.handle = slider->handleColor * look.tint;
                if (look.pressed) cmd.handle = cmd.handle * Color(0.78f, 0.78f, 0.78f, 1);
                for (Color* col : {&cmd.background, &cmd.fill, &cmd.handle}) {
                    if (look.disabled) col->a *= 0.5f;
                    col->a *= e.alpha;
                }
                out.cmds.push_back({cmd});
            }
        }
    }
}

}  // namespace engine
