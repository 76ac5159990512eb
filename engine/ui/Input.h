#pragma once
// Keyboard, pointer, controller and virtual-axis state of one world. Platform events (from the
// window, the automation driver or a test) are queued and take effect in phase 2 of the next frame,
// so a headless run sees exactly what a windowed run would.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace engine {

/// One queued platform event. Pointer ids: the mouse is -1 (left), -2 (right), -3 (middle);
/// touches are 0, 1, 2...
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Axis, Text, Scroll };
    Kind kind = Kind::KeyDown;
    std::string name;  ///< key or axis name; typed text for Text
    // Scroll: wheel notches in `value`, positive away from the player.
    Vector2 position;  ///< reference pixels, top-left origin, y down
    int pointerId = -1;
    float value = 0;
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position;       ///< reference pixels, top-left origin, y down
    Vector2 deltaPosition;  ///< movement during this frame
    TouchPhase phase = TouchPhase::Stationary;
};

class InputSystem : public WorldSystem {
public:
    FramePhase framePhase() const override { return FramePhase::Input; }
    static constexpr int kPriority = -200;

    explicit InputSystem(World& world);
    int priority() const override { return kPriority; }
    void OnInput(World& world) override;

    // Injection: queued until phase 2 of the next frame.
    void InjectKey(std::string_view name, bool down);
    void InjectPointerDown(Vector2 positionRef, int pointerId = -1);
    void InjectPointerMove(Vector2 positionRef, int pointerId = -1);
    void InjectPointerUp(Vector2 positionRef, int pointerId = -1);
    /// A controller stick or trigger, -1..1 (triggers 0..1); 0 gives the axis back to the keys.
    void SetAxis(std::string_view name, float value);
    /// Typed characters, delivered to the focused input field.
    void InjectText(std::string_view text);
    /// Mouse wheel notches, positive away from the player.
    void InjectScroll(float notches);

    // Keys. Names as the window reports them ("Space", "A", "Alpha1", "LeftArrow"); the engine's lower
    // case spellings ("space", "a", "1", "left") are accepted too.
    bool GetKey(std::string_view name) const;
    /// True only during the frame in which the key went down.
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    // Axes.
    /// Virtual axis if set, else a deflected controller axis, else the keys: -1, 0 or 1 at once, or
    /// eased towards that at the rate given by SetAxisSmoothing. "Mouse X" and "Mouse Y" are the
    /// pointer's movement this frame (0.1 a reference pixel, y up), "Mouse ScrollWheel" the wheel's
    /// (0.1 a notch).
    float GetAxis(std::string_view name) const;
    /// As GetAxis without smoothing.
    float GetAxisRaw(std::string_view name) const;
    /// Makes an axis ease towards its keys' value at `unitsPerSecond` (snapping to 0 on reversal), as
    /// a keyboard axis with gravity and sensitivity does; 0 (the default) follows the keys at once.
    void SetAxisSmoothing(std::string_view name, float unitsPerSecond);
    /// Adds a key pair to an axis ("Horizontal" and "Vertical" come with WASD and the arrows).
    void DefineAxis(std::string_view name, std::string_view positiveKey, std::string_view negativeKey);
    /// Lets a controller axis ("LeftX") feed a named axis; "Horizontal"/"Vertical" read LeftX/LeftY.
    void MapControllerAxis(std::string_view axis, std::string_view controllerAxis);
    /// Set by on-screen joysticks; wins over controller and keys until cleared. Takes effect at once.
    void SetVirtualAxis(std::string_view name, float value);
    void ClearVirtualAxis(std::string_view name);

    // Pointer.
    /// Button 0 is the left mouse button or any touch, 1 right, 2 middle.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    /// Last position of the mouse or of the first touch, reference pixels, top-left origin.
    Vector2 pointerPosition() const { return pointerPosition_; }
    /// Movement of that pointer during this frame.
    Vector2 pointerDelta() const { return pointerDelta_; }
    /// Wheel notches this frame, in y.
    Vector2 mouseScrollDelta() const { return {0, scroll_}; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Null-safe: an out-of-range index gives a default touch.
    Touch GetTouch(int index) const;

    /// Pointer and text events applied this frame, in order (the event system dispatches them).
    const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }
    int64_t frame() const { return frame_; }

private:
    struct KeyState {
        bool down = false;
        int64_t downFrame = -1, upFrame = -1;
    };
    struct PointerState {
        bool down = false;
        bool seen = false;
        Vector2 position, delta;
        int64_t downFrame = -1, upFrame = -1;
    };
    struct KeyAxis {
        std::vector<std::pair<std::string, std::string>> pairs;
        float smoothing = 0;  ///< units per second; 0 follows the keys at once
        float smoothed = 0;
    };

    void Queue(InputEvent e) { queue_.push_back(std::move(e)); }
    void Apply(const InputEvent& e);
    float RawKeyValue(const KeyAxis& axis) const;
    float ControllerValue(std::string_view axis) const;
    /// The built-in pointer axes; false for other names.
    bool PointerAxis(std::string_view name, float& value) const;
    void RebuildTouches();

    World& world_;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> frameEvents_;
    int64_t frame_ = 0;
    std::map<std::string, KeyState, std::less<>> keys_;
    std::map<std::string, KeyAxis, std::less<>> keyAxes_;
    std::map<std::string, std::vector<std::string>, std::less<>> controllerSources_;
    std::map<std::string, float, std::less<>> controllerAxes_;
    std::map<std::string, float, std::less<>> virtualAxes_;
    std::map<int, PointerState> pointers_;
    Vector2 pointerPosition_, pointerDelta_;
    float scroll_ = 0;
    std::vector<Touch> touches_;
};

/// Static input of the current world. Without a current world every query reads as
/// "nothing pressed".
struct Input {
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static void DefineAxis(std::string_view name, std::string_view positiveKey, std::string_view negativeKey);
    static void SetAxisSmoothing(std::string_view name, float unitsPerSecond);
    static void SetVirtualAxis(std::string_view name, float value);
    static void ClearVirtualAxis(std::string_view name);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Reference pixels, top-left origin, y down; z is 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int index);

    static void InjectKey(std::string_view name, bool down);
    static void InjectPointerDown(Vector2 positionRef, int pointerId = -1);
    static void InjectPointerMove(Vector2 positionRef, int pointerId = -1);
    static void InjectPointerUp(Vector2 positionRef, int pointerId = -1);
    static void SetAxis(std::string_view name, float value);
    static void InjectText(std::string_view text);
    static void InjectScroll(float notches);
};

/// Canonical key name: "space" -> "Space", "a" -> "A", "1" -> "Alpha1", "left" -> "LeftArrow",
/// "enter" -> "Return"; other names are returned unchanged.
std::string CanonicalKeyName(std::string_view name);

}  // namespace engine
