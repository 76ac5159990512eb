/*
 * Runs line-based text scripts that drive a World and check its state. RunScript loads a file,
 * RunScriptText cuts it into lines, and RunLine turns a line into words for RunWords, which tries
 * the built-in verbs, then registered ones, then service verbs. Verb functions check the words and
 * call Automation methods, whose StepResult carries either a failure text or dump output. Quoted
 * words travel from TokenizeLine to the verbs with a leading \x01 byte, so code reading raw words
 * has to allow for it. Once the game has quit, quitAfter_ limits later lines to expect and dump.
 */
#include "app/Automation.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

#include "app/AutomationServiceVerbs.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Input.h"

namespace app {

using engine::GameObject;
using engine::World;

namespace {
// The escapes written here are among those TokenizeLine understands, so a value shown in a failure
// reads the way a script would write it: a"b comes out as "a\"b".
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // The backslash needs escaping as much as the quote does; a text ending in a backslash
        // would otherwise seem to escape the closing quote.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The number has to use up the whole word: "1.5" passes, while "1.5x" leaves the x for peek to
// find and fails. An empty word fails at the extraction.
bool ParseFloat(const std::string& s, float& out) {
    std::istringstream in(s);
    // The classic locale fixes the decimal separator as a point, so a script reads the same
    // whatever global locale the process has set.
    in.imbue(std::locale::classic());
    in >> out;
    return in && in.peek() == EOF;
}

// Check the result before using out, because out can be written on failure too: for "12x" stol
// stops at the x, 12 is stored, and the length test then returns false.
bool ParseInt(const std::string& s, int& out) {
    size_t used = 0;
    try {
        long v = std::stol(s, &used);
        // Where long has 64 bits, stol accepts 3000000000 and the cast would change its value, so
        // it is refused here. Where long has 32 bits, stol throws instead and the catch gives the
        // same answer.
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
    } catch (const std::exception&) {
        return false;
    }
    return used == s.size();
}

// Matches the two lower-case words exactly; True or 1 return false and leave out untouched.
bool ParseBool(const std::string& s, bool& out) {
    if (s == "true")
        out = true;
    else if (s == "false")
        out = false;
    else
        return false;
    return true;
}

// Writes one line for the object, then its children one level deeper, two spaces per level. The
// inactive mark follows the object's own flag, so a child that is off merely because of its parent
// carries no mark.
void DumpSubtree(const GameObject* go, int depth, std::ostream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << go->name();
    if (!go->activeSelf()) out << " (inactive)";
    if (go->tag() != "Untagged") out << " [tag " << go->tag() << "]";
    bool first = true;
    for (auto& c : go->components()) {
        // The transform is left out because this function relies on every object having one.
        // Skipping it before first is cleared means an object with nothing else gets no colon.
        if (c.get() == go->transform()) continue;
        out << (first ? " : " : ", ") << c->typeInfo().name << (c->enabled() ? "" : " (disabled)");
        first = false;
    }
    out << "\n";
    for (auto* t : go->transform()->children()) DumpSubtree(t->gameObject(), depth + 1, out);
}
}  // namespace

// Words are returned even after an error, so a caller has to look at error and not at the result.
// The line type "a b" # note gives two words, type and \x01a b.
std::vector<std::string> TokenizeLine(std::string_view line, std::string* error) {
    std::vector<std::string> words;
    auto fail = [&](std::string why) {
        // Keeps the first error, since later ones often follow from it. The caller's string must
        // start out empty, or a new error would not be stored.
        if (error && error->empty()) *error = std::move(why);
    };
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A # starts a comment only where a word could start; in a#b, or inside quotes, it is an
        // ordinary character.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\') {
                    // A backslash as the very last character has nothing to escape; leaving the
                    // loop with closed still false reports it as unterminated text.
                    if (i >= line.size()) break;
                    char e = line[i++];
                    if (e == 'n')
                        word += '\n';
                    else if (e == 't')
                        word += '\t';
                    else if (e == '"' || e == '\\')
                        word += e;
                    else
                        // A dropped backslash would compare against a text nobody wrote.
                        fail("unknown escape \\" + Printable(std::string_view(&e, 1)) +
                             " in quoted text (known: \\\" \\\\ \\n \\t)");
                } else if (c == '"') {
                    // The word ends at this quote even if no space follows, so "a"b becomes a
                    // quoted word and a bare word b.
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) fail("unterminated quoted text (a closing \" is missing)");
            // The marker keeps an empty quoted text as a word of its own and lets verbs tell a
            // quoted label from a bare path.
            words.push_back("\x01" + word);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
            // Quotes and backslashes inside a bare word are taken literally, because quoting is
            // recognised only at the start of a word.
            words.push_back(word);
        }
    }
    return words;
}

// Gives a one-line form of any bytes for messages, so script or game text cannot break the layout
// or send control codes to a terminal: byte 0x1b becomes \x1b. Plain backslashes are not doubled,
// so the result is for reading and cannot be turned back reliably.
std::string Printable(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    auto escape = [&](unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < text.size();) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // land in the control character branch below.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
            ++i;
            continue;
        }
        if (c == '\t') {
            out += "\\t";
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7f) {
            escape(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Well-formed UTF-8 (labels in other languages) stays as it is; stray bytes are escaped.
        size_t len = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        // The length test comes before the loop so that text[i + k] stays inside the text. The
        // bytes c3 a9 have length 2 and are kept together; a lone c3 at the end fails here and is
        // shown as \xc3.
        bool ok = len > 0 && i + len <= text.size();
        for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        if (ok) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            // Only one byte is consumed, so scanning resumes at the very next byte and a good
            // character right behind a stray one is still kept.
            escape(c);
            ++i;
        }
    }
    return out;
}

