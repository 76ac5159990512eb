/*
 * Lists the reflected fields and methods of the drawn widgets and strips rich-text tags from a
 * Text for display.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(Graphic) {
    CSIM_FIELD(color);
    CSIM_FIELD(raycastTarget);
}
CSIM_REFLECT(Image) {
    CSIM_FIELD(sprite);
    CSIM_FIELD(type);
    CSIM_FIELD(fillMethod);
    CSIM_FIELD(fillOrigin);
    CSIM_FIELD(fillAmount);
    CSIM_FIELD(fillClockwise);
    CSIM_FIELD(preserveAspect);
    CSIM_METHOD(SetSprite);
    CSIM_METHOD(SetFillAmount);
}
CSIM_REFLECT(Text) {
    CSIM_FIELD(text);
    CSIM_FIELD(font);
    CSIM_FIELD(fontSize);
    CSIM_FIELD(fontStyle);
    CSIM_FIELD(alignment);
    CSIM_FIELD(supportRichText);
    CSIM_METHOD(SetText);
}

// Copies the text without known tags, matching names case-sensitively after dropping a leading
// slash and anything from '='. For example, "<b>Hi</b> <3" becomes "Hi <3", since the last '<' has
// no '>' after it.
std::string Text::displayText() const {
    if (!supportRichText || text.find('<') == std::string::npos) return text;
    static constexpr std::string_view kTags[] = {"b", "i", "color", "size", "material", "quad"};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text.data() + i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
                const std::string_view nameOnly = tag.substr(0, tag.find('='));
                bool known = false;
                for (std::string_view k : kTags) known = known || nameOnly == k;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After an unknown tag only its '<' is copied and the scan goes on, so in "<<b>" the inner
        // tag is still removed.
        out += text[i++];
    }
    return out;
}

}  // namespace engine
