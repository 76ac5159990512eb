/*
 * Moves the UI focus by keys and presses the focused control. OnInput maps key-down events to Move
 * or Submit, and both rebuild the list of reachable controls, look up the focused one in it and
 * fall back to FocusFirst when there is none. The focus itself is the EventSystem's selected
 * object, so nothing is cached here between calls.
 */
#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// The component has no fields; its presence and its enabled state are the whole setting.
CSIM_REFLECT(UiFocusNavigation) {}

namespace {

Vector2 CentreOf(const Selectable* s) {
    return ComputeLayout(s->gameObject()).reference().center();
}

// The climb starts at the control itself, and one active marker at any level is enough; a disabled
// marker doesn't stop the search.
bool UnderNavigation(const Selectable* s) {
    for (const Transform* t = s->transform(); t; t = t->parent())
        if (auto* n = t->gameObject()->GetComponent<UiFocusNavigation>(); n && n->isActiveAndEnabled())
            return true;
    return false;
}

bool IsKey(const InputEvent& e, std::initializer_list<const char*> names) {
    // Only the listed names are canonicalised here, so e.name has to be in canonical form already
    // to match.
    for (const char* n : names)
        if (CanonicalKeyName(n) == e.name) return true;
    return false;
}

}  // namespace

std::vector<Selectable*> UiNavigation::Reachable() const {
    std::vector<Selectable*> out;
    EventSystem& es = world_.GetSystem<EventSystem>();
    for (const UiElement& e : CollectUi(world_)) {
        auto* s = e.go->GetComponent<Selectable>();
        if (!s || !s->isActiveAndEnabled() || !s->IsInteractable() || !UnderNavigation(s)) continue;
        // The hit may be a child such as a button's label, so the comparison uses the object that
        // would handle the press. If something else covers the centre, the handler differs and the
        // control is left out.
        GameObject* hit = es.Raycast(CentreOf(s));
        if (EventSystem::GetEventHandler<IPointerDownHandler>(hit) == s->gameObject()) out.push_back(s);
    }
    return out;
}

// A selected object that is hidden, covered or disabled is not in the list and counts as no focus.
Selectable* UiNavigation::Focused(const std::vector<Selectable*>& reachable) const {
    GameObject* sel = world_.GetSystem<EventSystem>().currentSelectedGameObject();
    for (Selectable* s : reachable)
        if (s->gameObject() == sel) return s;
    return nullptr;
}

bool UiNavigation::FocusFirst(const std::vector<Selectable*>& reachable) {
    // min_element returns the end iterator for an empty range, which must not be dereferenced.
    if (reachable.empty()) return false;
    // Reading order: top row first (rows within half a control's height), then left to right.
    Selectable* first =
        *std::min_element(reachable.begin(), reachable.end(), [](Selectable* a, Selectable* b) {
            const Vector2 ca = CentreOf(a), cb = CentreOf(b);
            // Centres more than 20 reference pixels apart vertically are in different rows: y 100
            // and 125 compare by y, 100 and 115 by x.
            if (std::abs(ca.y - cb.y) > 20) return ca.y < cb.y;
            return ca.x < cb.x;
        });
    world_.GetSystem<EventSystem>().SetSelectedGameObject(first->gameObject());
    return true;
}

bool UiNavigation::Move(Vector2 direction) {
    const std::vector<Selectable*> reachable = Reachable();
    Selectable* from = Focused(reachable);
    if (!from) return FocusFirst(reachable);
    const Vector2 origin = CentreOf(from);
    const Vector2 dir = direction.normalized();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : reachable) {
        if (s == from) continue;
        const Vector2 d = CentreOf(s) - origin;
        const float along = d.x * dir.x + d.y * dir.y;
        // Skips controls behind the focus or level with it; a candidate must lie more than one
        // pixel ahead.
        if (along <= 1) continue;
        // Straight ahead beats nearer but further aside.
        const float score = along + 2 * std::abs(d.x * dir.y - d.y * dir.x);
        // Sideways distance counts double. Moving right, a control at offset (100, 0) scores 100
        // and one at (60, 30) scores 60 + 2 * 30 = 120, so the first wins. On a tie the earlier
        // one in draw order stays.
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    // There is no wrap-around: with nothing ahead, the focus stays where it is.
    if (!best) return false;
    world_.GetSystem<EventSystem>().SetSelectedGameObject(best->gameObject());
    return true;
}

bool UiNavigation::Submit() {
    const std::vector<Selectable*> reachable = Reachable();
    Selectable* focused = Focused(reachable);
    // Without a focus the first key press only sets one; it takes another to press the control.
    if (!focused) return FocusFirst(reachable);
    // A press ends the selection, as a pointer press does; the focus stays on a control still shown.
    const Ref<Selectable> alive(focused);
    const bool ok = Click(focused).ok;
    if (alive.get() && IsShown(focused))
        world_.GetSystem<EventSystem>().SetSelectedGameObject(focused->gameObject());
    return ok;
}

void UiNavigation::OnInput(World& world) {
    // The events are held in a local vector, so the loop doesn't depend on the input system's own
    // list while Submit runs click handlers.
    const std::vector<InputEvent> events = world.GetSystem<InputSystem>().frameEvents();
    for (const InputEvent& e : events) {
        if (e.kind != InputEvent::Kind::KeyDown) continue;
        // Up is negative y because reference pixels count downwards. Each event is handled in
        // turn, so two presses in one frame move the focus twice.
        if (IsKey(e, {"UpArrow", "JoystickDPadUp"}))
            Move({0, -1});
        else if (IsKey(e, {"DownArrow", "JoystickDPadDown"}))
            Move({0, 1});
        else if (IsKey(e, {"LeftArrow", "JoystickDPadLeft"}))
            Move({-1, 0});
        else if (IsKey(e, {"RightArrow", "JoystickDPadRight"}))
            Move({1, 0});
        else if (IsKey(e, {"Return", "KeypadEnter", "JoystickA"}))
            Submit();
    }
}

}  // namespace engine
