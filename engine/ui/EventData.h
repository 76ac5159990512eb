#pragma once
// Pointer event data and the handler interfaces behaviours implement to receive UI events. The
// event system finds handlers with dynamic_cast on the components of the object under the pointer,
// bubbling up to its parents until an object has at least one enabled handler.
#include "engine/core/World.h"

namespace engine {

struct PointerEventData {
    enum class InputButton { Left, Right, Middle };

    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;                 ///< reference pixels, top-left origin, y down
    Vector2 delta;                    ///< movement since the previous event of this pointer
    Vector2 pressPosition;            ///< where the press started
    Ref<GameObject> pointerEnter;     ///< object under the pointer (the hit graphic's)
    Ref<GameObject> pointerPress;     ///< object that took the press (received OnPointerDown or can click)
    Ref<GameObject> rawPointerPress;  ///< object hit when the press started
    Ref<GameObject> pointerDrag;      ///< object that receives drag events
    bool eligibleForClick = false;
    bool dragging = false;
    /// Drag starts only after the pointer moved past the system's threshold; sliders clear it.
    bool useDragThreshold = true;
    int clickCount = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
/// Called at press time on the drag target, before any drag; may clear useDragThreshold.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
/// Selection (keyboard focus): input fields take it when pressed and lose it on a press elsewhere.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

/// Runtime state that a copy (Instantiate) must not inherit: copies start from a default value.
template <class T>
struct Transient {
    T value{};
    Transient() = default;
    Transient(const Transient&) {}
    Transient& operator=(const Transient&) { return *this; }
    Transient& operator=(T v) {
        value = std::move(v);
        return *this;
    }
    operator const T&() const { return value; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};

}  // namespace engine
