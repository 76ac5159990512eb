// The driver's UI verbs: clicks, presses, drags and checks on widgets, through the same events
// real pointer input dispatches.
#include "app/Automation.h"

#include <cmath>
#include <optional>

#include "engine/core/World.h"
#include "engine/ui/UiActions.h"

namespace app {

using namespace engine;

namespace {
Text* TextOf(GameObject* go) {
    if (Text* t = go->GetComponent<Text>()) return t;
    return go->GetComponentInChildren<Text>(true);
}

StepResult FromUi(const UiResult& r) {
    return r.ok ? StepResult::Pass() : StepResult::Fail(r.reason);
}

template <class T>
StepResult WithControl(World& world, std::string_view path, const char* kind, T*& out) {
    GameObject* go = world.FindByPath(path);
    if (!go) return StepResult::Fail("no object at " + std::string(path));
    out = go->GetComponent<T>();
    if (!out) return StepResult::Fail(std::string(path) + " has no " + kind);
    return StepResult::Pass();
}
}  // namespace

StepResult Automation::Click(std::string_view pathOrLabel, bool isLabel) {
    if (isLabel) {
        StepResult r = FromUi(ClickByLabel(world_, pathOrLabel));
        if (!r.ok) r.message = "click \"" + std::string(pathOrLabel) + "\": " + r.message;
        return r;
    }
    Selectable* s = nullptr;
    if (StepResult r = WithControl(world_, pathOrLabel, "button or other control", s); !r.ok) return r;
    return FromUi(engine::Click(s));
}

StepResult Automation::Press(std::string_view path) {
    Selectable* s = nullptr;
    if (StepResult r = WithControl(world_, path, "control to press", s); !r.ok) return r;
    return FromUi(engine::Press(s));
}

StepResult Automation::Release(std::string_view path) {
    Selectable* s = nullptr;
    if (StepResult r = WithControl(world_, path, "control to release", s); !r.ok) return r;
    if (auto* slider = dynamic_cast<Slider*>(s)) return FromUi(ReleaseSlider(slider));
    return FromUi(engine::Release(s));
}

StepResult Automation::Slide(std::string_view path, float value) {
    Slider* s = nullptr;
    if (StepResult r = WithControl(world_, path, "slider", s); !r.ok) return r;
    return FromUi(SlideTo(s, value));
}

StepResult Automation::ExpectInteractable(std::string_view path, bool interactable) {
    Selectable* s = nullptr;
    if (StepResult r = WithControl(world_, path, "control", s); !r.ok) return r;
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
    if (t->displayText() == text || t->text == text) return StepResult::Pass();
    return StepResult::Fail(std::string(path) + ": expected text \"" + std::string(text) + "\", found \"" +
                            t->displayText() + "\"");
}

StepResult Automation::ExpectShown(std::string_view text) {
    std::string seen;
    for (Text* t : ShownTexts(world_)) {
        std::string shown = t->displayText();
        if (shown == text || t->text == text) return StepResult::Pass();
        if (seen.size() < 300) seen += (seen.empty() ? "\"" : ", \"") + shown + "\"";
    }
    return StepResult::Fail("no shown text reads \"" + std::string(text) +
                            "\" (shown: " + (seen.empty() ? std::string("none") : seen) + ")");
}

StepResult Automation::ExpectValue(std::string_view path, float value) {
    GameObject* go = world_.FindByPath(path);
    if (!go) return StepResult::Fail("no object at " + std::string(path));
    std::optional<float> found;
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
