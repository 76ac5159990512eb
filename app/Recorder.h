#pragma once
// Recording play (--record FILE): what the player does in the window, written as a driver script that
// replays it headless, frame for frame, and checks that it ends the same way. A tester attaches the
// file to a bug report.
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/PlatformEvent.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace app {

struct CommandLine;

class Recorder {
public:
    /// Writes to `out`; starts with the settings the world holds now, so the replay starts from them.
    Recorder(std::ostream& out, engine::World& world, const CommandLine& cl);
    /// Opens FILE for writing; null with the reason on `err` when it cannot.
    static std::unique_ptr<Recorder> Open(const std::filesystem::path& file, engine::World& world,
                                          const CommandLine& cl, std::ostream& err);

    // What the window delivered during the frame being prepared (before its step). Positions are
    // reference (1280x720) UI coordinates; pointer -1 is the mouse, 0 and up touches.
    void PointerDown(engine::Vector2 positionRef, int pointerId);
    void PointerMove(engine::Vector2 positionRef, int pointerId);
    void PointerUp(engine::Vector2 positionRef, int pointerId);
    void Key(std::string_view name, bool down);
    void Axis(std::string_view name, float value);
    void Text(std::string_view text);
    /// The window was closed; the replay does not close anything.
    void WindowClosed() { windowClosed_ = true; }
    /// One window event, translated as WindowGame hands it to the game.
    void Record(const PlatformEvent& e);

    /// One frame was stepped with the events recorded since the last one.
    void EndFrame();
    /// Writes the remaining frames and the end state (scene, settings) as checks.
    void Finish();

private:
    // One line of the frame being prepared. A drag or an axis replaces its own earlier line of the
    // frame (nothing else of that pointer in between): only where it ended takes effect.
    struct Entry {
        enum Kind { Move, Axis, Other } kind = Other;
        std::string key;  ///< pointer id or axis name
        std::string line;
    };
    void Add(Entry::Kind kind, std::string key, std::string line);
    void Line(const std::string& line);
    void FlushFrames();

    std::unique_ptr<std::ofstream> file_;
    std::ostream& out_;
    engine::World& world_;
    long idleFrames_ = 0;
    long frames_ = 0;
    std::vector<int> pointersDown_;
    std::vector<Entry> frame_;
    bool windowClosed_ = false;
    bool finished_ = false;
};

/// Shortest text that reads back as the same float.
std::string FloatText(float v);
/// Quoted script text that the driver reads back as `text`.
std::string ScriptQuote(std::string_view text);

}  // namespace app
