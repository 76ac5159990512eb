// The driver's UI verbs: clicks, presses, drags and checks on widgets. They go through the pointer's own
// hit test, at the visible centre of the control, so what covers a control for a player covers it here.
#include "app/Automation.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <optional>
#include <sstream>

#include "engine/core/World.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiActions.h"

namespace app {

using namespace engine;

namespace {
// The object's own Text wins over one found among its children, so a button's path is enough for
// ExpectText to read the label below it. Null when there is neither.
Text* TextOf(GameObject* go) {
    if (Text* t = go->GetComponent<Text>()) return t;
    return go->GetComponentInChildren<Text>(true);
}

StepResult FromUi(const UiResult& r) {
    return r.ok ? StepResult::Pass() : StepResult::Fail(r.reason);
}

}  // namespace

namespace {
std::string PathOf(const GameObject* go) {
    return go ? "'" + go->path() + "'" : std::string("nothing");
}

// Rounded to whole units for messages: (412.6, 300.2) reads as (413, 300).
std::string At(Vector2 p) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(0) << "(" << p.x << ", " << p.y << ")";
    return s.str();
}

// Rects that do not meet give a zero size, not a negative one: x ranges 0..100 and 150..200 give
// x0 = 150 and x1 = max(150, 100) = 150, so the width is 0. VisibleRect relies on this to tell
// that nothing is left.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// True for the control's own object and for anything below it, such as a button's label or a
// slider's handle; a null `go` is false, so a raycast result can be passed unchecked.
bool Within(const GameObject* go, const Component* control) {
    return go && (go == control->gameObject() || go->transform()->IsChildOf(control->transform()));
}

// The part of the control a player sees: its rect cut by the masks and scroll views above it.
StepResult VisibleRect(const Component* control, Rect& visible) {
    GameObject* go = control->gameObject();
    visible = ComputeLayout(go).reference();
    // The walk starts at the parent, so a mask on the control itself does not count. Each ancestor
    // that clips shrinks `visible` further, up to the root.
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) {
        GameObject* above = t->gameObject();
        const bool masks =
            (above->GetComponent<RectMask2D>() && above->GetComponent<RectMask2D>()->enabled()) ||
            (above->GetComponent<Mask>() && above->GetComponent<Mask>()->enabled());
        ScrollRect* scroll = above->GetComponent<ScrollRect>();
        // A scroll view that is switched off or inactive clips nothing here, though a mask on the
        // same object still does.
        if (scroll && !scroll->isActiveAndEnabled()) scroll = nullptr;
        if (!masks && !scroll) continue;
        const Rect view = scroll ? scroll->viewRectReference() : ComputeLayout(above).reference();
        visible = Intersect(visible, view);
        if (masks && scroll) visible = Intersect(visible, ComputeLayout(above).reference());
        // Tested at each level so that the message names the nearest ancestor that leaves nothing
        // to see, rather than one further up.
        if (visible.width <= 0 || visible.height <= 0)
            return StepResult::Fail(
                PathOf(go) + (scroll ? " is scrolled out of view of " : " is cut away by the mask of ") +
                PathOf(above));
    }
    // Reached with an empty rect when no ancestor clips: the control's own layout has no width or
    // height.
    if (visible.width <= 0 || visible.height <= 0)
        return StepResult::Fail(PathOf(go) + " has no size on screen");
    return StepResult::Pass();
}

template <class T>
StepResult WithControl(World& world, std::string_view path, const char* kind, T*& out) {
    // `out` is set only once the object is found, so callers must return on a failure before they
    // use it. T may be a base class: Click asks for a Selectable and gets a Button or a Slider
    // alike.
    GameObject* go = world.FindByPath(path);
    if (!go) return StepResult::Fail("no object at " + std::string(path));
    out = go->GetComponent<T>();
    if (!out) return StepResult::Fail(std::string(path) + " has no " + kind);
    return StepResult::Pass();
}
}  // namespace

StepResult Automation::Aim(const Selectable* control, Vector2 wanted, Vector2& point, GameObject*& hit,
                           bool atCentre) {
    // Asked before any geometry, so a control that cannot be operated is reported with that reason
    // and not as covered or cut away.
    if (UiResult r = CanOperate(control); !r) return FromUi(r);
    Rect visible;
    if (StepResult r = VisibleRect(control, visible); !r.ok) return r;
    // The centre of what is left after clipping: a button spanning x 0..200 under a mask that ends
    // at 100 is aimed at x = 50, not at 100. `wanted` is ignored in this case, so callers pass {}.
    point = atCentre ? visible.center() : wanted;
    if (!atCentre && !visible.Contains(point))
        return StepResult::Fail(PathOf(control->gameObject()) + ": the handle at " + At(point) +
                                " is outside the control's visible part");
    hit = world_.GetSystem<EventSystem>().Raycast(point);
    // A pointer there presses whatever is on top; it has to be the control or a part of it.
    GameObject* taker = EventSystem::GetEventHandler<IPointerDownHandler>(hit);
    // Both tests are needed. The hit may lie inside the control and still belong to another
    // control nested in it, which would take the press instead.
    if (Within(hit, control) && taker == control->gameObject()) return StepResult::Pass();
    if (!hit)
        return StepResult::Fail(PathOf(control->gameObject()) + " takes no pointer at " + At(point) +
                                " (nothing there is a raycast target)");
    // For a nested control, name the object that would take the press rather than the graphic that
    // was hit; for anything outside the control, name the hit itself.
    GameObject* top = Within(hit, control) && taker ? taker : hit;
    return StepResult::Fail(PathOf(control->gameObject()) + " is covered by " + PathOf(top) + " at " +
                            At(point));
}

