/*
 * Provides a probe that logs the calls reaching it and a fixture that builds widget trees in its
 * own World. The Make helpers build on MakeRect, so callers give positions from the parent's
 * top-left corner with y down. Widgets are wired to a probe with Bind, and actions or injected
 * input then leave entries in the probe's log. Input is only queued when injected and is handled
 * when the world is stepped.
 */
#pragma once
// Small widget trees built in code for the UI tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/Ui.h"

namespace engine::uitest {

/// Records what reaches it: reflected methods for event bindings, handler interfaces for pointer events.
class UiTestProbe : public Behaviour,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
    CSIM_CLASS(UiTestProbe, Behaviour)
public:
    // One list for both bound methods and pointer handlers, so a test can compare the order of
    // events from different sources.
    std::vector<std::string> log;
    std::vector<float> values;
    // Sum of the amounts passed to Hit, not a count of calls; giving each binding its own amount
    // shows which ones fired.
    int hits = 0;

    void Hit(int n) {
        hits += n;
        log.push_back("Hit" + std::to_string(n));
    }
    void Value(float v) {
        values.push_back(v);
        log.push_back("Value");
    }
    void Down() { log.push_back("Down"); }
    void Up() { log.push_back("Up"); }

    void OnPointerDown(const PointerEventData&) override { log.push_back("OnPointerDown"); }
    void OnPointerUp(const PointerEventData&) override { log.push_back("OnPointerUp"); }
    void OnPointerClick(const PointerEventData&) override { log.push_back("OnPointerClick"); }
    void OnBeginDrag(const PointerEventData&) override { log.push_back("OnBeginDrag"); }
    // The x position is cut to a whole number, so 12.9 is logged as "OnDrag@12" and small
    // fractions do not upset comparisons.
    void OnDrag(const PointerEventData& e) override {
        log.push_back("OnDrag@" + std::to_string(int(e.position.x)));
    }
    void OnEndDrag(const PointerEventData&) override { log.push_back("OnEndDrag"); }
};

// The method is given by name and must be one of the target's reflected methods. Use argument for
// a fixed value, as with Hit, and dynamic for a method that takes the event's own value, as Value
// does for a slider.
inline EventBinding Bind(Component* target, const char* method, Arg arg = {}, bool dynamic = false) {
    EventBinding b;
    b.target = target;
    b.method = method;
    b.argument = std::move(arg);
    b.dynamic = dynamic;
    return b;
}

class UiTest : public ::testing::Test {
protected:
    GameObject* MakeCanvas(const char* name, int sortingOrder = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    /// An object placed by its top-left corner in reference pixels (anchored to the parent's top-left).
    GameObject* MakeRect(const char* name, GameObject* parent, Rect r) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        // Both anchors and the pivot are the top-left corner, so sizeDelta is the full size. The y
        // sign flips because offsets run upward: a rectangle at (10, 20) gets the offset (10,
        // -20).
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {r.x, -r.y};
        rt->sizeDelta = {r.width, r.height};
        return go;
    }
    Image* MakeImage(const char* name, GameObject* parent, Rect r) {
        return MakeRect(name, parent, r)->AddComponent<Image>();
    }
    Button* MakeButton(const char* name, GameObject* parent, Rect r, const char* label = nullptr) {
        GameObject* go = MakeRect(name, parent, r);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // Without a label the button has no text child and draws just its image, which tests that
        // count commands depend on. With one, the text covers the whole button.
        if (label) {
            GameObject* t = MakeRect("Text", go, {0, 0, r.width, r.height});
            t->AddComponent<Text>()->text = label;
        }
        return b;
    }
    /// A slider over r with the usual children: background, fill area/fill and handle area/handle.
    Slider* MakeSlider(const char* name, GameObject* parent, Rect r) {
        GameObject* go = MakeRect(name, parent, r);
        auto* s = go->AddComponent<Slider>();
        MakeImage("Background", go, {0, 0, r.width, r.height});
        GameObject* fillArea = MakeRect("Fill Area", go, {0, 0, r.width, r.height});
        GameObject* fill = MakeRect("Fill", fillArea, {0, 0, 0, r.height});
        fill->AddComponent<Image>();
        // A zero sizeDelta makes the fill exactly as large as its anchors span, so the slider can
        // size it through the anchors alone.
        fill->GetComponent<RectTransform>()->sizeDelta = {0, 0};
        GameObject* handleArea = MakeRect("Handle Slide Area", go, {0, 0, r.width, r.height});
        GameObject* handle = MakeRect("Handle", handleArea, {0, 0, 20, 0});
        auto* hrt = handle->GetComponent<RectTransform>();
        // A centred pivot puts the middle of the 20-pixel-wide handle, not its edge, at the
        // slider's value.
        hrt->pivot = {0.5f, 0.5f};
        hrt->anchoredPosition = {0, 0};
        hrt->sizeDelta = {20, 0};
        s->targetGraphic = handle->AddComponent<Image>();
        s->fillRect = fill->GetComponent<RectTransform>();
        s->handleRect = hrt;
        // Must come after fillRect and handleRect are set, so that both are placed for the
        // starting value.
        s->UpdateVisuals();
        return s;
    }
    InputSystem& input() { return world.GetSystem<InputSystem>(); }
    EventSystem& events() { return world.GetSystem<EventSystem>(); }
    /// Pointer down and up at p, dispatched in the next frame.
    void Tap(Vector2 p, int id = -1) {
        // Down has to be queued before up, and both before the step, so that the frame sees a
        // complete tap.
        input().InjectPointerDown(p, id);
        input().InjectPointerUp(p, id);
        world.Step();
    }
    // The probe gets an object of its own outside the canvases, so it hears from widgets through
    // bindings.
    UiTestProbe* MakeProbe(const char* name = "Probe") {
        return world.CreateGameObject(name)->AddComponent<UiTestProbe>();
    }

    // The test framework builds a new fixture for each test, so objects, input and focus do not
    // carry over.
    World world;
};

}  // namespace engine::uitest
