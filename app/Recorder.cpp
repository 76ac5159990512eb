/*
 * Turns window input into script lines, holding back one frame's worth at a time so that repeated
 * moves can be merged before they are written. Record and the event methods fill frame_, EndFrame
 * writes it out after the frame's step, and frames without input are only counted until the next
 * line needs them. The constructor writes the starting settings and Finish the expected end state,
 * so Finish has to be called explicitly: nothing writes those checks on destruction.
 */
#include "app/Recorder.h"

#include <algorithm>
#include <charconv>
#include <variant>

#include "app/CommandLine.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"

namespace app {

// to_chars ignores the locale, so the decimal separator is always a point. The shortest form of a
// float fits well within 32 bytes, which is why the result's error code is not looked at.
std::string FloatText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Newlines and tabs become two-character escapes so that they do not break up the script line;
// bytes without an escape, UTF-8 included, are copied as they are. For example, a"b becomes
// "a\"b".
std::string ScriptQuote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

namespace {
// The mouse's id, -1, is left off: a press at (640, 360) gives "pointer down 640 360", and the
// same press by touch 0 gives "pointer down 640 360 0".
std::string PointerWords(std::string_view what, engine::Vector2 p, int pointerId) {
    std::string line = "pointer " + std::string(what) + " " + FloatText(p.x) + " " + FloatText(p.y);
    if (pointerId != -1) line += " " + std::to_string(pointerId);
    return line;
}
}  // namespace

// Both the stream and the world are kept by reference and used until Finish, so they must outlive
// the recorder's use.
Recorder::Recorder(std::ostream& out, engine::World& world, const CommandLine& cl)
    : out_(out), world_(world) {
    out_ << "# Recorded play. Replay: construction-sim --headless --prefs NEW_FILE --script THIS_FILE";
    if (cl.contentRoot) out_ << " --content " << cl.contentRoot->string();
    if (cl.startScene) out_ << " --scene " << *cl.startScene;
    if (cl.deviceMemoryMB) out_ << " --device-memory " << *cl.deviceMemoryMB;
    if (cl.offline) out_ << " --offline";
    if (cl.fps) out_ << " --fps " << *cl.fps;
    out_ << "\n# Frames of " << FloatText(world.frameTime())
         << " s; pointer positions in 1280x720 UI pixels from the top left.\n";
    // The replay starts from the settings this session started from.
    for (auto& [key, value] : world.prefs().all()) {
        // A setting that is not an int32_t is read as a string; std::get would throw on any other
        // type.
        if (auto* i = std::get_if<int32_t>(&value.value))
            Line("set pref int " + ScriptQuote(key) + " " + std::to_string(*i));
        else
            Line("set pref string " + ScriptQuote(key) + " " +
                 ScriptQuote(std::get<std::string>(value.value)));
    }
    out_.flush();
}

std::unique_ptr<Recorder> Recorder::Open(const std::filesystem::path& file, engine::World& world,
                                         const CommandLine& cl, std::ostream& err) {
    auto stream = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    if (!*stream) {
        err << "construction-sim: cannot write the recording " << file.string() << "\n";
        return nullptr;
    }
    auto r = std::make_unique<Recorder>(*stream, world, cl);
    // Only the pointer moves, not the stream it owns, so the reference taken by the constructor
    // stays valid.
    r->file_ = std::move(stream);
    return r;
}

void Recorder::Line(const std::string& line) {
    out_ << line << "\n";
}

// Searches from the newest entry back to the latest one with the same key, and that one decides.
// Down, move A, move B keeps down and move B; move A, up, down, move B keeps all four. The
// replacement goes to the end of the frame, not into the old slot, so it follows other input that
// arrived in between.
void Recorder::Add(Entry::Kind kind, std::string key, std::string line) {
    if (kind != Entry::Other)
        for (auto it = frame_.rbegin(); it != frame_.rend(); ++it) {
            if (it->key != key) continue;
            if (it->kind == kind) {
                // A reverse iterator's base() is one past its element, so the step with std::next
                // yields the forward iterator to the element itself. The erase invalidates the
                // loop's iterators, so the loop must end here.
                frame_.erase(std::next(it).base());
                break;
            }
            break;  // a press or release of that pointer in between: both moves count
        }
    frame_.push_back({kind, std::move(key), std::move(line)});
}

void Recorder::PointerDown(engine::Vector2 p, int pointerId) {
    // The id is listed once even if a second press arrives without a release, though both presses
    // are written.
    if (std::find(pointersDown_.begin(), pointersDown_.end(), pointerId) == pointersDown_.end())
        pointersDown_.push_back(pointerId);
    Add(Entry::Other, std::to_string(pointerId), PointerWords("down", p, pointerId));
}

void Recorder::PointerMove(engine::Vector2 p, int pointerId) {
    // Hovering moves are left out: only where a pressed pointer goes changes the game.
    if (std::find(pointersDown_.begin(), pointersDown_.end(), pointerId) == pointersDown_.end()) return;
    Add(Entry::Move, std::to_string(pointerId), PointerWords("move", p, pointerId));
}

void Recorder::PointerUp(engine::Vector2 p, int pointerId) {
    pointersDown_.erase(std::remove(pointersDown_.begin(), pointersDown_.end(), pointerId),
                        pointersDown_.end());
    Add(Entry::Other, std::to_string(pointerId), PointerWords("up", p, pointerId));
}

void Recorder::Key(std::string_view name, bool down) {
    if (name.empty()) return;  // a key the game has no name for
    Add(Entry::Other, {}, "key " + std::string(name) + (down ? " down" : " up"));
}

void Recorder::Axis(std::string_view name, float value) {
    // The "axis " prefix keeps an axis named "0" from sharing a key with pointer 0.
    Add(Entry::Axis, "axis " + std::string(name), "axis " + std::string(name) + " " + FloatText(value));
}

void Recorder::Text(std::string_view text) {
    if (!text.empty()) Add(Entry::Other, {}, "type " + ScriptQuote(text));
}

void Recorder::Record(const PlatformEvent& e) {
    switch (e.kind) {
        case PlatformEvent::PointerDown:
            PointerDown(e.positionRef, e.pointerId);
            break;
        case PlatformEvent::PointerMove:
            PointerMove(e.positionRef, e.pointerId);
            break;
        case PlatformEvent::PointerUp:
            PointerUp(e.positionRef, e.pointerId);
            break;
        case PlatformEvent::KeyDown:
        case PlatformEvent::KeyUp:
            Key(e.key, e.kind == PlatformEvent::KeyDown);
            break;
        case PlatformEvent::Text:
            Text(e.text);
            break;
        case PlatformEvent::ControllerAxis:
            Axis(e.key, e.value);
            break;
        case PlatformEvent::ControllerButton:
            // A button is replayed as a key whose name is "Joystick" followed by the event's key;
            // a value above 0 means pressed.
            Key("Joystick" + e.key, e.value > 0);
            break;
        case PlatformEvent::Quit:
            WindowClosed();
            break;
        case PlatformEvent::AppPause:
            Add(Entry::Other, {}, e.value > 0 ? "app pause" : "app resume");
            break;
        case PlatformEvent::Scroll:    // no scroll verb yet: the replay would not reach the same view
        case PlatformEvent::AppFocus:  // "app pause" already sends the focus change
        case PlatformEvent::Resize:
            break;
    }
}

// Must run before any line that depends on timing, since the script would otherwise apply it too
// many frames early.
void Recorder::FlushFrames() {
    if (idleFrames_ > 0) Line("frames " + std::to_string(idleFrames_));
    idleFrames_ = 0;
}

// The frame's input is written ahead of the frame itself, which then joins the next count. Three
// quiet frames, one with a press and two more quiet ones give "frames 3", the press, then "frames
// 3".
void Recorder::EndFrame() {
    if (!frame_.empty()) {
        FlushFrames();
        for (const Entry& e : frame_) Line(e.line);
        frame_.clear();
        // Input reaches the file as it happens, so a session that dies early loses only the frame
        // count still pending and the final checks.
        out_.flush();
    }
    ++idleFrames_;
    ++frames_;
}

// Later calls do nothing, so the end state is written once.
void Recorder::Finish() {
    if (finished_) return;
    finished_ = true;
    FlushFrames();
    // Events after the last frame never reached the game.
    frame_.clear();
    out_ << "# The session ended here after " << frames_ << " frames; the replay has to end the same way.\n";
    // A quit that follows closing the window is not expected, because the close itself is not in
    // the script.
    if (world_.quitRequested() && !windowClosed_) Line("expect quit");
    Line("expect scene " + ScriptQuote(world_.GetSystem<engine::SceneSystem>().activeScene().name));
    for (auto& [key, value] : world_.prefs().all()) {
        if (auto* i = std::get_if<int32_t>(&value.value))
            Line("expect pref int " + ScriptQuote(key) + " " + std::to_string(*i));
        else
            Line("expect pref string " + ScriptQuote(key) + " " +
                 ScriptQuote(std::get<std::string>(value.value)));
    }
    out_.flush();
}

}  // namespace app
