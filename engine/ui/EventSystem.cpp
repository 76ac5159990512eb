/*
 * Turns one frame's input events into calls on component handlers. OnInput walks a copy of the
 * events: pointer events are hit tested and go through ProcessPointerDown, ProcessPointerMove and
 * ProcessPointerUp, text and key presses go to the selected object, and then key and axis bindings
 * work their controls as virtual pointers. Between events, one PointerRecord per pointer id
 * remembers the press, drag target and hover chain, so a move or up without an earlier down sends
 * no drag or click. Handlers may destroy or disable objects, so targets are held as Ref and
 * checked again before they are called.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiActions.h"

namespace engine {

namespace {

// The mouse uses negative ids, -2 for the right and -3 for the middle button. The rest count as
// left: -1, touches from 0 and virtual pointers from 1000.
PointerEventData::InputButton ButtonOf(int pointerId) {
    if (pointerId == -2) return PointerEventData::InputButton::Right;
    if (pointerId == -3) return PointerEventData::InputButton::Middle;
    return PointerEventData::InputButton::Left;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
    return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
    world.GetSystem<InputSystem>();
}

EventSystem* EventSystem::current() {
    World* w = World::current();
    return w ? &w->GetSystem<EventSystem>() : nullptr;
}

GameObject* EventSystem::ParentOf(GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Goes through the world's SafeCall when the component's object belongs to a world; otherwise fn
// is called directly.
void EventSystem::CallImpl(Component* c, const std::function<void()>& fn) {
    World* w = c->gameObject() ? c->gameObject()->world() : nullptr;
    if (w)
        w->SafeCall(c, "UI event", fn);
    else
        fn();
}

// ---- hit testing --------------------------------------------------------------------------------

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 positionRef) const {
    // UI hits go in first, so Raycast returns a collider's object only when no UI target lies
    // under the point. The search below keeps an object with several colliders from being listed
    // twice.
    std::vector<GameObject*> hits = RaycastUi(positionRef);
    // The world is drawn under the UI.
    if (const auto* physics2d = world_.FindSystem<Physics2DSystem>())
        for (Collider2D* c : physics2d->PointerHits(positionRef))
            if (std::find(hits.begin(), hits.end(), c->gameObject()) == hits.end())
                hits.push_back(c->gameObject());
    return hits;
}

std::vector<GameObject*> EventSystem::RaycastUi(Vector2 positionRef) const {
    std::vector<GameObject*> hits;
    const std::vector<UiElement> elements = CollectUi(world_);
    // Walked from the back because the last element is the topmost. A point inside the rect but
    // outside the clip area misses, so the cut-off part of an element takes no hits.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->rect.Contains(positionRef)) continue;
        if (it->clipped && !it->clip.Contains(positionRef)) continue;
        if (IsRaycastTarget(*it)) hits.push_back(it->go);
    }
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 positionRef) const {
    const std::vector<GameObject*> hits = RaycastAll(positionRef);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // A seen pointer is tested at its last recorded position, even after its release. Before its
    // first event only the mouse (-1) has a fallback, the InputSystem's position; an unseen touch
    // id gives false.
    auto it = pointers_.find(pointerId);
    if (it != pointers_.end() && it->second.seen) return !RaycastUi(it->second.data.position).empty();
    if (auto* in = world_.FindSystem<InputSystem>(); in && pointerId == -1)
        return !RaycastUi(in->pointerPosition()).empty();
    return false;
}

// ---- frame --------------------------------------------------------------------------------------

void EventSystem::OnInput(World& world) {
    InputSystem& input = world.GetSystem<InputSystem>();
    const std::vector<InputEvent> events = input.frameEvents();  // handlers may inject more
    for (const InputEvent& e : events) {
        switch (e.kind) {
            // The hit test runs per event, not once per frame, since a handler of an earlier event
            // may have moved, hidden or covered objects.
            case InputEvent::Kind::PointerDown:
                ProcessPointerDown(e.pointerId, e.position, Raycast(e.position));
                break;
            case InputEvent::Kind::PointerMove:
                ProcessPointerMove(e.pointerId, e.position, Raycast(e.position));
                break;
            case InputEvent::Kind::PointerUp:
                ProcessPointerUp(e.pointerId, e.position, Raycast(e.position));
                break;
            case InputEvent::Kind::Text:
                if (GameObject* sel = selected_.get())
                    Execute<InputField>(sel, [&](InputField& f) { f.TypeText(e.name); });
                break;
            case InputEvent::Kind::KeyDown:
            case InputEvent::Kind::KeyUp:
                HandleKeyEvent(e);
                break;
            case InputEvent::Kind::Axis:
            case InputEvent::Kind::Scroll:
                break;
        }
    }
    HandleKeyBindings(events);
    HandleAxisBindings();
    // Held presses on 2D colliders drag every frame after the press, moved or not.
    std::vector<GameObject*> dragging;
    // Targets are gathered before sending because a handler may start or end a press and so change
    // mouseTargets_. A press in frame 10 gets its first OnMouseDrag in frame 11.
    for (auto& [id, target] : mouseTargets_)
        if (GameObject* go = target.go.get();
            go && IsPointerDown(id) && target.downFrame < world.time().frameCount)
            dragging.push_back(go);
    for (GameObject* go : dragging) SendMouse(go, "OnMouseDrag", [](Behaviour& b) { b.OnMouseDrag(); });
}

template <class F>
void EventSystem::SendMouse(GameObject* go, const char* what, F&& fn) {
    // Collected as Refs first, since a callback may add or destroy components while the list is
    // walked. One that an earlier callback disabled is skipped below.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<Behaviour*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled())
            world_.SafeCall(c, what, [&] { fn(*static_cast<Behaviour*>(c)); });
}

void EventSystem::HandleKeyEvent(const InputEvent& e) {
    GameObject* sel = selected_.get();
    // Key ups are dropped here but still reach HandleKeyBindings, which gets the whole event list.
    if (!sel || e.kind != InputEvent::Kind::KeyDown) return;
    if (e.name == "Backspace") {
        Execute<InputField>(sel, [](InputField& f) { f.Backspace(); });
    } else if (e.name == "Return" || e.name == "KeypadEnter" || e.name == "Escape") {
        Execute<InputField>(sel, [](InputField& f) { f.DeactivateInputField(); });
    }
}

void EventSystem::HandleKeyBindings(const std::vector<InputEvent>& events) {
    bool anyKey = false;
    // Frames without a key event skip the world-wide search for bindings.
    for (const InputEvent& e : events)
        anyKey = anyKey || e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp;
    if (!anyKey) return;
    const std::vector<UiKeyBinding*> bindings = world_.FindObjectsOfType<UiKeyBinding>();
    for (const InputEvent& e : events) {
        if (e.kind != InputEvent::Kind::KeyDown && e.kind != InputEvent::Kind::KeyUp) continue;
        const bool down = e.kind == InputEvent::Kind::KeyDown;
        for (UiKeyBinding* b : bindings) {
            const Ref<UiKeyBinding> alive(b);
            if (!alive.get() || !b->isActiveAndEnabled()) continue;
            // The binding's spelling is made canonical before it is compared with the event's
            // name. If both fields name the same key, the positive side wins.
            const bool positive = !b->key.empty() && CanonicalKeyName(b->key) == e.name;
            const bool negative = !b->negativeKey.empty() && CanonicalKeyName(b->negativeKey) == e.name;
            if (!positive && !negative) continue;
            Selectable* control = b->GetComponent<Selectable>();
            if (!control) continue;
            // Both keys of a binding share one virtual pointer, so while it is down a repeated key
            // down, or the other key's, is ignored.
            const int id = VirtualPointerFor(b);
            auto* slider = dynamic_cast<Slider*>(control);
            if (down) {
                if (IsPointerDown(id)) continue;
                // A key presses only what a pointer could press: a covered control stays untouched.
                if (!Reachable(control)) continue;
                if (slider)
                    SlideTo(slider, positive ? slider->maxValue : slider->minValue, id);
                else
                    Press(control, id);
            } else if (IsPointerDown(id)) {
                // Release has no reach check: a control that got covered during the press must
                // still be let go, or its pointer would stay down.
                Release(control, id);
            }
        }
    }
}

bool EventSystem::Reachable(const Component* control) const {
    // Only the centre is tested, so a control with a covered centre counts as unreachable even if
    // its edges are free. A hit on a child, such as a button's label, counts as the control.
    GameObject* top = Raycast(ComputeLayout(control->gameObject()).reference().center());
    return top && (top == control->gameObject() || top->transform()->IsChildOf(control->transform()));
}

void EventSystem::AddAxisBinding(UiAxisBinding* b) {
    axisBindings_.emplace_back(b);
}

void EventSystem::RemoveAxisBinding(UiAxisBinding* b) {
    std::erase_if(axisBindings_, [b](const Ref<UiAxisBinding>& r) { return !r.get() || r.get() == b; });
}

void EventSystem::HandleAxisBindings() {
    if (axisBindings_.empty()) return;
    // By index and by value: a slider's handler may enable or disable other bindings meanwhile.
    for (size_t i = 0; i < axisBindings_.size(); ++i) {
        const Ref<UiAxisBinding> ref = axisBindings_[i];
        UiAxisBinding* b = ref.get();
        if (!b || b->axis.empty()) continue;
        auto* slider = b->GetComponent<Slider>();
        if (!slider) continue;
        const int id = VirtualPointerFor(b);
        float v = Input::GetAxisRaw(b->axis);
        if (b->invert) v = -v;
        // Inside the dead zone the slider is let go once and then left alone. With deadZone 0.25,
        // an axis at 0.2 releases and one at 0.25 holds.
        if (std::abs(v) < b->deadZone) {
            if (IsPointerDown(id)) Release(slider, id);
            continue;
        }
        // Reach matters only when the hold starts; a slider covered later stays held until the
        // axis returns.
        if (!IsPointerDown(id) && !Reachable(slider)) continue;
        // The axis' size scales the way from the slider's middle to one end. For a 0 to 10 slider,
        // -0.5 gives 5 + (0 - 5) * 0.5 = 2.5. Sizes above 1 are capped so the value can't pass the
        // end.
        const float mid = (slider->minValue + slider->maxValue) * 0.5f;
        const float end = v > 0 ? slider->maxValue : slider->minValue;
        SlideTo(slider, mid + (end - mid) * std::min(1.0f, std::abs(v)), id);
    }
}

// ---- pointer processing -------------------------------------------------------------------------

void EventSystem::Move(PointerRecord& r, Vector2 positionRef) {
    PointerEventData& d = r.data;
    // The first event has no earlier position to measure from, so its delta is zero.
    d.delta = r.seen ? positionRef - d.position : Vector2{};
    d.position = positionRef;
    r.seen = true;
}

// Compares the old and new chains from the hit object up to its root. Moving from child A to
// sibling B under panel P sends exit to A and enter to B, while P, in both chains, gets nothing. A
// null object leaves the whole old chain.
void EventSystem::UpdateHover(PointerRecord& r, GameObject* over) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = over; g; g = ParentOf(g)) chain.emplace_back(g);
    const auto old = r.hovered;
    // Stored before any handler runs, so a nested update compares against the new chain.
    r.hovered = chain;
    PointerEventData& d = r.data;
    d.pointerEnter = over;
    for (const Ref<GameObject>& o : old)
        if (GameObject* g = o.get(); g && !Contains(chain, g))
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    for (const Ref<GameObject>& n : chain)
        if (GameObject* g = n.get(); g && !Contains(old, g))
            Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::ProcessPointerDown(int pointerId, Vector2 positionRef, GameObject* over) {
    PointerRecord& r = pointers_[pointerId];
    // The old press ends at its last known position but with the new hit object, so it can still
    // click if both presses resolve to the same handler.
    if (r.down) ProcessPointerUp(pointerId, r.data.position, over);  // a lost release
    PointerRecord& rec = pointers_[pointerId];
    PointerEventData& d = rec.data;
    d.pointerId = pointerId;
    d.button = ButtonOf(pointerId);
    Move(rec, positionRef);
    // The jump from the pointer's last position to a new press is not movement.
    d.delta = {};
    d.pressPosition = positionRef;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    rec.down = true;
    UpdateHover(rec, over);

    // Pressing anything but the selected object ends its selection (an input field's edit).
    if (GameObject* sel = selected_.get(); sel && GetEventHandler<ISelectHandler>(over) != sel)
        SetSelectedGameObject(nullptr);

    // The collider must be on the hit object itself; unlike the handler interfaces, this does not
    // bubble to parents.
    if (over && d.button == PointerEventData::InputButton::Left && over->GetComponent<Collider2D>()) {
        mouseTargets_[pointerId] = {Ref<GameObject>(over), world_.time().frameCount};
        SendMouse(over, "OnMouseDown", [](Behaviour& b) { b.OnMouseDown(); });
    }
    // The nearest down handler takes the press, and a click handler only if there is none. When
    // the down handler sits on a child of the click handler, the child is pressed and the release
    // sends no click, because ProcessPointerUp compares the two.
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    d.clickCount = 1;
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    // Looked up separately from the press, so a button inside a scroll view can be pressed while
    // the view waits for a drag.
    GameObject* dragTarget = GetEventHandler<IDragHandler>(over);
    d.pointerDrag = dragTarget;
    if (dragTarget)
        Execute<IInitializePotentialDragHandler>(
            dragTarget, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::ProcessPointerMove(int pointerId, Vector2 positionRef, GameObject* over) {
    PointerRecord& r = pointers_[pointerId];
    r.data.pointerId = pointerId;
    r.data.button = ButtonOf(pointerId);
    Move(r, positionRef);
    PointerEventData& d = r.data;
    if (pointerId < 0 || r.down) UpdateHover(r, over);  // touches hover only while down
    if (!r.down) return;
    GameObject* dragTarget = d.pointerDrag.get();
    if (!dragTarget) return;
    if (!d.dragging) {
        // Squared lengths avoid a square root. With the default threshold of 10, a move of (6, 8)
        // gives 36 + 64 = 100 and starts the drag; the distance counts from the press, not from
        // the last event.
        const bool past = !d.useDragThreshold || (positionRef - d.pressPosition).sqrMagnitude() >=
                                                     pixelDragThreshold * pixelDragThreshold;
        if (!past) return;
        Execute<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A drag taken by another object (a scroll view under a button) cancels the press.
        if (GameObject* pressed = d.pointerPress.get(); pressed && pressed != dragTarget) {
            Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    // Read again because OnBeginDrag may have destroyed the target. The move that starts a drag
    // also delivers its first OnDrag.
    if (GameObject* target = d.pointerDrag.get())
        Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::ProcessPointerUp(int pointerId, Vector2 positionRef, GameObject* over) {
    PointerRecord& r = pointers_[pointerId];
    r.data.pointerId = pointerId;
    r.data.button = ButtonOf(pointerId);
    Move(r, positionRef);
    PointerEventData& d = r.data;
    if (!r.down) return;
    // Cleared before the handlers run, so a nested up for this pointer returns early.
    r.down = false;
    if (auto mt = mouseTargets_.find(pointerId); mt != mouseTargets_.end()) {
        Ref<GameObject> target = mt->second.go;
        // Erased before OnMouseUp, which may itself start a new press for this id; the copied Ref
        // keeps the target.
        mouseTargets_.erase(mt);
        if (GameObject* go = target.get()) SendMouse(go, "OnMouseUp", [](Behaviour& b) { b.OnMouseUp(); });
    }
    if (GameObject* pressed = d.pointerPress.get()) {
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // A click needs the release over the same click handler that took the press. A drag on the
        // pressed object itself leaves it eligible, so it can get both a click and OnEndDrag.
        if (d.eligibleForClick && GetEventHandler<IPointerClickHandler>(over) == pressed)
            Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (GameObject* dragTarget = d.pointerDrag.get(); dragTarget && d.dragging)
        Execute<IEndDragHandler>(dragTarget, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Reset only now, because the handlers above read these fields from the event data.
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
    if (pointerId >= 0) UpdateHover(pointers_[pointerId], nullptr);  // a lifted finger leaves
}

bool EventSystem::IsPointerDown(int pointerId) const {
    // Uses find, since operator[] would create a record for an id that was merely asked about.
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.seen ? &it->second.data : nullptr;
}

int EventSystem::VirtualPointerFor(const Object* owner) {
    // The generation is part of the key, so an owner with the same slot but another generation
    // gets its own id. The first owner gets 1000.
    const std::pair<uint32_t, uint32_t> key{owner->refSlot(), owner->refGeneration()};
    auto it = virtualPointers_.find(key);
    if (it != virtualPointers_.end()) return it->second;
    const int id = nextVirtualPointer_++;
    virtualPointers_.emplace(key, id);
    return id;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* previous = selected_.get();
    if (previous == go) return;
    // Stored before OnDeselect, so that handler already sees the new selection. If it selects
    // something else, the check below skips OnSelect for go.
    selected_ = go;
    if (previous) Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go && selected_.get() == go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

}  // namespace engine