StepResult Automation::PressAt(Selectable* control, int pointerId) {
    EventSystem& es = world_.GetSystem<EventSystem>();
    // A control that is still held from an earlier press or slide cannot be pressed again; it
    // needs a Release first. Checked before Aim so that no second press is sent.
    if (es.IsPointerDown(pointerId))
        return StepResult::Fail(PathOf(control->gameObject()) + " is already held");
    Vector2 p;
    GameObject* hit = nullptr;
    if (StepResult r = Aim(control, {}, p, hit, true); !r.ok) return r;
    // Delivered at once, not queued for the next frame as PointerDown is. The pointer stays down
    // until Click or Release lets it go.
    es.ProcessPointerDown(pointerId, p, hit);
    return StepResult::Pass();
}

StepResult Automation::Click(std::string_view pathOrLabel, bool isLabel) {
    Selectable* s = nullptr;
    EventSystem& es = world_.GetSystem<EventSystem>();
    int id = 0;
    if (isLabel) {
        Button* b = nullptr;
        StepResult r = FromUi(FindButtonToClick(world_, pathOrLabel, &b));
        if (r.ok) {
            s = b;
            // The id is kept for the release below, which then needs neither `s` nor its object
            // after the press has run its handlers.
            id = es.VirtualPointerFor(s);
            r = PressAt(s, id);
        }
        if (!r.ok) {
            // The messages from below name object paths, but the tester wrote a label; the prefix
            // ties the two together.
            r.message = "click \"" + std::string(pathOrLabel) + "\": " + r.message;
            return r;
        }
    } else {
        if (StepResult r = WithControl(world_, pathOrLabel, "button or other control", s); !r.ok) return r;
        id = es.VirtualPointerFor(s);
        if (StepResult r = PressAt(s, id); !r.ok) return r;
    }
    // The release goes to whatever is under the pointer now: the press may have hidden the control.
    const Vector2 p = es.pointerData(id)->position;
    es.ProcessPointerUp(id, p, es.Raycast(p));
    return StepResult::Pass();
}

StepResult Automation::Press(std::string_view path) {
    Selectable* s = nullptr;
    if (StepResult r = WithControl(world_, path, "control to press", s); !r.ok) return r;
    // Returns with the control held. Release and Slide ask for the virtual pointer of the same
    // control, and so pick up this press.
    return PressAt(s, world_.GetSystem<EventSystem>().VirtualPointerFor(s));
}

StepResult Automation::Release(std::string_view path) {
    Selectable* s = nullptr;
    if (StepResult r = WithControl(world_, path, "control to release", s); !r.ok) return r;
    EventSystem& es = world_.GetSystem<EventSystem>();
    const int id = es.VirtualPointerFor(s);
    if (!es.IsPointerDown(id))
        return StepResult::Fail(PathOf(s->gameObject()) + " is not held (press or slide it first)");
    // Let go where the pointer last was, which after a Slide is the handle's new place and not the
    // point of the first press.
    const Vector2 p = es.pointerData(id)->position;
    es.ProcessPointerUp(id, p, es.Raycast(p));
    return StepResult::Pass();
}

