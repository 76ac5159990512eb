/*
 * Turns queued events into per-frame input state. The inject methods only append to a queue;
 * OnInput drains it once a frame, letting Apply update keys, pointers, controller axes and the
 * frame's event list, then rebuilds the touch list and eases the smoothed axes. Presses and
 * releases are stored as frame numbers, so the Down and Up queries compare a stamp with the
 * world's frame count and need no resetting. Virtual axes bypass the queue. The static Input
 * functions forward to the input system of whichever world is current at the call.
 */
#include "engine/ui/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool MatchesButton(int pointerId, int button) {
    if (pointerId >= 0) return button == 0;  // touches act as the left button
    // Mouse ids count down from -1, so -1 gives button 0, -2 button 1 and -3 button 2.
    return pointerId == -(button + 1);
}

// Looked up anew on each call, so the facade follows a change of current world; null when there is
// none.
InputSystem* CurrentInput() {
    World* w = World::current();
    return w ? &w->GetSystem<InputSystem>() : nullptr;
}

}  // namespace

// Used both when a key is injected and when it is queried, so the two spellings meet at one map
// entry. Single letters and digits are settled first, then aliases regardless of case, then the
// "alpha" digit form: "ALPHA7" becomes "Alpha7".
std::string CanonicalKeyName(std::string_view name) {
    static const std::map<std::string, std::string, std::less<>> kAliases = {
        {"space", "Space"},
        {"left", "LeftArrow"},
        {"right", "RightArrow"},
        {"up", "UpArrow"},
        {"down", "DownArrow"},
        {"leftarrow", "LeftArrow"},
        {"rightarrow", "RightArrow"},
        {"uparrow", "UpArrow"},
        {"downarrow", "DownArrow"},
        {"escape", "Escape"},
        {"esc", "Escape"},
        {"return", "Return"},
        {"enter", "Return"},
        {"backspace", "Backspace"},
        {"tab", "Tab"},
        {"delete", "Delete"},
        {"left shift", "LeftShift"},
        {"right shift", "RightShift"},
        {"leftshift", "LeftShift"},
        {"rightshift", "RightShift"},
        {"left ctrl", "LeftControl"},
        {"right ctrl", "RightControl"},
        {"leftcontrol", "LeftControl"},
        {"rightcontrol", "RightControl"},
    };
    if (name.size() == 1) {
        const char c = name[0];
        if (std::isalpha(static_cast<unsigned char>(c)))
            return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        if (std::isdigit(static_cast<unsigned char>(c))) return "Alpha" + std::string(1, c);
    }
    const std::string lower = Lower(name);
    if (auto it = kAliases.find(lower); it != kAliases.end()) return it->second;
    if (lower.size() == 6 && lower.rfind("alpha", 0) == 0 &&
        std::isdigit(static_cast<unsigned char>(lower[5])))
        return "Alpha" + lower.substr(5);
    // An unknown name keeps its original case, so "F1" and "f1" stay two different keys.
    return std::string(name);
}

InputSystem::InputSystem(World& world) : world_(world) {
    // Repeated calls for one axis add alternative key pairs; they don't replace the earlier ones.
    DefineAxis("Horizontal", "D", "A");
    DefineAxis("Horizontal", "RightArrow", "LeftArrow");
    DefineAxis("Vertical", "W", "S");
    DefineAxis("Vertical", "UpArrow", "DownArrow");
    // Once an axis has a source list, ControllerValue no longer falls back to the axis's own name,
    // so that name has to be listed beside the stick.
    MapControllerAxis("Horizontal", "Horizontal");
    MapControllerAxis("Horizontal", "LeftX");
    MapControllerAxis("Vertical", "Vertical");
    MapControllerAxis("Vertical", "LeftY");
}

