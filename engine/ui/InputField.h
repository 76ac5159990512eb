#pragma once
// Single-line text entry. Pressing the field focuses it; typed text (InputSystem::InjectText) goes to
// the focused field, Backspace deletes, Return or Escape or a press elsewhere ends the edit.
#include "engine/ui/Selectable.h"

namespace engine {

enum class ContentType {
    Standard,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin
};

class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
    CSIM_CLASS(InputField, Selectable)
public:
    std::string text;
    /// Maximum characters (code points); 0 is unlimited.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    /// Shows the text (masked for passwords).
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    /// Called with the new text (string) on every change.
    Event onValueChanged;
    /// Called with the text (string) when editing ends.
    Event onEndEdit;

    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    /// Typed characters: filtered by contentType, cut at characterLimit. Ignored unless focused.
    void TypeText(std::string_view typed);
    /// Deletes the last character. Ignored unless focused.
    void Backspace();
    /// Copies the text into textComponent and shows or hides the placeholder.
    void UpdateLabel();

    void OnPointerDown(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Accepts(char32_t c, const std::string& current) const;
    void Set(std::string value, bool notify);

    Transient<bool> focused_;
};

}  // namespace engine
