/*
 * Turns scripted requests into the pointer events a real press would cause. A label is resolved to
 * one shown button, CanOperate refuses hidden or disabled controls, and the down, move and up
 * events then go to the EventSystem with a position and the object hit there. Click runs the whole
 * gesture in one call, while Press, SlideTo and Release are separate steps joined by a pointer id.
 * Whether that pointer is down, and where, is kept by the EventSystem, so the steps must use the
 * same id. The overloads without an id get it from VirtualPointerFor.
 */
#include "engine/ui/UiActions.h"

#include <cmath>

namespace engine {

namespace {

// Gives "(none)" for null or for a component without an object, so failure messages can be built
// before the control is known to exist.
std::string Describe(const Component* c) {
    return c && c->gameObject() ? "'" + c->gameObject()->path() + "'" : std::string("(none)");
}

// Null when the control has no object or world; the overloads without a pointer id rely on this to
// refuse a null control.
EventSystem* SystemOf(const Component* c) {
    World* w = c && c->gameObject() ? c->gameObject()->world() : nullptr;
    return w ? &w->GetSystem<EventSystem>() : nullptr;
}

// Dereferences the object unchecked, so callers run CanOperate first.
Vector2 CentreOf(const Component* c) {
    return ComputeLayout(c->gameObject()).reference().center();
}

// The object a pointer at p would hit inside the control, or the control itself.
GameObject* HitWithin(EventSystem& es, const Component* control, Vector2 p) {
    // A hit on a descendant, such as a label or handle, is kept so that events start at that
    // object. Any other hit, or none, is replaced by the control itself, so a control covered by
    // another object still receives the event.
    GameObject* hit = es.Raycast(p);
    if (hit && hit->transform()->IsChildOf(control->transform())) return hit;
    return control->gameObject();
}

}  // namespace

std::string LabelOf(const Selectable* control) {
    if (!control || !control->gameObject()) return {};
    // Inactive texts are fetched too, because a hidden button must still be found by its label;
    // the first of them is the fallback when no text is active.
    const std::vector<Text*> texts = control->gameObject()->GetComponentsInChildren<Text>(true);
    for (Text* t : texts)
        if (t->gameObject()->activeInHierarchy()) return t->text;
    return texts.empty() ? std::string() : texts.front()->text;
}

std::vector<Button*> FindButtonsByLabel(World& world, std::string_view label) {
    std::vector<Button*> out;
    for (Button* b : world.FindObjectsOfType<Button>(true))
        if (LabelOf(b) == label) out.push_back(b);
    return out;
}

// Hidden buttons are dropped before duplicates are counted. With two buttons labelled "Play", one
// of them hidden, the shown one is chosen; with both shown the call fails and lists both paths,
// even if only one is interactable. The out pointer is cleared first, so it stays null on each
// failure.
UiResult FindButtonToClick(World& world, std::string_view label, Button** out) {
    if (out) *out = nullptr;
    const std::vector<Button*> all = FindButtonsByLabel(world, label);
    std::vector<Button*> shown;
    for (Button* b : all)
        if (IsShown(b)) shown.push_back(b);
    const std::string quoted = "'" + std::string(label) + "'";
    if (shown.empty()) {
        if (all.empty()) return UiResult::Fail("no button labelled " + quoted);
        // With three hidden matches this names the first and adds "and 2 more".
        return UiResult::Fail("button " + quoted + " is not shown (" + Describe(all.front()) +
                              (all.size() > 1 ? " and " + std::to_string(all.size() - 1) + " more" : "") +
                              ")");
    }
    if (shown.size() > 1) {
        std::string paths;
        for (Button* b : shown) paths += (paths.empty() ? "" : ", ") + Describe(b);
        return UiResult::Fail("label " + quoted + " is ambiguous: " + std::to_string(shown.size()) +
                              " shown buttons (" + paths + ")");
    }
    if (!shown.front()->IsInteractable())
        return UiResult::Fail("button " + quoted + " at " + Describe(shown.front()) + " is not interactable");
    if (out) *out = shown.front();
    return UiResult::Ok();
}

UiResult ClickByLabel(World& world, std::string_view label) {
    Button* b = nullptr;
    UiResult r = FindButtonToClick(world, label, &b);
    return r ? Click(b) : r;
}

// The checks run from the most basic reason down, so a control that is both hidden and disabled is
// reported as not shown.
UiResult CanOperate(const Selectable* control) {
    if (!control) return UiResult::Fail("no control");
    if (!IsShown(control)) return UiResult::Fail(Describe(control) + " is not shown");
    if (!control->IsInteractable()) return UiResult::Fail(Describe(control) + " is not interactable");
    return UiResult::Ok();
}

UiResult Click(Selectable* control) {
    if (UiResult r = CanOperate(control); !r) return r;
    EventSystem* es = SystemOf(control);
    const int id = es->VirtualPointerFor(control);
    // A pointer still held by an earlier Press must be released first; a second down on the same
    // id would cut into that gesture.
    if (es->IsPointerDown(id)) return UiResult::Fail(Describe(control) + " is held by a press");
    const Vector2 p = CentreOf(control);
    // Handlers run inside ProcessPointerDown and may destroy the control, so this reference is
    // tested before the raw pointer is used again.
    const Ref<Selectable> alive(control);
    es->ProcessPointerDown(id, p, HitWithin(*es, control, p));
    // The press may have hidden the control; the release then goes where the pointer is.
    GameObject* over = alive.get() && IsShown(control) ? HitWithin(*es, control, p) : es->Raycast(p);
    es->ProcessPointerUp(id, p, over);
    // Ok means the events were dispatched, not that a click handler ran: the release may have gone
    // to another object.
    return UiResult::Ok();
}

UiResult Press(Selectable* control, int pointerId) {
    if (UiResult r = CanOperate(control); !r) return r;
    EventSystem* es = SystemOf(control);
    if (es->IsPointerDown(pointerId)) return UiResult::Fail(Describe(control) + " is already held");
    const Vector2 p = CentreOf(control);
    es->ProcessPointerDown(pointerId, p, HitWithin(*es, control, p));
    return UiResult::Ok();
}

// Does not ask CanOperate, because a control hidden or disabled while held must still let go of
// its pointer.
UiResult Release(Selectable* control, int pointerId) {
    if (!control) return UiResult::Fail("no control");
    EventSystem* es = SystemOf(control);
    if (!es || !es->IsPointerDown(pointerId)) return UiResult::Fail(Describe(control) + " is not held");
    // The pointer's last position is used rather than the control's centre, since SlideTo may have
    // moved it along the track.
    const Vector2 p = es->pointerData(pointerId)->position;
    GameObject* over = IsShown(control) ? HitWithin(*es, control, p) : es->Raycast(p);
    es->ProcessPointerUp(pointerId, p, over);
    return UiResult::Ok();
}

UiResult SlideTo(Slider* slider, float value, int pointerId) {
    if (UiResult r = CanOperate(slider); !r) return r;
    EventSystem* es = SystemOf(slider);
    // A pointer that is already down skips the grab, so repeated calls continue one drag.
    if (!es->IsPointerDown(pointerId)) {
        // Grab the handle where it is, as a finger would.
        RectTransform* handle = slider->handleRect.get();
        const Vector2 grab = handle ? handle->rectReference().center()
                                    : slider->PositionOfNormalized(slider->normalizedValue());
        es->ProcessPointerDown(pointerId, grab, HitWithin(*es, slider, grab));
        // Handlers of the press may have ended it, and a move without a held pointer would drag
        // nothing.
        if (!es->IsPointerDown(pointerId)) return UiResult::Fail(Describe(slider) + " lost the press");
    }
    // minValue may be larger than maxValue, so the bounds are ordered for Clamp, while InverseLerp
    // gets them as they stand. For a range 0 to 10, value 12 is clamped to 10 and n is 1; for 10
    // to 0 the same value also clamps to 10, but n is 0. Equal ends have no span to divide by, so
    // n is 0.
    const float lo = std::fmin(slider->minValue, slider->maxValue);
    const float hi = std::fmax(slider->minValue, slider->maxValue);
    const float clamped = Mathf::Clamp(value, lo, hi);
    const float n = Mathf::Approximately(slider->minValue, slider->maxValue)
                        ? 0.0f
                        : Mathf::InverseLerp(slider->minValue, slider->maxValue, clamped);
    // The press grabbed the handle at its centre, so the pointer goes where the handle has to be.
    const Vector2 target = slider->PositionOfNormalized(n);
    // The pointer stays down after the move; ReleaseSlider or Release ends the drag.
    es->ProcessPointerMove(pointerId, target, HitWithin(*es, slider, target));
    return UiResult::Ok();
}

UiResult Press(Selectable* control) {
    EventSystem* es = SystemOf(control);
    return es ? Press(control, es->VirtualPointerFor(control)) : UiResult::Fail("no control");
}
UiResult Release(Selectable* control) {
    EventSystem* es = SystemOf(control);
    return es ? Release(control, es->VirtualPointerFor(control)) : UiResult::Fail("no control");
}
UiResult SlideTo(Slider* slider, float value) {
    EventSystem* es = SystemOf(slider);
    return es ? SlideTo(slider, value, es->VirtualPointerFor(slider)) : UiResult::Fail("no slider");
}
UiResult ReleaseSlider(Slider* slider) {
    return Release(slider);
}

std::vector<Text*> ShownTexts(World& world) {
    std::vector<Text*> out;
    // CollectUi also lists objects whose Text is disabled or transparent, so each one is tested
    // with IsShown. Clipping by masks is not considered.
    for (const UiElement& e : CollectUi(world))
        for (Text* t : e.go->GetComponents<Text>())
            if (IsShown(t)) out.push_back(t);
    return out;
}

GameObject* TopmostAt(World& world, Vector2 positionRef) {
    return world.GetSystem<EventSystem>().Raycast(positionRef);
}

}  // namespace engine
