#pragma once
// Dispatches pointer, text and key-binding input to the widgets of one world (frame phase 2, after
// the InputSystem). Hits are tested against shown raycast targets, topmost first, and below the UI
// against 2D colliders seen through the main camera; handlers are found on the hit object's
// components, bubbling up to its parents. Behaviours on a pressed 2D collider's object also get
// OnMouseDown, then OnMouseDrag every later frame while held, and OnMouseUp on release (wherever the
// pointer is then).
#include <map>
#include <vector>

#include "engine/ui/EventData.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class UiAxisBinding;

class EventSystem : public WorldSystem {
public:
    FramePhase framePhase() const override { return FramePhase::Input; }
    static constexpr int kPriority = InputSystem::kPriority + 10;
    /// Pointer ids from here up are virtual pointers of the test driver and key bindings.
    static constexpr int kFirstVirtualPointer = 1000;

    explicit EventSystem(World& world);
    int priority() const override { return kPriority; }
    void OnInput(World& world) override;

    /// The current world's event system (created on first use); null without a current world.
    static EventSystem* current();

    /// Movement (reference pixels) before a press becomes a drag, for handlers that keep the threshold.
    float pixelDragThreshold = 10;

    // Hit testing.
    /// Shown raycast-target objects under the point, topmost first, then objects with 2D colliders.
    std::vector<GameObject*> RaycastAll(Vector2 positionRef) const;
    GameObject* Raycast(Vector2 positionRef) const;
    /// Only the UI's raycast targets.
    std::vector<GameObject*> RaycastUi(Vector2 positionRef) const;
    /// Whether the pointer (mouse -1 or a touch id) is over a UI raycast target, for scripts that
    /// ignore touches on the UI.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Pointer processing: real input passes the hit object; the driver passes its control.
    void ProcessPointerDown(int pointerId, Vector2 positionRef, GameObject* over);
    void ProcessPointerMove(int pointerId, Vector2 positionRef, GameObject* over);
    void ProcessPointerUp(int pointerId, Vector2 positionRef, GameObject* over);
    bool IsPointerDown(int pointerId) const;
    /// State of a pointer that has been seen; null otherwise.
    const PointerEventData* pointerData(int pointerId) const;
    /// A stable virtual pointer id for an owner (a driven control, a key binding).
    /// Axis bindings register themselves while enabled, so frames walk only them.
    void AddAxisBinding(UiAxisBinding* b);
    void RemoveAxisBinding(UiAxisBinding* b);
    int VirtualPointerFor(const Object* owner);

    // Selection (keyboard focus).
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    /// Deselects the previous object (IDeselectHandler) and selects the new one (ISelectHandler).
    void SetSelectedGameObject(GameObject* go);

    // Handler lookup, as the dispatch uses it.
    /// First object from go up its parents that has an enabled component implementing I.
    template <class I>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = ParentOf(g))
            if (HasHandler<I>(g)) return g;
        return nullptr;
    }
    template <class I>
    static bool HasHandler(GameObject* go) {
        for (auto& c : go->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->destroyPending()) return true;
        return false;
    }
    /// Calls fn on every enabled I of go (not its parents); false when there was none.
    template <class I, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!go) return false;
        std::vector<Ref<Component>> targets;
        for (auto& c : go->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->destroyPending())
                targets.emplace_back(c.get());
        for (auto& r : targets) {
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            Call(c, [&] { fn(*dynamic_cast<I*>(c)); });
        }
        return !targets.empty();
    }
    /// Execute on the first object up the hierarchy that has a handler; returns that object.
    template <class I, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
        GameObject* target = GetEventHandler<I>(go);
        if (target) Execute<I>(target, fn);
        return target;
    }

private:
    struct PointerRecord {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;  ///< deepest first
        bool down = false;
        bool seen = false;
    };

    static GameObject* ParentOf(GameObject* go);
    static void CallImpl(Component* c, const std::function<void()>& fn);
    template <class F>
    static void Call(Component* c, F&& fn) {
        CallImpl(c, std::function<void()>(std::forward<F>(fn)));
    }
    void UpdateHover(PointerRecord& r, GameObject* over);
    void Move(PointerRecord& r, Vector2 positionRef);
    void HandleKeyEvent(const InputEvent& e);
    void HandleKeyBindings(const std::vector<InputEvent>& events);
    void HandleAxisBindings();
    /// True when a pointer at the control's centre would reach the control (nothing covers it).
    bool Reachable(const Component* control) const;
    template <class F>
    void SendMouse(GameObject* go, const char* what, F&& fn);

    World& world_;
    std::map<int, PointerRecord> pointers_;
    struct MouseTarget {
        Ref<GameObject> go;
        int64_t downFrame = 0;
    };
    /// The 2D collider object each left-button pointer pressed, for OnMouseDrag and OnMouseUp.
    std::map<int, MouseTarget> mouseTargets_;
    Ref<GameObject> selected_;
    std::vector<Ref<UiAxisBinding>> axisBindings_;
    std::map<std::pair<uint32_t, uint32_t>, int> virtualPointers_;
    int nextVirtualPointer_ = kFirstVirtualPointer;
};

}  // namespace engine