// The order matters: per-frame values are cleared before Apply adds to them, touches are rebuilt
// from the updated pointers, and axes are eased last so that they see this frame's keys.
void InputSystem::OnInput(World& world) {
    frame_ = world.time().frameCount;
    frameEvents_.clear();
    pointerDelta_ = {};
    scroll_ = 0;
    for (auto& [id, p] : pointers_) p.delta = {};
    auto queued = std::move(queue_);
    // A moved-from vector is valid but its contents are unspecified; clearing it guarantees that
    // no event is applied twice.
    queue_.clear();
    for (const InputEvent& e : queued) Apply(e);
    // Forget lifted touches once their frame is over.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // A touch lifted in this frame survives so RebuildTouches can report it as Ended, and goes
        // in the next. Mouse pointers have negative ids and are kept, which preserves the position
        // their next movement is measured from.
        if (it->first >= 0 && !it->second.down && it->second.upFrame != frame_)
            it = pointers_.erase(it);
        else
            ++it;
    }
    RebuildTouches();

    const float dt = world.time().unscaledDeltaTime;
    // Only axes with positive smoothing carry a value from frame to frame; the others just copy
    // the key value.
    for (auto& [name, axis] : keyAxes_) {
        const float target = RawKeyValue(axis);
        if (axis.smoothing <= 0) {
            axis.smoothed = target;
            continue;
        }
        float v = axis.smoothed;
        // At 3 units a second and a frame of 0.1 s, an axis at 0.6 whose keys now ask for -1 drops
        // to 0 and ends the frame at -0.3 instead of sliding back through 0.3.
        if (target != 0 && v != 0 && (target > 0) != (v > 0)) v = 0;  // snap on reversal
        axis.smoothed = Mathf::MoveTowards(v, target, axis.smoothing * dt);
    }
}

void InputSystem::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::KeyDown: {
            KeyState& k = keys_[e.name];
            // A repeated KeyDown for a held key doesn't renew the stamp, so GetKeyDown fires once
            // per press, yet the repeat still reaches frameEvents. A press and release within one
            // frame sets both stamps: GetKeyDown and GetKeyUp are true while GetKey is false.
            if (!k.down) k.downFrame = frame_;
            k.down = true;
            frameEvents_.push_back(e);
            break;
        }
        case InputEvent::Kind::KeyUp: {
            KeyState& k = keys_[e.name];
            // A release without a preceding press leaves no stamp, so GetKeyUp stays false.
            if (k.down) k.upFrame = frame_;
            k.down = false;
            frameEvents_.push_back(e);
            break;
        }
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp: {
            PointerState& p = pointers_[e.pointerId];
            const Vector2 before = p.position;
            // The first event of a pointer has no earlier position to measure from; without this
            // flag it would count as a jump from the origin.
            const bool known = p.seen;
            p.seen = true;
            if (e.kind == InputEvent::Kind::PointerDown) {
                p.down = true;
                p.downFrame = frame_;
            } else if (e.kind == InputEvent::Kind::PointerUp) {
                p.down = false;
                p.upFrame = frame_;
            }
            // Several moves in one frame add up, so the delta covers the whole path from last
            // frame's position.
            if (known) p.delta = p.delta + (e.position - before);
            p.position = e.position;
            if (e.pointerId <= 0) {  // the mouse or the first touch
                if (known) pointerDelta_ = pointerDelta_ + (e.position - before);
                pointerPosition_ = e.position;
            }
            frameEvents_.push_back(e);
            break;
        }
        case InputEvent::Kind::Axis:
            // Removing the entry at zero lets GetAxis fall through to the keys. Axis events change
            // state only and are not put in frameEvents.
            if (e.value == 0)
                controllerAxes_.erase(e.name);
            else
                controllerAxes_[e.name] = e.value;
            break;
        case InputEvent::Kind::Text:
            frameEvents_.push_back(e);
            break;
        case InputEvent::Kind::Scroll:
            // Summed, as more than one wheel event may arrive in a frame.
            scroll_ += e.value;
            frameEvents_.push_back(e);
            break;
    }
}

void InputSystem::RebuildTouches() {
    touches_.clear();
    for (const auto& [id, p] : pointers_) {
        if (id < 0) continue;
        Touch t;
        t.fingerId = id;
        t.position = p.position;
        t.deltaPosition = p.delta;
        // The order of these tests sets the priority: a touch that starts and moves in one frame
        // is Began, while one that starts and lifts in the same frame is Ended and never shows as
        // Began.
        if (p.downFrame == frame_ && p.down)
            t.phase = TouchPhase::Began;
        else if (!p.down)
            t.phase = TouchPhase::Ended;
        else if (p.delta.sqrMagnitude() > 0)
            t.phase = TouchPhase::Moved;
        else
            t.phase = TouchPhase::Stationary;
        touches_.push_back(t);
    }
}

