/*
 * Edits a UTF-8 string at its end and mirrors it into a label. Typing and Backspace build a new
 * string and hand it to Set, which applies the length limit, refreshes the label and raises
 * onValueChanged on a real change. Focus gates both edits; it is gained by activation or
 * selection, and DeactivateInputField is the one place that drops it and raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace engine {

CSIM_REFLECT(InputField) {
    CSIM_FIELD(text);
    CSIM_FIELD(characterLimit);
    CSIM_FIELD(contentType);
    CSIM_FIELD(readOnly);
    CSIM_FIELD(textComponent);
    CSIM_FIELD(placeholder);
    CSIM_FIELD(onValueChanged);
    CSIM_FIELD(onEndEdit);
    CSIM_METHOD(SetText);
    CSIM_METHOD(ActivateInputField);
    CSIM_METHOD(DeactivateInputField);
}

namespace {

// Splits UTF-8 into code points; invalid bytes pass through one by one.
std::vector<std::pair<char32_t, std::string>> CodePoints(std::string_view s) {
    std::vector<std::pair<char32_t, std::string>> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length. For C3 A9 it is 2: the mask 0x1F leaves 3,
        // and (3 << 6) | 0x29 makes 0xE9.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the string is taken bytewise, so nothing is read past
        // it.
        if (i + n > s.size()) n = 1;
        char32_t cp = n == 1 ? b : (b & (0xFF >> (n + 1)));
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.emplace_back(cp, std::string(s.substr(i, n)));
        i += n;
    }
    return out;
}

size_t CodePointCount(std::string_view s) {
    return CodePoints(s).size();
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

void InputField::SetText(std::string value) {
    Set(std::move(value), true);
}
void InputField::SetTextWithoutNotify(std::string value) {
    Set(std::move(value), false);
}

void InputField::Set(std::string value, bool notify) {
    // The limit counts code points, not bytes, so a cut never splits a character's encoding. Zero
    // or less means no limit.
    if (characterLimit > 0 && CodePointCount(value) > static_cast<size_t>(characterLimit)) {
        std::string cut;
        int n = 0;
        for (auto& [cp, bytes] : CodePoints(value)) {
            if (n++ == characterLimit) break;
            cut += bytes;
        }
        value = std::move(cut);
    }
    // The label is refreshed even for equal text, but listeners are not told.
    if (value == text) {
        UpdateLabel();
        return;
    }
    text = std::move(value);
    // Comes before the event so listeners find the label already up to date.
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text);
}

bool InputField::Accepts(char32_t c, const std::string& current) const {
    // Control characters, including tab and newline, are refused for every content type.
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == '-' && current.empty()) ||
                   (c == '.' && current.find('.') == std::string::npos);
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        default:
            return true;
    }
}

// Refused characters are skipped one by one: typing "1a2" into an empty integer field gives "12".
// The whole batch goes through SetText once and raises at most one change event.
void InputField::TypeText(std::string_view typed) {
    if (!focused_ || readOnly || !IsInteractable()) return;
    std::string next = text;
    size_t count = CodePointCount(next);
    for (auto& [cp, bytes] : CodePoints(typed)) {
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        // Tested against the text built so far, so a second '.' within the same batch is refused
        // too.
        if (!Accepts(cp, next)) continue;
        next += bytes;
        ++count;
    }
    SetText(std::move(next));
}

void InputField::Backspace() {
    if (!focused_ || readOnly || !IsInteractable() || text.empty()) return;
    auto cps = CodePoints(text);
    // Removes all bytes of the last code point; a separate combining accent therefore goes before
    // its base letter.
    std::string next = text.substr(0, text.size() - cps.back().second.size());
    SetText(std::move(next));
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get())
        t->text = contentType == ContentType::Password || contentType == ContentType::Pin
                      ? std::string(CodePointCount(text), '*')
                      : text;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (World* w = gameObject()->world()) w->GetSystem<EventSystem>().SetSelectedGameObject(gameObject());
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the selection changes: if that leads back here through OnDeselect, the second
    // call returns at once and onEndEdit fires only once.
    focused_ = false;
    if (World* w = gameObject()->world())
        if (auto* es = w->FindSystem<EventSystem>(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text);
}

void InputField::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnSelect() {
    if (isActiveAndEnabled() && IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnEnable() {
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling a focused field ends the edit and raises onEndEdit.
    DeactivateInputField();
}

}  // namespace engine
