#pragma once
// Controls that take pointer input: the Selectable base (interactable flag, pressed state and its
// colour or sprite transition), Button and Toggle.
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class Transition { None, ColorTint, SpriteSwap, Animation };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

/// A control. While not interactable it ignores pointer events, but its graphic still takes hits,
/// so it blocks what lies under it.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    CSIM_CLASS(Selectable, Behaviour)
public:
    bool interactable = true;
    /// Graphic that shows the state; the graphic on the same object when unset.
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    Ref<Sprite> highlightedSprite, pressedSprite, disabledSprite;

    /// interactable, and no CanvasGroup above switches interaction off.
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    Graphic* graphic() const;
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return *pointerDowns_ > 0; }
    bool isPointerInside() const { return *pointerInside_ > 0; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    Transient<int> pointerDowns_;
    Transient<int> pointerInside_;
};

class Button : public Selectable, public IPointerClickHandler {
    CSIM_CLASS(Button, Selectable)
public:
    Event onClick;

    void OnPointerClick(const PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    CSIM_CLASS(Toggle, Selectable)
public:
    bool isOn = true;
    /// The checkmark, hidden while off.
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    /// Called with the new isOn (bool).
    Event onValueChanged;

    /// Sets isOn and, when it changed, calls onValueChanged; a group turns the others off.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    /// Shows or hides the checkmark to match isOn.
    void SyncGraphic();

    void OnPointerClick(const PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void Set(bool value, bool notify);
};

/// At most one toggle of the group is on; with allowSwitchOff false the last one cannot be turned off.
class ToggleGroup : public Behaviour {
    CSIM_CLASS(ToggleGroup, Behaviour)
public:
    bool allowSwitchOff = false;

    std::vector<Toggle*> toggles() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();
};

}  // namespace engine