void InputSystem::InjectKey(std::string_view name, bool down) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    // Stored under the canonical name because the key queries convert their argument the same way
    // before searching.
    e.name = CanonicalKeyName(name);
    Queue(std::move(e));
}

void InputSystem::InjectPointerDown(Vector2 positionRef, int pointerId) {
    Queue({InputEvent::Kind::PointerDown, {}, positionRef, pointerId, 0});
}
void InputSystem::InjectPointerMove(Vector2 positionRef, int pointerId) {
    Queue({InputEvent::Kind::PointerMove, {}, positionRef, pointerId, 0});
}
void InputSystem::InjectPointerUp(Vector2 positionRef, int pointerId) {
    Queue({InputEvent::Kind::PointerUp, {}, positionRef, pointerId, 0});
}
void InputSystem::SetAxis(std::string_view name, float value) {
    // Axis names are kept exactly as given, so they must match the mapped source in case too.
    Queue({InputEvent::Kind::Axis, std::string(name), {}, 0, value});
}
void InputSystem::InjectScroll(float notches) {
    // Carries the pointer position applied so far, not that of moves still waiting in the queue.
    Queue({InputEvent::Kind::Scroll, {}, pointerPosition_, -1, notches});
}

// Leaves value untouched when it returns false, so callers must check the result first.
bool InputSystem::PointerAxis(std::string_view name, float& value) const {
    // As a desktop engine's default input settings: 0.1 per pixel of movement and per wheel notch.
    constexpr float kSensitivity = 0.1f;
    if (name == "Mouse X")
        value = pointerDelta_.x * kSensitivity;
    else if (name == "Mouse Y")
        value = -pointerDelta_.y * kSensitivity;
    else if (name == "Mouse ScrollWheel")
        value = scroll_ * kSensitivity;
    else
        return false;
    return true;
}
void InputSystem::InjectText(std::string_view text) {
    if (!text.empty()) Queue({InputEvent::Kind::Text, std::string(text), {}, 0, 0});
}

bool InputSystem::GetKey(std::string_view name) const {
    auto it = keys_.find(CanonicalKeyName(name));
    return it != keys_.end() && it->second.down;
}
bool InputSystem::GetKeyDown(std::string_view name) const {
    auto it = keys_.find(CanonicalKeyName(name));
    // Compared with the world's frame count, so the answer turns false by itself when the next
    // frame begins. Stamps start at -1, which matches no frame counted from zero.
    return it != keys_.end() && it->second.downFrame == world_.time().frameCount;
}
bool InputSystem::GetKeyUp(std::string_view name) const {
    auto it = keys_.find(CanonicalKeyName(name));
    return it != keys_.end() && it->second.upFrame == world_.time().frameCount;
}
// Touches count as well, since GetMouseButton(0) accepts them.
bool InputSystem::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const auto& k) { return k.second.down; }) ||
           GetMouseButton(0) || GetMouseButton(1) || GetMouseButton(2);
}
bool InputSystem::anyKeyDown() const {
    const int64_t f = world_.time().frameCount;
    return std::any_of(keys_.begin(), keys_.end(), [f](const auto& k) { return k.second.downFrame == f; }) ||
           GetMouseButtonDown(0) || GetMouseButtonDown(1) || GetMouseButtonDown(2);
}

