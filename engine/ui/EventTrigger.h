#pragma once
// Scene-bindable pointer events on any UI object, and keyboard/controller keys that work a control.
#include "engine/core/Event.h"
#include "engine/ui/EventData.h"

namespace engine {

/// One Event per pointer event kind; it fires whether or not a control on the same object is
/// interactable (as the usual engine does). Events are called without an argument, so bindings pass
/// their constant.
class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    CSIM_CLASS(EventTrigger, Behaviour)
public:
    Event pointerDown;
    Event pointerUp;
    Event pointerClick;
    Event pointerEnter;
    Event pointerExit;
    Event beginDrag;
    Event drag;
    Event endDrag;

    void OnPointerDown(const PointerEventData&) override { pointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { pointerUp.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { pointerClick.Invoke(); }
    void OnPointerEnter(const PointerEventData&) override { pointerEnter.Invoke(); }
    void OnPointerExit(const PointerEventData&) override { pointerExit.Invoke(); }
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnBeginDrag(const PointerEventData&) override { beginDrag.Invoke(); }
    void OnDrag(const PointerEventData&) override { drag.Invoke(); }
    void OnEndDrag(const PointerEventData&) override { endDrag.Invoke(); }
};

/// Works the control on its object from a key (or a controller button injected as a key): holding
/// `key` holds a button or toggle pressed and releases (clicks) it on key up; on a slider `key` drags
/// it to maxValue and `negativeKey` to minValue, releasing on key up. Only while the control is shown
/// and interactable, exactly as a pointer would.
class UiKeyBinding : public Behaviour {
    CSIM_CLASS(UiKeyBinding, Behaviour)
public:
    std::string key;
    std::string negativeKey;
};

/// Works a slider from a named axis (a controller stick) as a held pointer would: past the dead
/// zone the slider is held towards its maximum (negative: its minimum) by the axis' size, back
/// inside it the slider is let go, so a lever springs back as it does for a finger. Like a key,
/// the axis reaches only a slider a pointer could reach.
class UiAxisBinding : public Behaviour {
    CSIM_CLASS(UiAxisBinding, Behaviour)
public:
    std::string axis;        ///< Input axis name, e.g. "RightY"; empty: unbound
    float deadZone = 0.25f;  ///< axis size below which the slider is let go
    bool invert = false;     ///< positive axis towards the slider's minimum

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