StepResult Automation::Slide(std::string_view path, float value) {
    Slider* s = nullptr;
    if (StepResult r = WithControl(world_, path, "slider", s); !r.ok) return r;
    EventSystem& es = world_.GetSystem<EventSystem>();
    const int id = es.VirtualPointerFor(s);
    if (!es.IsPointerDown(id)) {
        // Grab the handle where it is, as a finger would.
        RectTransform* handle = s->handleRect.get();
        const Vector2 grab =
            handle ? handle->rectReference().center() : s->PositionOfNormalized(s->normalizedValue());
        Vector2 p;
        GameObject* hit = nullptr;
        if (StepResult r = Aim(s, grab, p, hit, false); !r.ok) return r;
        es.ProcessPointerDown(id, p, hit);
        // Handlers have run by now and may have let go of the pointer; moving it would then drag
        // nothing.
        if (!es.IsPointerDown(id)) return StepResult::Fail(PathOf(s->gameObject()) + " lost the press");
    } else if (UiResult r = CanOperate(s); !r) {
        // Already held by an earlier press or slide: the grip is kept and no new aim is taken, but
        // the slider must still be operable.
        return FromUi(r);
    }
    // minValue may be the larger of the two, and the clamp needs its bounds in order.
    const float lo = std::fmin(s->minValue, s->maxValue);
    const float hi = std::fmax(s->minValue, s->maxValue);
    const float clamped = Mathf::Clamp(value, lo, hi);
    // Where the value lies between the ends, from 0 to 1: on a slider of 0..20, 5 gives 0.25. A
    // value beyond the ends is moved to the nearest one, so 30 gives 1. Ends that are equal leave
    // no range to divide by, hence 0.
    const float n = Mathf::Approximately(s->minValue, s->maxValue)
                        ? 0.0f
                        : Mathf::InverseLerp(s->minValue, s->maxValue, clamped);
    // The press grabbed the handle at its centre, so the pointer goes where the handle has to be.
    const Vector2 target = s->PositionOfNormalized(n);
    // The pointer stays down, so several slides can follow one another before a Release. A pass
    // means that the pointer was moved; whether the value followed is for ExpectValue to check.
    es.ProcessPointerMove(id, target, es.Raycast(target));
    return StepResult::Pass();
}

StepResult Automation::Reachable(std::string_view path) {
    Selectable* s = nullptr;
    if (StepResult r = WithControl(world_, path, "control", s); !r.ok) return r;
    Vector2 p;
    GameObject* hit = nullptr;
    auto* slider = dynamic_cast<Slider*>(s);
    // Aims where the real verb would: at the centre for a press, at the handle for a slide. Aim
    // sends no event, so nothing in the game reacts.
    if (!slider) return Aim(s, {}, p, hit, true);
    RectTransform* handle = slider->handleRect.get();
    const Vector2 grab =
        handle ? handle->rectReference().center() : slider->PositionOfNormalized(slider->normalizedValue());
    return Aim(s, grab, p, hit, false);
}

StepResult Automation::ExpectInteractable(std::string_view path, bool interactable) {
    Selectable* s = nullptr;
    if (StepResult r = WithControl(world_, path, "control", s); !r.ok) return r;
    // Asks the control alone, with no hit test; a control that is covered can still pass.
    // Reachable tests that as well.
    bool found = s->IsInteractable();
    if (found == interactable) return StepResult::Pass();
    return StepResult::Fail(std::string(path) + ": expected interactable " +
                            (interactable ? "true" : "false") + ", found " + (found ? "true" : "false"));
}

StepResult Automation::ExpectText(std::string_view path, std::string_view text) {
    GameObject* go = world_.FindByPath(path);
    if (!go) return StepResult::Fail("no object at " + std::string(path));
    Text* t = TextOf(go);
    if (!t) return StepResult::Fail(std::string(path) + " has no text");
    // Either the displayed form or the raw text may match, each in full; a part of the text is not
    // enough. A failure quotes the displayed form.
    if (t->displayText() == text || t->text == text) return StepResult::Pass();
    return StepResult::Fail(std::string(path) + ": expected text \"" + std::string(text) + "\", found \"" +
                            t->displayText() + "\"");
}

StepResult Automation::ExpectShown(std::string_view text) {
    std::string seen;
    for (Text* t : ShownTexts(world_)) {
        std::string shown = t->displayText();
        if (shown == text || t->text == text) return StepResult::Pass();
        // Keeps the message short on a busy screen. The length is tested before adding, so the
        // last text goes in whole and may run past 300; later texts are still compared.
        if (seen.size() < 300) seen += (seen.empty() ? "\"" : ", \"") + shown + "\"";
    }
    return StepResult::Fail("no shown text reads \"" + std::string(text) +
                            "\" (shown: " + (seen.empty() ? std::string("none") : seen) + ")");
}

StepResult Automation::ExpectValue(std::string_view path, float value) {
    GameObject* go = world_.FindByPath(path);
    if (!go) return StepResult::Fail("no object at " + std::string(path));
    std::optional<float> found;
    // The order decides when an object has several of these: a slider that also carries an Image
    // is read as a slider. The value is in the slider's own units, so 5 on a slider of 0..20 is
    // compared as 5 and not as 0.25.
    if (auto* s = go->GetComponent<Slider>())
        found = s->value;
    else if (auto* b = go->GetComponent<Scrollbar>())
        found = b->value;
    else if (auto* i = go->GetComponent<Image>())
        found = i->fillAmount;
    if (!found) return StepResult::Fail(std::string(path) + " has no slider, scrollbar or image");
    if (std::abs(*found - value) <= 1e-3f) return StepResult::Pass();
    return StepResult::Fail(std::string(path) + ": expected value " + std::to_string(value) + ", found " +
                            std::to_string(*found));
}

}  // namespace app