// Each pair yields -1, 0 or 1, and the first nonzero pair wins because the comparison is strict: D
// held with LeftArrow gives 1. Holding D and A cancels that pair to 0, which lets the arrows
// decide.
float InputSystem::RawKeyValue(const KeyAxis& axis) const {
    float best = 0;
    for (const auto& [pos, neg] : axis.pairs) {
        const float v = (GetKey(pos) ? 1.0f : 0.0f) - (GetKey(neg) ? 1.0f : 0.0f);
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

// Picks the source with the greatest deflection, keeping its sign: 0.3 and -0.8 give -0.8. On
// equal magnitude the source mapped first stays.
float InputSystem::ControllerValue(std::string_view axis) const {
    float best = 0;
    auto consider = [&](std::string_view source) {
        auto it = controllerAxes_.find(source);
        if (it != controllerAxes_.end() && std::fabs(it->second) > std::fabs(best)) best = it->second;
    };
    auto sources = controllerSources_.find(axis);
    // An axis without a mapping reads the controller axis of the same name.
    if (sources == controllerSources_.end())
        consider(axis);
    else
        for (const std::string& s : sources->second) consider(s);
    return best;
}

float InputSystem::GetAxis(std::string_view name) const {
    // Presence decides, not the value: a virtual axis set to 0 still hides controller and keys
    // until it is cleared.
    if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) return it->second;
    if (float v = 0; PointerAxis(name, v)) return v;
    if (const float c = ControllerValue(name); c != 0) return c;
    auto it = keyAxes_.find(name);
    if (it == keyAxes_.end()) return 0.0f;
    // The smoothed value moves only in OnInput, so repeated reads within a frame agree.
    return it->second.smoothing > 0 ? it->second.smoothed : RawKeyValue(it->second);
}

// Follows the same precedence as GetAxis and differs only in the last step, where it reads the
// keys even if the axis is smoothed.
float InputSystem::GetAxisRaw(std::string_view name) const {
    if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) return it->second;
    if (float v = 0; PointerAxis(name, v)) return v;
    if (const float c = ControllerValue(name); c != 0) return c;
    auto it = keyAxes_.find(name);
    return it == keyAxes_.end() ? 0.0f : RawKeyValue(it->second);
}

void InputSystem::DefineAxis(std::string_view name, std::string_view positiveKey,
                             std::string_view negativeKey) {
    auto it = keyAxes_.find(name);
    if (it == keyAxes_.end()) it = keyAxes_.emplace(std::string(name), KeyAxis{}).first;
    // Pairs are not checked for duplicates; a repeated pair leaves the result of RawKeyValue
    // unchanged.
    it->second.pairs.emplace_back(CanonicalKeyName(positiveKey), CanonicalKeyName(negativeKey));
}

void InputSystem::SetAxisSmoothing(std::string_view name, float unitsPerSecond) {
    auto it = keyAxes_.find(name);
    // Creates the axis without keys if needed, so the rate may be set before or after DefineAxis.
    if (it == keyAxes_.end()) it = keyAxes_.emplace(std::string(name), KeyAxis{}).first;
    it->second.smoothing = unitsPerSecond;
}

void InputSystem::MapControllerAxis(std::string_view axis, std::string_view controllerAxis) {
    auto it = controllerSources_.find(axis);
    if (it == controllerSources_.end())
        it = controllerSources_.emplace(std::string(axis), std::vector<std::string>{}).first;
    // The first mapping given to an axis ends its same-name fallback; map the axis to itself as
    // well to keep it. A source already listed is skipped.
    if (std::find(it->second.begin(), it->second.end(), controllerAxis) == it->second.end())
        it->second.emplace_back(controllerAxis);
}

// Writes the state directly, and OnInput never resets it, so the value holds across frames until
// changed or cleared.
void InputSystem::SetVirtualAxis(std::string_view name, float value) {
    auto it = virtualAxes_.find(name);
    if (it == virtualAxes_.end())
        virtualAxes_.emplace(std::string(name), value);
    else
        it->second = value;
}

void InputSystem::ClearVirtualAxis(std::string_view name) {
    if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) virtualAxes_.erase(it);
}

// True while at least one matching pointer is down, so lifting one of two fingers leaves button 0
// pressed.
bool InputSystem::GetMouseButton(int button) const {
    for (const auto& [id, p] : pointers_)
        if (p.down && MatchesButton(id, button)) return true;
    return false;
}
bool InputSystem::GetMouseButtonDown(int button) const {
    const int64_t f = world_.time().frameCount;
    for (const auto& [id, p] : pointers_)
        if (p.downFrame == f && MatchesButton(id, button)) return true;
    return false;
}
bool InputSystem::GetMouseButtonUp(int button) const {
    const int64_t f = world_.time().frameCount;
    for (const auto& [id, p] : pointers_)
        if (p.upFrame == f && MatchesButton(id, button)) return true;
    return false;
}

