#pragma once
// The automation driver: plays a script of tester actions and checks against a running world.
// Each verb is also a C++ call for end-to-end tests; every call returns what happened.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class World;
class GameObject;
class Selectable;
}  // namespace engine

namespace app {

struct StepResult {
    bool ok = true;
    std::string message;  ///< what was expected and what was found, when not ok; output of dumps
    static StepResult Pass(std::string msg = {}) { return {true, std::move(msg)}; }
    static StepResult Fail(std::string msg) { return {false, std::move(msg)}; }
};

/// The words of a script line after its verb; quoted text is one word with its escapes resolved.
struct VerbArgs {
    std::vector<std::string> words;
    std::vector<bool> quoted;
    size_t size() const { return words.size(); }
    const std::string& operator[](size_t i) const { return words[i]; }
};

class Automation {
public:
    /// Longest `wait` and `frames` a script may ask for: an hour of game time at 60 frames a second.
    static constexpr double kMaxWaitSeconds = 3600;
    static constexpr int kMaxFrames = 216000;
    /// Largest script file and longest line a script may have.
    static constexpr size_t kMaxScriptBytes = size_t{16} << 20;
    static constexpr size_t kMaxLineBytes = size_t{64} << 10;

    /// `stepFrame` advances one frame (and draws it in a window); by default it steps the world.
    explicit Automation(engine::World& world, std::function<void()> stepFrame = {});

    engine::World& world() { return world_; }
    /// Asked between frames; once it answers true, waits end, no further line runs and RunScript
    /// reports where the script was stopped (status 0: the user asked for the stop).
    void SetStopCheck(std::function<bool()> stop) { stopCheck_ = std::move(stop); }

    StepResult Wait(float seconds);
    StepResult Frames(int n);
    /// A target starting with '/' is an object path; anything else is a button label. The click
    /// lands where a pointer would: at the visible centre, on whatever is on top there.
    StepResult Click(std::string_view pathOrLabel, bool isLabel);
    StepResult Press(std::string_view path);
    StepResult Release(std::string_view path);
    StepResult Slide(std::string_view path, float value);
    /// Passes when `press` (or, for a slider, `slide`) on PATH would reach the control now: shown,
    /// interactable and on top where a finger would touch it. Nothing is pressed.
    StepResult Reachable(std::string_view path);
    /// Fails on a key name the keyboard, the window or a controller does not have.
    StepResult Key(std::string_view name, bool down);
    /// A controller axis (LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight); fails on any
    /// other name, as no device produces it.
    StepResult Axis(std::string_view name, float value);
    /// Raw pointer events at reference (1280x720) coordinates, queued for the next frame as the window
    /// queues them. Pointer -1 is the mouse's left button; 0, 1... are touches.
    StepResult PointerDown(engine::Vector2 positionRef, int pointerId = -1);
    StepResult PointerMove(engine::Vector2 positionRef, int pointerId = -1);
    StepResult PointerUp(engine::Vector2 positionRef, int pointerId = -1);
    /// Typed text for the focused input field, queued for the next frame.
    StepResult Type(std::string_view text);
    StepResult ExpectScene(std::string_view nameOrIndex);
    StepResult ExpectActive(std::string_view path, bool active);
    StepResult ExpectInteractable(std::string_view path, bool interactable);
    StepResult ExpectText(std::string_view path, std::string_view text);
    StepResult ExpectShown(std::string_view text);
    /// The value of the slider or scrollbar on PATH, or the fill amount of its image (within 0.001).
    StepResult ExpectValue(std::string_view path, float value);
    /// The object's world position is within `tolerance` metres of (x, y, z).
    StepResult ExpectPosition(std::string_view path, float x, float y, float z, float tolerance);
    StepResult ExpectPrefInt(std::string_view key, int value);
    StepResult ExpectPrefString(std::string_view key, std::string_view value);
    StepResult ExpectPrefAbsent(std::string_view key);
    /// Time.timeScale within 0.001.
    StepResult ExpectTimeScale(float value);
    /// The game has asked to quit.
    StepResult ExpectQuit();
    StepResult SetPrefInt(std::string_view key, int value);
    StepResult SetPrefString(std::string_view key, std::string_view value);
    StepResult DumpPrefs();
    StepResult DumpTree(std::string_view path);
    StepResult DumpScene();
    /// World position, rotation, flags and components of one object.
    StepResult DumpObject(std::string_view path);
    /// Colliders and triggers (3D and 2D) in the loaded scenes, or on PATH and below: tag, layer,
    /// size and world pose of each.
    StepResult DumpColliders(std::string_view path);

    /// Calls a reflected method as a UI event binding would: on the one instance of `type` in the loaded
    /// scenes (inactive objects included), or on the one on `path` when it is not empty. `arg` is the
    /// argument's script text (empty for none).
    StepResult Call(std::string_view path, std::string_view type, std::string_view method,
                    std::optional<std::string> arg);
    /// Reads or writes a reflected int, float, bool or text field; `value` is its script text.
    StepResult ExpectField(std::string_view path, std::string_view type, std::string_view field,
                           std::string_view value);
    StepResult SetField(std::string_view path, std::string_view type, std::string_view field,
                        std::string_view value);

    /// Runs one script line (comments and blank lines pass). After the game has quit, lines that act
    /// on it fail; expect and dump lines still run.
    StepResult RunLine(std::string_view line);
    /// Runs a whole script, printing failures as "FILE:LINE: line\n  reason" to `out`;
    /// stops at the first failure. Returns the process exit status (0 passed, 1 failed).
    int RunScript(const std::filesystem::path& file, std::ostream& out);
    int RunScriptText(std::string_view text, std::string_view fileName, std::ostream& out);

    /// A verb another file adds (clock, adverts, app pause). `usage` is shown when the verb is
    /// misused and in the list of known commands. Returns true so it can initialise a static.
    using VerbHandler = std::function<StepResult(Automation& driver, const VerbArgs& args)>;
    static bool RegisterVerb(std::string name, std::string usage, VerbHandler handler);

private:
    engine::GameObject* Resolve(std::string_view path) const;
    StepResult RunWords(const std::vector<std::string>& w);
    StepResult ExtraVerb(const std::string& verb, const std::vector<std::string>& w);
    /// The point a player would touch on the control (the centre of its visible part, or `wanted`
    /// inside it) and the object on top there; fails naming what covers it or where it is cut away.
    StepResult Aim(const engine::Selectable* control, engine::Vector2 wanted, engine::Vector2& point,
                   engine::GameObject*& hit, bool atCentre);
    StepResult PressAt(engine::Selectable* control, int pointerId);

    engine::World& world_;
    std::function<void()> stepFrame_;
    std::string quitAfter_;  ///< the line after which the game quit; empty while it runs
    std::function<bool()> stopCheck_;
    bool Stopped() const { return stopCheck_ && stopCheck_(); }
};

/// Splits a script line into words; "quoted text" is one word (\" \\ \n \t escape). Quoted words
/// start with '\x01' so a label can be told from a path. An unknown escape or an unterminated
/// quote sets `error`.
std::vector<std::string> TokenizeLine(std::string_view line, std::string* error = nullptr);

/// The text with control characters and bytes outside printable UTF-8 written as \xNN, for echoing a
/// line a tester has to read.
std::string Printable(std::string_view text);

}  // namespace app