namespace {
// Printable, keeping the line breaks of multi-line messages.
std::string PrintableLines(std::string_view text) {
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        out += Printable(text.substr(start, end - start));
        // A break is written only between pieces: "a\nb" gives two pieces and one break. The last
        // piece has end at text.size(), which moves start past the size and ends the loop.
        if (end < text.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

// Key names as the window and controllers report them (see app/window/Window.cpp).
const std::set<std::string>& KnownKeys() {
    // Built once, on the first call. Automation::Key rejects any name not in this set, so a key
    // that scripts should be able to send has to be added here.
    static const std::set<std::string> keys = [] {
        std::set<std::string> k;
        for (char c = 'A'; c <= 'Z'; ++c) k.insert(std::string(1, c));
        for (int i = 0; i <= 9; ++i) {
            k.insert("Alpha" + std::to_string(i));
            k.insert("Keypad" + std::to_string(i));
        }
        for (int i = 1; i <= 12; ++i) k.insert("F" + std::to_string(i));
        for (const char* n : {"LeftArrow",   "RightArrow",     "UpArrow",      "DownArrow",    "Space",
                              "Return",      "Escape",         "Backspace",    "Tab",          "Delete",
                              "Insert",      "Home",           "End",          "PageUp",       "PageDown",
                              "LeftShift",   "RightShift",     "LeftControl",  "RightControl", "LeftAlt",
                              "RightAlt",    "CapsLock",       "Minus",        "Equals",       "Comma",
                              "Period",      "Slash",          "Backslash",    "Semicolon",    "Quote",
                              "LeftBracket", "RightBracket",   "BackQuote",    "KeypadEnter",  "KeypadPlus",
                              "KeypadMinus", "KeypadMultiply", "KeypadDivide", "KeypadPeriod"})
            k.insert(n);
        // The prefix keeps controller buttons apart from keyboard keys: A is the letter key,
        // JoystickA the button.
        for (const char* b : {"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick",
                              "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"})
            k.insert(std::string("Joystick") + b);
        return k;
    }();
    return keys;
}

struct RegisteredVerb {
    std::string usage;
    Automation::VerbHandler handler;
};

// A static inside a function is created on first use, so RegisterVerb works even from the
// initialiser of a global variable in another file. The map is shared by all Automation objects.
std::map<std::string, RegisteredVerb>& ExtraVerbs() {
    static std::map<std::string, RegisteredVerb> verbs;
    return verbs;
}
}  // namespace

// Without a stepFrame function, a frame is a plain World::Step. That fallback captures the world
// by reference, so the world has to outlive this object. Wait and Frames advance the game only
// through stepFrame_.
Automation::Automation(World& world, std::function<void()> stepFrame)
    : world_(world), stepFrame_(stepFrame ? std::move(stepFrame) : [&world] { world.Step(); }) {}

// Callers here test the result for null and report the path as a failure before touching the
// object.
GameObject* Automation::Resolve(std::string_view path) const {
    return world_.FindByPath(path);
}

// Steps whole frames until the unscaled clock reaches the target, so the wait can run over by part
// of a frame. A wait of 0 steps no frame at all.
StepResult Automation::Wait(float seconds) {
    // Written as a negated comparison so that NaN is refused too; a NaN target would make the loop
    // condition false at once and the wait would pass without a frame.
    if (!(seconds >= 0) || seconds > kMaxWaitSeconds)
        return StepResult::Fail("wait: at most " + std::to_string(static_cast<int>(kMaxWaitSeconds)) +
                                " seconds (an hour of game time) in one line");
    // The small allowance absorbs rounding in the summed frame times. For a wait of 0.3 from time
    // 0 the target is 0.299999, so a clock at 0.2999995 counts as done and no extra frame runs.
    const double end = world_.time().unscaledTime + seconds - 1e-6;
    while (world_.time().unscaledTime < end) {
        // Tested before each frame, so a quit during the last needed frame still passes here;
        // RunLine then records it for the lines that follow.
        if (world_.quitRequested()) return StepResult::Fail("the game quit during the wait");
        if (Stopped()) return StepResult::Fail("stopped during the wait");
        stepFrame_();
    }
    return StepResult::Pass();
}

StepResult Automation::Frames(int n) {
    if (n < 0 || n > kMaxFrames)
        return StepResult::Fail("frames: at most " + std::to_string(kMaxFrames) +
                                " frames (an hour of game time) in one line");
    for (int i = 0; i < n; ++i) {
        // i is the number of frames already finished: if the game quits in the third of 10, the
        // test at i = 3 reports 3 of 10. A quit in the last frame is a pass, as in Wait.
        if (world_.quitRequested())
            return StepResult::Fail("the game quit after " + std::to_string(i) + " of " + std::to_string(n) +
                                    " frames");
        if (Stopped())
            return StepResult::Fail("stopped after " + std::to_string(i) + " of " + std::to_string(n) +
                                    " frames");
        stepFrame_();
    }
    return StepResult::Pass();
}

StepResult Automation::Key(std::string_view name, bool down) {
    // The canonical name is what gets checked and injected, while the failure message shows the
    // name as the script wrote it.
    const std::string key = engine::CanonicalKeyName(name);
    if (!KnownKeys().count(key))
        return StepResult::Fail("unknown key name '" + Printable(name) +
                                "' (keys are named as on the keyboard: A..Z, Alpha0..Alpha9, F1..F12, "
                                "Space, Return, Escape, LeftArrow, LeftShift, Keypad0, JoystickA, ...)");
    world_.GetSystem<engine::InputSystem>().InjectKey(key, down);
    return StepResult::Pass();
}

StepResult Automation::Axis(std::string_view name, float value) {
    // The axes a controller reports (app/window/Window.cpp); Horizontal and Vertical come from the
    // drive keys and the left stick, on-screen joysticks from the pointer.
    static const std::set<std::string, std::less<>> kAxes = {"LeftX",  "LeftY",       "RightX",
                                                             "RightY", "TriggerLeft", "TriggerRight"};
    // A misspelt axis fails here instead of setting a value under a name that no controller
    // reports.
    if (!kAxes.count(name))
        return StepResult::Fail(
            "unknown axis name '" + Printable(name) +
            "' (a controller gives LeftX, LeftY, RightX, RightY, TriggerLeft, "
            "TriggerRight; keys, on-screen joysticks and levers have key, press and slide)");
    world_.GetSystem<engine::InputSystem>().SetAxis(name, value);
    return StepResult::Pass();
}

StepResult Automation::PointerDown(engine::Vector2 p, int pointerId) {
    world_.GetSystem<engine::InputSystem>().InjectPointerDown(p, pointerId);
    return StepResult::Pass();
}

StepResult Automation::PointerMove(engine::Vector2 p, int pointerId) {
    world_.GetSystem<engine::InputSystem>().InjectPointerMove(p, pointerId);
    return StepResult::Pass();
}

StepResult Automation::PointerUp(engine::Vector2 p, int pointerId) {
    world_.GetSystem<engine::InputSystem>().InjectPointerUp(p, pointerId);
    return StepResult::Pass();
}

StepResult Automation::Type(std::string_view text) {
    world_.GetSystem<engine::InputSystem>().InjectText(text);
    return StepResult::Pass();
}

StepResult Automation::ExpectTimeScale(float value) {
    const float found = world_.time().timeScale;
    // The tolerance is 0.001, so 1.0005 is accepted for 1 while 1.01 is not. A NaN on either side
    // fails, because its comparison is false.
    if (std::abs(found - value) <= 1e-3f) return StepResult::Pass();
    std::ostringstream msg;
    msg << "expected time scale " << value << ", found " << found;
    return StepResult::Fail(msg.str());
}

StepResult Automation::ExpectQuit() {
    if (world_.quitRequested()) return StepResult::Pass();
    return StepResult::Fail("expected the game to have quit; it is still running");
}

// A whole number is compared with the build index of the active scene only, so a scene named 2
// cannot be matched by writing 2. Any other text passes if it names the active scene or another
// loaded one.
StepResult Automation::ExpectScene(std::string_view nameOrIndex) {
    auto& scenes = world_.GetSystem<engine::SceneSystem>();
    engine::Scene active = scenes.activeScene();
    int index = 0;
    bool byIndex = ParseInt(std::string(nameOrIndex), index);
    bool match = byIndex ? active.buildIndex == index : active.name == nameOrIndex;
    if (!match && !byIndex) match = scenes.sceneByName(nameOrIndex).IsValid();
    if (match) return StepResult::Pass();
    std::string loaded;
    for (int i = 0; i < scenes.sceneCount(); ++i) loaded += (i ? ", " : "") + scenes.sceneAt(i).name;
    return StepResult::Fail("expected scene " + std::string(nameOrIndex) + ", found active scene '" +
                            active.name + "' (build index " + std::to_string(active.buildIndex) +
                            "; loaded: " + loaded + ")");
}

// Compares the effective state, which depends on the parents as well as the object's own flag; the
// failure text says which of the two decided it.
StepResult Automation::ExpectActive(std::string_view path, bool active) {
    GameObject* go = Resolve(path);
    if (!go) return StepResult::Fail("no object at " + std::string(path));
    if (go->activeInHierarchy() == active) return StepResult::Pass();
    std::string why = go->activeInHierarchy() ? " (it and every parent are active)"
                      : go->activeSelf()      ? " (its own flag is on, a parent is inactive)"
                                              : " (its own flag is off)";
    return StepResult::Fail(std::string(path) + ": expected active " + (active ? "true" : "false") +
                            ", found " + (go->activeInHierarchy() ? "true" : "false") + why);
}

StepResult Automation::ExpectPosition(std::string_view path, float x, float y, float z, float tolerance) {
    GameObject* go = Resolve(path);
    if (!go) return StepResult::Fail("no object at " + std::string(path));
    engine::Vector3 p = go->transform()->position();
    float d = engine::Vector3::Distance(p, {x, y, z});
    // The limit is inclusive and measured in a straight line: (3, 4, 0) is 5 from the origin and
    // passes with a tolerance of 5. A NaN distance fails.
    if (d <= tolerance) return StepResult::Pass();
    std::ostringstream msg;
    msg << std::fixed << std::setprecision(2) << path << ": expected position (" << x << ", " << y << ", "
        << z << ") within " << tolerance << " m, found (" << p.x << ", " << p.y << ", " << p.z << "), " << d
        << " m away";
    return StepResult::Fail(msg.str());
}

StepResult Automation::ExpectPrefInt(std::string_view key, int value) {
    auto v = world_.prefs().getInt(key);
    if (v && *v == value) return StepResult::Pass();
    // A missing int is looked up again as a string, so the message separates a value of the wrong
    // type, such as text "5", from a key that is absent.
    std::string found =
        v ? std::to_string(*v)
          : (world_.prefs().getString(key) ? "text " + Quote(*world_.prefs().getString(key)) : "absent");
    return StepResult::Fail("pref " + std::string(key) + ": expected int " + std::to_string(value) +
                            ", found " + found);
}

StepResult Automation::ExpectPrefString(std::string_view key, std::string_view value) {
    auto v = world_.prefs().getString(key);
    if (v && *v == value) return StepResult::Pass();
    // The mirror of ExpectPrefInt: an int stored under the key is reported as such and not as
    // absent.
    std::string found =
        v ? Quote(*v)
          : (world_.prefs().getInt(key) ? "int " + std::to_string(*world_.prefs().getInt(key)) : "absent");
    return StepResult::Fail("pref " + std::string(key) + ": expected string " + Quote(value) + ", found " +
                            found);
}

StepResult Automation::ExpectPrefAbsent(std::string_view key) {
    if (!world_.prefs().hasKey(key)) return StepResult::Pass();
    auto i = world_.prefs().getInt(key);
    return StepResult::Fail("pref " + std::string(key) + ": expected absent, found " +
                            (i ? std::to_string(*i) : Quote(world_.prefs().getString(key).value_or(""))));
}

StepResult Automation::SetPrefInt(std::string_view key, int value) {
    world_.prefs().setInt(key, value);
    return StepResult::Pass();
}

StepResult Automation::SetPrefString(std::string_view key, std::string_view value) {
    world_.prefs().setString(key, value);
    return StepResult::Pass();
}

StepResult Automation::DumpPrefs() {
    std::ostringstream out;
    for (auto& [key, value] : world_.prefs().all()) {
        out << key << " = ";
        if (auto* i = std::get_if<int32_t>(&value.value))
            out << *i;
        else
            out << Quote(std::get<std::string>(value.value));
        out << "\n";
    }
    return StepResult::Pass(out.str());
}

// An empty path means the whole world. With a path the object starts at the left margin; without
// one the roots are indented by one level under their scene's line.
StepResult Automation::DumpTree(std::string_view path) {
    std::ostringstream out;
    if (!path.empty()) {
        GameObject* go = Resolve(path);
        if (!go) return StepResult::Fail("no object at " + std::string(path));
        DumpSubtree(go, 0, out);
        return StepResult::Pass(out.str());
    }
    for (const engine::SceneRecord* s : world_.scenes()) {
        out << "scene " << s->name << "\n";
        for (GameObject* r : s->roots) DumpSubtree(r, 1, out);
    }
    // The heading is written only when there are persistent roots to list beneath it.
    if (const engine::SceneRecord* d = world_.scene(World::kDontDestroyOnLoadScene); d && !d->roots.empty()) {
        out << "DontDestroyOnLoad\n";
        for (GameObject* r : d->roots) DumpSubtree(r, 1, out);
    }
    return StepResult::Pass(out.str());
}

// Unlike DumpTree, this lists the transform among the components and shows both the object's own
// flag and the effective active state.
StepResult Automation::DumpObject(std::string_view path) {
    GameObject* go = Resolve(path);
    if (!go) return StepResult::Fail("no object at " + std::string(path));
    std::ostringstream out;
    engine::Vector3 p = go->transform()->position();
    engine::Vector3 e = go->transform()->eulerAngles();
    out << std::fixed << std::setprecision(3) << go->path() << "\n  position (" << p.x << ", " << p.y << ", "
        << p.z << ")\n  rotation (" << e.x << ", " << e.y << ", " << e.z << ")\n  active "
        << (go->activeSelf() ? "true" : "false") << " (in hierarchy "
        << (go->activeInHierarchy() ? "true" : "false") << "), tag " << go->tag() << ", layer " << go->layer()
        << "\n";
    for (auto& c : go->components())
        out << "  " << c->typeInfo().name << (c->enabled() ? "" : " (disabled)") << "\n";
    return StepResult::Pass(out.str());
}

StepResult Automation::DumpScene() {
    auto& scenes = world_.GetSystem<engine::SceneSystem>();
    std::ostringstream out;
    engine::Scene active = scenes.activeScene();
    out << "active scene '" << active.name << "' (build index " << active.buildIndex << ")\n";
    for (int i = 0; i < scenes.sceneCount(); ++i) out << "  loaded '" << scenes.sceneAt(i).name << "'\n";
    return StepResult::Pass(out.str());
}

// Registering a name again replaces the earlier handler. A built-in verb of the same name still
// wins, because RunWords looks there first, while a service verb loses. The constant result lets
// the call initialise a global variable.
bool Automation::RegisterVerb(std::string name, std::string usage, VerbHandler handler) {
    ExtraVerbs()[std::move(name)] = RegisteredVerb{std::move(usage), std::move(handler)};
    return true;
}

StepResult Automation::RunLine(std::string_view line) {
    std::string tokError;
    std::vector<std::string> w = TokenizeLine(line, &tokError);
    if (!tokError.empty()) return StepResult::Fail(tokError);
    // Blank and comment-only lines pass without reaching the quit check, so they may follow a
    // quit.
    if (w.empty()) return StepResult::Pass();
    // After the game quits nothing can act on it any more; checks and dumps of its last state still run.
    const bool onlyLooks = w[0] == "expect" || w[0] == "dump";
    // Tests quitAfter_ and not the world, so the line during which the game quits keeps its own
    // result. After a passing wait that ended in a quit, click is refused here but expect quit
    // runs and passes.
    if (!quitAfter_.empty() && !onlyLooks)
        return StepResult::Fail("the game has quit (during '" + Printable(quitAfter_) +
                                "'); after that only expect and dump lines can run");
    StepResult r = RunWords(w);
    // Only the first such line is kept, so the message goes on naming the line during which the
    // game quit.
    if (world_.quitRequested() && quitAfter_.empty()) quitAfter_ = std::string(line);
    return r;
}

namespace {
// The words of a line as the verb handlers read them: quoted words start with '\x01'.
class Words {
public:
    // Holds a reference, so it must not outlive the vector; RunWords creates one just for the
    // length of a verb call.
    explicit Words(const std::vector<std::string>& w) : w_(w) {}
    size_t size() const { return w_.size(); }
    // Gives the raw word, marker included, with no range check, so test size first. Keywords and
    // numbers read this way must be unquoted: in frames "3" the word is \x01 followed by 3, which
    // is no number.
    const std::string& operator[](size_t i) const { return w_[i]; }
    bool quoted(size_t i) const { return i < w_.size() && !w_[i].empty() && w_[i][0] == '\x01'; }
    // Strips the marker and gives an empty string past the end, so optional words can be read
    // without a size check, as VerbDump does for its path.
    std::string text(size_t i) const {
        return i >= w_.size() ? std::string() : quoted(i) ? w_[i].substr(1) : w_[i];
    }

private:
    const std::vector<std::string>& w_;
};

StepResult Usage(const std::string& u) {
    return StepResult::Fail("usage: " + u);
}
StepResult NotNumber(const Words& w, const std::string& what, size_t i, const char* kind) {
    return StepResult::Fail(what + ": '" + Printable(w.text(i)) + "' is not " + kind);
}

using VerbFn = StepResult (*)(Automation&, const Words&);

StepResult VerbWait(Automation& a, const Words& w) {
    float f = 0;
    if (w.size() != 2) return Usage("wait SECONDS");
    if (!ParseFloat(w[1], f) || f < 0) return NotNumber(w, "wait", 1, "a number of seconds");
    return a.Wait(f);
}

StepResult VerbFrames(Automation& a, const Words& w) {
    int n = 0;
    if (w.size() != 2) return Usage("frames N");
    // A count past the int range is still a count, just far too long.
    const bool digits = !w[1].empty() && w[1].find_first_not_of("0123456789") == std::string::npos;
    // For frames 99999999999 the parse fails but the word is all digits, so n is set just over the
    // limit and Frames reports the limit. Words such as -5 or 5x go to the other branch and are
    // called not a count.
    if (!ParseInt(w[1], n) && digits)
        n = Automation::kMaxFrames + 1;
    else if (!ParseInt(w[1], n) || n < 0)
        return NotNumber(w, "frames", 1, "a frame count");
    return a.Frames(n);
}

StepResult VerbClick(Automation& a, const Words& w) {
    if (w.size() != 2) return Usage("click PATH | click \"LABEL\"");
    // The quoted flag is passed on because stripping the marker would otherwise lose the
    // difference between a path and a label.
    return a.Click(w.text(1), w.quoted(1));
}

StepResult VerbPress(Automation& a, const Words& w) {
    if (w.size() != 2) return Usage("press PATH");
    return a.Press(w.text(1));
}

StepResult VerbRelease(Automation& a, const Words& w) {
    if (w.size() != 2) return Usage("release PATH");
    return a.Release(w.text(1));
}

StepResult VerbSlide(Automation& a, const Words& w) {
    float f = 0;
    if (w.size() != 3) return Usage("slide PATH VALUE");
    if (!ParseFloat(w[2], f)) return NotNumber(w, "slide", 2, "a number");
    return a.Slide(w.text(1), f);
}

StepResult VerbKey(Automation& a, const Words& w) {
    if (w.size() != 3 || (w[2] != "down" && w[2] != "up")) return Usage("key NAME down|up");
    return a.Key(w.text(1), w[2] == "down");
}

StepResult VerbAxis(Automation& a, const Words& w) {
    float f = 0;
    if (w.size() != 3) return Usage("axis NAME VALUE");
    if (!ParseFloat(w[2], f)) return NotNumber(w, "axis", 2, "a number");
    return a.Axis(w.text(1), f);
}

StepResult VerbPointer(Automation& a, const Words& w) {
    const char* u = "pointer down|move|up X Y [POINTER]";
    if ((w.size() != 4 && w.size() != 5) || (w[1] != "down" && w[1] != "move" && w[1] != "up"))
        return Usage(u);
    float x = 0, y = 0;
    // Stays -1, the mouse, when the line has no fifth word.
    int id = -1;
    if (!ParseFloat(w[2], x) || !ParseFloat(w[3], y) || (w.size() == 5 && !ParseInt(w[4], id)))
        return StepResult::Fail(
            "pointer: X and Y are reference pixels (1280x720, top left 0 0), POINTER a "
            "whole number (-1 the mouse, 0 and up touches)");
    if (w[1] == "down") return a.PointerDown({x, y}, id);
    if (w[1] == "move") return a.PointerMove({x, y}, id);
    return a.PointerUp({x, y}, id);
}

StepResult VerbType(Automation& a, const Words& w) {
    if (w.size() != 2) return Usage("type \"TEXT\"");
    return a.Type(w.text(1));
}

// A first argument starting with / is an object path and moves the target one word on: in call
// /UI/Menu Panel.Open 3, t is 2, the target is Panel.Open and 3 is the argument.
StepResult VerbCall(Automation& a, const Words& w) {
    const char* u = "call [PATH] TYPE.METHOD [ARG]";
    const bool withPath = w.size() >= 2 && w.text(1).rfind('/', 0) == 0;
    const size_t t = withPath ? 2 : 1;
    if (w.size() <= t || w.size() > t + 2) return Usage(u);
    const std::string target = w.text(t);
    // Splits at the last dot, so a dotted type name stays whole: A.B.Run gives type A.B and method
    // Run. A dot at either end would leave one side empty and is refused.
    const size_t dot = target.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        return StepResult::Fail("call: '" + Printable(target) + "' is not TYPE.METHOD (" + u + ")");
    std::optional<std::string> arg;
    // arg stays unset when the word is missing, which keeps a call without an argument distinct
    // from one given "" as its argument.
    if (w.size() == t + 2) arg = w.text(t + 1);
    return a.Call(withPath ? w.text(1) : std::string(), target.substr(0, dot), target.substr(dot + 1), arg);
}

// expect field / set field [PATH] TYPE.FIELD VALUE
StepResult FieldLine(Automation& a, const Words& w, bool set) {
    const std::string u = std::string(set ? "set" : "expect") + " field [PATH] TYPE.FIELD VALUE";
    // Decided before the word count, since the count depends on it: five words with a path, four
    // without. A line that is too short reads as an empty text here and ends in the usage message.
    const bool withPath = w.text(2).rfind('/', 0) == 0;
    if (w.size() != (withPath ? 5u : 4u)) return Usage(u);
    const std::string target = w.text(withPath ? 3 : 2);
    const size_t dot = target.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        return StepResult::Fail("'" + Printable(target) + "' is not TYPE.FIELD (" + u + ")");
    const std::string path = withPath ? w.text(2) : std::string();
    const std::string value = w.text(withPath ? 4 : 3);
    return set ? a.SetField(path, target.substr(0, dot), target.substr(dot + 1), value)
               : a.ExpectField(path, target.substr(0, dot), target.substr(dot + 1), value);
}

StepResult ExpectSceneLine(Automation& a, const Words& w) {
    if (w.size() != 3) return Usage("expect scene NAME|INDEX");
    return a.ExpectScene(w.text(2));
}

StepResult ExpectActiveLine(Automation& a, const Words& w) {
    bool b = false;
    if (w.size() != 4 || !ParseBool(w[3], b)) return Usage("expect active PATH true|false");
    return a.ExpectActive(w.text(2), b);
}

StepResult ExpectInteractableLine(Automation& a, const Words& w) {
    bool b = false;
    if (w.size() != 4 || !ParseBool(w[3], b)) return Usage("expect interactable PATH true|false");
    return a.ExpectInteractable(w.text(2), b);
}

StepResult ExpectTextLine(Automation& a, const Words& w) {
    if (w.size() != 4) return Usage("expect text PATH \"TEXT\"");
    return a.ExpectText(w.text(2), w.text(3));
}

StepResult ExpectValueLine(Automation& a, const Words& w) {
    float f = 0;
    if (w.size() != 4) return Usage("expect value PATH NUMBER");
    if (!ParseFloat(w[3], f)) return NotNumber(w, "expect value", 3, "a number");
    return a.ExpectValue(w.text(2), f);
}

StepResult ExpectPositionLine(Automation& a, const Words& w) {
    if (w.size() != 6 && w.size() != 7) return Usage("expect position PATH X Y Z [TOLERANCE]");
    // tol keeps 0.5 unless a seventh word replaces it.
    float x = 0, y = 0, z = 0, tol = 0.5f;
    if (!ParseFloat(w[3], x) || !ParseFloat(w[4], y) || !ParseFloat(w[5], z) ||
        (w.size() == 7 && !ParseFloat(w[6], tol)))
        return StepResult::Fail("expect position: X, Y, Z and TOLERANCE are numbers");
    return a.ExpectPosition(w.text(2), x, y, z, tol);
}

StepResult ExpectShownLine(Automation& a, const Words& w) {
    if (w.size() != 3) return Usage("expect shown \"TEXT\"");
    return a.ExpectShown(w.text(2));
}

StepResult ExpectPrefLine(Automation& a, const Words& w) {
    // A missing kind reads as an empty text and falls through to the usage line at the end, which
    // lists all three forms.
    const std::string kind = w.text(2);
    if (kind == "int") {
        int n = 0;
        if (w.size() != 5) return Usage("expect pref int KEY VALUE");
        if (!ParseInt(w[4], n)) return NotNumber(w, "expect pref int", 4, "a whole number");
        return a.ExpectPrefInt(w.text(3), n);
    }
    if (kind == "string") {
        if (w.size() != 5) return Usage("expect pref string KEY \"TEXT\"");
        return a.ExpectPrefString(w.text(3), w.text(4));
    }
    if (kind == "absent") {
        if (w.size() != 4) return Usage("expect pref absent KEY");
        return a.ExpectPrefAbsent(w.text(3));
    }
    return Usage("expect pref int KEY VALUE | expect pref string KEY \"TEXT\" | expect pref absent KEY");
}

StepResult ExpectFieldLine(Automation& a, const Words& w) {
    return FieldLine(a, w, false);
}

StepResult ExpectTimeScaleLine(Automation& a, const Words& w) {
    float f = 0;
    if (w.size() != 3) return Usage("expect timescale VALUE");
    if (!ParseFloat(w[2], f)) return NotNumber(w, "expect timescale", 2, "a number");
    return a.ExpectTimeScale(f);
}

StepResult ExpectQuitLine(Automation& a, const Words& w) {
    if (w.size() != 2) return Usage("expect quit");
    return a.ExpectQuit();
}

StepResult VerbExpect(Automation& a, const Words& w) {
    // A new check needs an entry here and its name in both messages below, which are written by
    // hand and not built from the map.
    static const std::map<std::string, VerbFn, std::less<>> checks = {
        {"scene", ExpectSceneLine},
        {"active", ExpectActiveLine},
        {"interactable", ExpectInteractableLine},
        {"text", ExpectTextLine},
        {"value", ExpectValueLine},
        {"position", ExpectPositionLine},
        {"shown", ExpectShownLine},
        {"pref", ExpectPrefLine},
        {"field", ExpectFieldLine},
        {"timescale", ExpectTimeScaleLine},
        {"quit", ExpectQuitLine},
    };
    if (w.size() < 2)
        return Usage(
            "expect scene|active|interactable|text|shown|value|position|pref|field|timescale|quit ...");
    if (auto it = checks.find(w[1]); it != checks.end()) return it->second(a, w);
    return StepResult::Fail("unknown check '" + Printable(w.text(1)) +
                            "' (scene, active, interactable, text, shown, value, position, pref, field, "
                            "timescale, quit)");
}

StepResult VerbSet(Automation& a, const Words& w) {
    // An unknown pref kind or a wrong word count leaves this block without returning and reaches
    // the general usage message at the end.
    if (w.size() >= 2 && w[1] == "pref") {
        int n = 0;
        if (w.size() == 5 && w[2] == "int") {
            if (!ParseInt(w[4], n)) return NotNumber(w, "set pref int", 4, "a whole number");
            return a.SetPrefInt(w.text(3), n);
        }
        if (w.size() == 5 && w[2] == "string") return a.SetPrefString(w.text(3), w.text(4));
    }
    if (w.size() >= 2 && w[1] == "field") return FieldLine(a, w, true);
    return Usage("set pref int KEY VALUE | set pref string KEY \"TEXT\" | set field [PATH] TYPE.FIELD VALUE");
}

StepResult VerbDump(Automation& a, const Words& w) {
    const std::string what = w.text(1);
    if (what == "prefs" && w.size() == 2) return a.DumpPrefs();
    // For a bare dump tree, text(2) is empty, which DumpTree takes as the whole world.
    if (what == "tree" && w.size() <= 3) return a.DumpTree(w.text(2));
    if (what == "scene" && w.size() == 2) return a.DumpScene();
    if (what == "object" && w.size() == 3) return a.DumpObject(w.text(2));
    if (what == "colliders" && w.size() <= 3) return a.DumpColliders(w.text(2));
    return Usage("dump prefs | dump tree [PATH] | dump scene | dump object PATH | dump colliders [PATH]");
}

// The driver's own verbs; others come from RegisterVerb and the service verbs.
const std::map<std::string, VerbFn, std::less<>>& Verbs() {
    static const std::map<std::string, VerbFn, std::less<>> verbs = {
        {"wait", VerbWait},       {"frames", VerbFrames}, {"click", VerbClick}, {"press", VerbPress},
        {"release", VerbRelease}, {"slide", VerbSlide},   {"key", VerbKey},     {"axis", VerbAxis},
        {"pointer", VerbPointer}, {"type", VerbType},     {"call", VerbCall},   {"expect", VerbExpect},
        {"set", VerbSet},         {"dump", VerbDump},
    };
    return verbs;
}
}  // namespace

StepResult Automation::RunWords(const std::vector<std::string>& w) {
    // Needs at least one word, which RunLine makes sure of. The lookup uses the raw word, so a
    // verb written in quotes does not match a built-in.
    if (auto it = Verbs().find(w[0]); it != Verbs().end()) return it->second(*this, Words(w));
    // Extension point: verbs of other files (RegisterVerb), then the "unknown command" failure.
    return ExtraVerb(w[0], w);
}

StepResult Automation::ExtraVerb(const std::string& verb, const std::vector<std::string>& w) {
    // Extension point: verbs other files add with RegisterVerb (clock, adverts, app pause).
    if (auto it = ExtraVerbs().find(verb); it != ExtraVerbs().end()) {
        // The verb itself is left out, so index 0 is the first argument. words and quoted are
        // filled together and must keep the same length, as the marker is gone from the text.
        VerbArgs args;
        for (size_t i = 1; i < w.size(); ++i) {
            const bool q = !w[i].empty() && w[i][0] == '\x01';
            args.words.push_back(q ? w[i].substr(1) : w[i]);
            args.quoted.push_back(q);
        }
        StepResult r = it->second.handler(*this, args);
        // A handler can fail with an empty message to have its registered usage shown; a message
        // of its own is kept.
        if (!r.ok && r.message.empty()) r.message = "usage: " + it->second.usage;
        return r;
    }
    // Service verbs (clock, ads, app) live in their own file.
    std::vector<std::string> plain;
    // Here the verb stays at index 0 and the markers are dropped, so service verbs cannot tell
    // quoted words from bare ones.
    for (const std::string& word : w)
        plain.push_back(!word.empty() && word[0] == '\x01' ? word.substr(1) : word);
    // An empty result falls through to the unknown command failure below.
    if (auto r = RunServiceVerb(world_, plain)) return *r;
    std::string known =
        "wait, frames, click, press, release, slide, key, axis, pointer, type, call, expect, set, dump, "
        "clock, ads, app";
    for (const auto& [name, extra] : ExtraVerbs()) known += ", " + name;
    return StepResult::Fail("unknown command '" + Printable(verb[0] == '\x01' ? verb.substr(1) : verb) +
                            "' (" + known + ")");
}

// Returns 1 at the first failing line, for a script without commands or for UTF-16 text, and 0
// when the script passes. A stop also returns 0, but prints where it happened in place of the
// passed line.
int Automation::RunScriptText(std::string_view text, std::string_view fileName, std::ostream& out) {
    // Editors on some desktops start UTF-8 files with a byte-order mark; it is not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        out << fileName << ": the script is saved as UTF-16; save it as UTF-8\n";
        return 1;
    }
    int number = 0;
    int commands = 0;
    // A line ends at LF, CRLF or a lone CR, whichever editor wrote the file.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        // CRLF is skipped as one break; counting its two characters separately would double the
        // line numbers in messages. When the last line has no break, at moves past the end and the
        // loop finishes.
        at = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        ++number;
        if (Stopped()) {
            out << fileName << ":" << number
                << ": stopped before this line; the rest of the script did not run\n";
            return 0;
        }
        if (line.size() > kMaxLineBytes) {
            // Cutting at 80 bytes can split a multi-byte character; Printable then shows the
            // leftover bytes as escapes.
            out << fileName << ":" << number << ": " << Printable(line.substr(0, 80)) << "...\n  the line is "
                << line.size() << " bytes long; a script line has at most " << kMaxLineBytes / 1024
                << " KB\n";
            return 1;
        }
        StepResult r;
        if (line.find('\0') != std::string_view::npos)
            r = StepResult::Fail("the line holds a NUL byte (is the file binary or not UTF-8?)");
        else
            r = RunLine(line);
        // Tested before the ordinary failure because Wait and Frames return a failure when they
        // are stopped, and that must not count as a failed script.
        if (!r.ok && Stopped()) {
            out << fileName << ":" << number << ": " << Printable(line) << "\n  " << PrintableLines(r.message)
                << "; the rest of the script did not run\n";
            return 0;
        }
        if (!r.ok) {
            out << fileName << ":" << number << ": " << Printable(line) << "\n  " << PrintableLines(r.message)
                << "\n";
            return 1;
        }
        std::string ignored;
        // The line has already passed, so it tokenizes without error; this second pass just tells
        // real commands from blank and comment lines.
        if (!TokenizeLine(line, &ignored).empty()) ++commands;
        // On a pass the message is dump output with its own line breaks, so it is written
        // unchanged.
        if (!r.message.empty()) out << r.message;
    }
    // A script holding nothing but comments would otherwise pass without having tested anything.
    if (commands == 0) {
        out << fileName << ": the script has no commands\n";
        return 1;
    }
    // number counts every line, blank and comment lines included, so it can be higher than the
    // number of commands.
    out << fileName << ": passed (" << number << " lines)\n";
    return 0;
}