// The index is a place in this frame's list, not a finger id. The list is ordered by finger id, so
// with fingers 1 and 3 down, index 1 is finger 3.
Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<size_t>(index)];
}

// ---- static facade ------------------------------------------------------------------------------

bool Input::GetKey(std::string_view name) {
    auto* in = CurrentInput();
    // The null test comes first, so without a current world the answer is false; the queries below
    // follow the same pattern.
    return in && in->GetKey(name);
}
bool Input::GetKeyDown(std::string_view name) {
    auto* in = CurrentInput();
    return in && in->GetKeyDown(name);
}
bool Input::GetKeyUp(std::string_view name) {
    auto* in = CurrentInput();
    return in && in->GetKeyUp(name);
}
bool Input::anyKey() {
    auto* in = CurrentInput();
    return in && in->anyKey();
}
bool Input::anyKeyDown() {
    auto* in = CurrentInput();
    return in && in->anyKeyDown();
}
float Input::GetAxis(std::string_view name) {
    auto* in = CurrentInput();
    return in ? in->GetAxis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    auto* in = CurrentInput();
    return in ? in->GetAxisRaw(name) : 0.0f;
}
void Input::DefineAxis(std::string_view name, std::string_view positiveKey, std::string_view negativeKey) {
    // Without a current world the call is dropped, not kept for a later one, and the same goes for
    // the setters and inject functions below.
    if (auto* in = CurrentInput()) in->DefineAxis(name, positiveKey, negativeKey);
}
void Input::SetAxisSmoothing(std::string_view name, float unitsPerSecond) {
    if (auto* in = CurrentInput()) in->SetAxisSmoothing(name, unitsPerSecond);
}
void Input::SetVirtualAxis(std::string_view name, float value) {
    if (auto* in = CurrentInput()) in->SetVirtualAxis(name, value);
}
void Input::ClearVirtualAxis(std::string_view name) {
    if (auto* in = CurrentInput()) in->ClearVirtualAxis(name);
}
bool Input::GetMouseButton(int button) {
    auto* in = CurrentInput();
    return in && in->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    auto* in = CurrentInput();
    return in && in->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* in = CurrentInput();
    return in && in->GetMouseButtonUp(button);
}
Vector3 Input::mousePosition() {
    auto* in = CurrentInput();
    if (!in) return {};
    const Vector2 p = in->pointerPosition();
    return {p.x, p.y, 0};
}
Vector2 Input::mouseScrollDelta() {
    auto* in = CurrentInput();
    return in ? in->mouseScrollDelta() : Vector2{};
}
int Input::touchCount() {
    auto* in = CurrentInput();
    return in ? in->touchCount() : 0;
}
Touch Input::GetTouch(int index) {
    auto* in = CurrentInput();
    return in ? in->GetTouch(index) : Touch{};
}
void Input::InjectKey(std::string_view name, bool down) {
    if (auto* in = CurrentInput()) in->InjectKey(name, down);
}
void Input::InjectPointerDown(Vector2 positionRef, int pointerId) {
    if (auto* in = CurrentInput()) in->InjectPointerDown(positionRef, pointerId);
}
void Input::InjectPointerMove(Vector2 positionRef, int pointerId) {
    if (auto* in = CurrentInput()) in->InjectPointerMove(positionRef, pointerId);
}
void Input::InjectPointerUp(Vector2 positionRef, int pointerId) {
    if (auto* in = CurrentInput()) in->InjectPointerUp(positionRef, pointerId);
}
void Input::SetAxis(std::string_view name, float value) {
    if (auto* in = CurrentInput()) in->SetAxis(name, value);
}
void Input::InjectText(std::string_view text) {
    if (auto* in = CurrentInput()) in->InjectText(text);
}
void Input::InjectScroll(float notches) {
    if (auto* in = CurrentInput()) in->InjectScroll(notches);
}

}  // namespace engine
