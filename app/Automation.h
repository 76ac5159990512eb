#pragma once
// The automation driver: plays a script of tester actions and checks against a running world.
// Each verb is also a C++ call for end-to-end tests; every call returns what happened.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

struct StepResult {
    bool ok = true;
    std::string message;  ///< what was expected and what was found, when not ok; output of dumps
    static StepResult Pass(std::string msg = {}) { return {true, std::move(msg)}; }
    static StepResult Fail(std::string msg) { return {false, std::move(msg)}; }
};

class Automation {
public:
    /// `stepFrame` advances one frame (and draws it in a window); by default it steps the world.
    explicit Automation(engine::World& world, std::function<void()> stepFrame = {});

    StepResult Wait(float seconds);
    StepResult Frames(int n);
    /// A target starting with '/' is an object path; anything else is a button label.
    StepResult Click(std::string_view pathOrLabel, bool isLabel);
    StepResult Press(std::string_view path);
    StepResult Release(std::string_view path);
    StepResult Slide(std::string_view path, float value);
    StepResult Key(std::string_view name, bool down);
    StepResult Axis(std::string_view name, float value);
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
    StepResult SetPrefInt(std::string_view key, int value);
    StepResult SetPrefString(std::string_view key, std::string_view value);
    StepResult DumpPrefs();
    StepResult DumpTree(std::string_view path);
    StepResult DumpScene();
    /// World position, rotation, flags and components of one object.
    StepResult DumpObject(std::string_view path);

    /// Runs one script line (comments and blank lines pass).
    StepResult RunLine(std::string_view line);
    /// Runs a whole script, printing failures as "FILE:LINE: line\n  reason" to `out`;
    /// stops at the first failure. Returns the process exit status (0 passed, 1 failed).
    int RunScript(const std::filesystem::path& file, std::ostream& out);
    int RunScriptText(std::string_view text, std::string_view fileName, std::ostream& out);

private:
    engine::GameObject* Resolve(std::string_view path) const;

    engine::World& world_;
    std::function<void()> stepFrame_;
};

/// Splits a script line into words; "quoted text" is one word (\" and \\ escape).
std::vector<std::string> TokenizeLine(std::string_view line, std::string* error = nullptr);

}  // namespace app