int Automation::RunScript(const std::filesystem::path& file, std::ostream& out) {
    std::error_code ec;
    // Checked before opening because some platforms let a folder be opened as a stream and fail
    // only at the first read. The overload with ec reports errors without throwing.
    if (std::filesystem::is_directory(file, ec)) {
        out << file.string() << ": is a folder, not a script file\n";
        return 1;
    }
    // Binary mode leaves line breaks and all other bytes as they are in the file, which
    // RunScriptText relies on when it looks for byte-order marks and CR.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out << file.string() << ": cannot read the script ("
            << (std::filesystem::exists(file, ec) ? "no permission" : "no such file") << ")\n";
        return 1;
    }
    // Read in pieces up to the limit, so a huge file or an endless device is refused, not swallowed.
    const auto tooLarge = [&] {
        out << file.string() << ": the script is larger than " << kMaxScriptBytes / (1024 * 1024)
            << " MB; split it\n";
        return 1;
    };
    // A regular file has a known size and is refused before anything is read; the check inside the
    // loop below covers sources without one.
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > kMaxScriptBytes)
        return tooLarge();
    std::string text;
    char piece[1 << 16];
    // The last piece is usually short, which puts the stream in a failed state although it
    // delivered bytes. Testing gcount and not the stream keeps that tail; the next read gives 0
    // and ends the loop.
    while (in.read(piece, sizeof piece).gcount() > 0) {
        text.append(piece, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxScriptBytes) return tooLarge();
    }
    // Reaching the end of the file sets the eof and fail bits but not bad, so only a real read
    // error is reported here.
    if (in.bad()) {
        out << file.string() << ": cannot read the script\n";
        return 1;
    }
    return RunScriptText(text, file.string(), out);
}

}  // namespace app
