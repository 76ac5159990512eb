#include "app/Automation.h"

#include <fstream>
#include <iomanip>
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
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

bool ParseFloat(const std::string& s, float& out) {
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    in >> out;
    return in && in.peek() == EOF;
}

bool ParseInt(const std::string& s, int& out) {
    size_t used = 0;
    try {
        long v = std::stol(s, &used);
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
    } catch (const std::exception&) {
        return false;
    }
    return used == s.size();
}

bool ParseBool(const std::string& s, bool& out) {
    if (s == "true")
        out = true;
    else if (s == "false")
        out = false;
    else
        return false;
    return true;
}

void DumpSubtree(const GameObject* go, int depth, std::ostream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << go->name();
    if (!go->activeSelf()) out << " (inactive)";
    if (go->tag() != "Untagged") out << " [tag " << go->tag() << "]";
    bool first = true;
    for (auto& c : go->components()) {
        if (c.get() == go->transform()) continue;
        out << (first ? " : " : ", ") << c->typeInfo().name << (c->enabled() ? "" : " (disabled)");
        first = false;
    }
    out << "\n";
    for (auto* t : go->transform()->children()) DumpSubtree(t->gameObject(), depth + 1, out);
}
}  // namespace

std::vector<std::string> TokenizeLine(std::string_view line, std::string* error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    word += e == 'n' ? '\n' : e;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed && error) *error = "unterminated quoted text";
            // Mark quoted words so "click" can tell a label from a path.
            words.push_back("\x01" + word);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
            words.push_back(word);
        }
    }
    return words;
}

Automation::Automation(World& world, std::function<void()> stepFrame)
    : world_(world), stepFrame_(stepFrame ? std::move(stepFrame) : [&world] { world.Step(); }) {}

GameObject* Automation::Resolve(std::string_view path) const {
    return world_.FindByPath(path);
}

StepResult Automation::Wait(float seconds) {
    const double end = world_.time().unscaledTime + seconds - 1e-6;
    while (world_.time().unscaledTime < end) {
        stepFrame_();
        if (world_.quitRequested()) return StepResult::Fail("the game quit");
    }
    return StepResult::Pass();
}

StepResult Automation::Frames(int n) {
    for (int i = 0; i < n; ++i) stepFrame_();
    return StepResult::Pass();
}

StepResult Automation::Key(std::string_view name, bool down) {
    world_.GetSystem<engine::InputSystem>().InjectKey(name, down);
    return StepResult::Pass();
}

StepResult Automation::Axis(std::string_view name, float value) {
    world_.GetSystem<engine::InputSystem>().SetAxis(name, value);
    return StepResult::Pass();
}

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

StepResult Automation::ExpectActive(std::string_view path, bool active) {
    GameObject* go = Resolve(path);
    if (!go) return StepResult::Fail("no object at " + std::string(path));
    if (go->activeInHierarchy() == active) return StepResult::Pass();
    std::string why = go->activeSelf() ? " (its own flag is on, a parent is inactive)" : "";
    return StepResult::Fail(std::string(path) + ": expected active " + (active ? "true" : "false") +
                            ", found " + (go->activeInHierarchy() ? "true" : "false") + why);
}

StepResult Automation::ExpectPosition(std::string_view path, float x, float y, float z, float tolerance) {
    GameObject* go = Resolve(path);
    if (!go) return StepResult::Fail("no object at " + std::string(path));
    engine::Vector3 p = go->transform()->position();
    float d = engine::Vector3::Distance(p, {x, y, z});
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
    std::string found =
        v ? std::to_string(*v)
          : (world_.prefs().getString(key) ? "text " + Quote(*world_.prefs().getString(key)) : "absent");
    return StepResult::Fail("pref " + std::string(key) + ": expected int " + std::to_string(value) +
                            ", found " + found);
}

StepResult Automation::ExpectPrefString(std::string_view key, std::string_view value) {
    auto v = world_.prefs().getString(key);
    if (v && *v == value) return StepResult::Pass();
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
    if (const engine::SceneRecord* d = world_.scene(World::kDontDestroyOnLoadScene); d && !d->roots.empty()) {
        out << "DontDestroyOnLoad\n";
        for (GameObject* r : d->roots) DumpSubtree(r, 1, out);
    }
    return StepResult::Pass(out.str());
}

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

StepResult Automation::RunLine(std::string_view line) {
    std::string tokError;
    std::vector<std::string> w = TokenizeLine(line, &tokError);
    if (!tokError.empty()) return StepResult::Fail(tokError);
    if (w.empty()) return StepResult::Pass();
    auto quoted = [&](size_t i) { return i < w.size() && !w[i].empty() && w[i][0] == '\x01'; };
    auto text = [&](size_t i) { return quoted(i) ? w[i].substr(1) : w[i]; };
    auto need = [&](size_t n, const char* usage) -> std::optional<StepResult> {
        if (w.size() != n) return StepResult::Fail(std::string("usage: ") + usage);
        return std::nullopt;
    };
    const std::string& verb = w[0];
    float f = 0;
    int n = 0;
    bool b = false;
    if (verb == "wait") {
        if (auto u = need(2, "wait SECONDS")) return *u;
        if (!ParseFloat(w[1], f) || f < 0)
            return StepResult::Fail("wait: '" + w[1] + "' is not a number of seconds");
        return Wait(f);
    }
    if (verb == "frames") {
        if (auto u = need(2, "frames N")) return *u;
        if (!ParseInt(w[1], n) || n < 0)
            return StepResult::Fail("frames: '" + w[1] + "' is not a frame count");
        return Frames(n);
    }
    if (verb == "click") {
        if (auto u = need(2, "click PATH | click \"LABEL\"")) return *u;
        return Click(text(1), quoted(1));
    }
    if (verb == "press" || verb == "release") {
        if (auto u = need(2, "press PATH / release PATH")) return *u;
        return verb == "press" ? Press(text(1)) : Release(text(1));
    }
    if (verb == "slide") {
        if (auto u = need(3, "slide PATH VALUE")) return *u;
        if (!ParseFloat(w[2], f)) return StepResult::Fail("slide: '" + w[2] + "' is not a number");
        return Slide(text(1), f);
    }
    if (verb == "key") {
        if (w.size() != 3 || (w[2] != "down" && w[2] != "up"))
            return StepResult::Fail("usage: key NAME down|up");
        return Key(text(1), w[2] == "down");
    }
    if (verb == "axis") {
        if (auto u = need(3, "axis NAME VALUE")) return *u;
        if (!ParseFloat(w[2], f)) return StepResult::Fail("axis: '" + w[2] + "' is not a number");
        return Axis(text(1), f);
    }
    if (verb == "expect" && w.size() >= 2) {
        const std::string& what = w[1];
        if (what == "scene") {
            if (auto u = need(3, "expect scene NAME")) return *u;
            return ExpectScene(text(2));
        }
        if (what == "active" || what == "interactable") {
            if (w.size() != 4 || !ParseBool(w[3], b))
                return StepResult::Fail("usage: expect " + what + " PATH true|false");
            return what == "active" ? ExpectActive(text(2), b) : ExpectInteractable(text(2), b);
        }
        if (what == "text") {
            if (auto u = need(4, "expect text PATH \"TEXT\"")) return *u;
            return ExpectText(text(2), text(3));
        }
        if (what == "value") {
            if (auto u = need(4, "expect value PATH NUMBER")) return *u;
            if (!ParseFloat(w[3], f)) return StepResult::Fail("expect value: '" + w[3] + "' is not a number");
            return ExpectValue(text(2), f);
        }
        if (what == "position") {
            if (w.size() != 6 && w.size() != 7)
                return StepResult::Fail("usage: expect position PATH X Y Z [TOLERANCE]");
            float x = 0, y = 0, z = 0, tol = 0.5f;
            if (!ParseFloat(w[3], x) || !ParseFloat(w[4], y) || !ParseFloat(w[5], z) ||
                (w.size() == 7 && !ParseFloat(w[6], tol)))
                return StepResult::Fail("expect position: X, Y, Z and TOLERANCE are numbers");
            return ExpectPosition(text(2), x, y, z, tol);
        }
        if (what == "shown") {
            if (auto u = need(3, "expect shown \"TEXT\"")) return *u;
            return ExpectShown(text(2));
        }
        if (what == "pref" && w.size() >= 4) {
            if (w[2] == "int") {
                if (auto u = need(5, "expect pref int KEY VALUE")) return *u;
                if (!ParseInt(w[4], n))
                    return StepResult::Fail("expect pref int: '" + w[4] + "' is not an integer");
                return ExpectPrefInt(text(3), n);
            }
            if (w[2] == "string") {
                if (auto u = need(5, "expect pref string KEY \"TEXT\"")) return *u;
                return ExpectPrefString(text(3), text(4));
            }
            if (w[2] == "absent") {
                if (auto u = need(4, "expect pref absent KEY")) return *u;
                return ExpectPrefAbsent(text(3));
            }
        }
        return StepResult::Fail("unknown check '" + what +
                                "' (scene, active, interactable, text, shown, value, position, pref)");
    }
    if (verb == "set" && w.size() == 5 && w[1] == "pref") {
        if (w[2] == "int") {
            if (!ParseInt(w[4], n)) return StepResult::Fail("set pref int: '" + w[4] + "' is not an integer");
            return SetPrefInt(text(3), n);
        }
        if (w[2] == "string") return SetPrefString(text(3), text(4));
    }
    if (verb == "set")
        return StepResult::Fail("usage: set pref int KEY VALUE | set pref string KEY \"TEXT\"");
    if (verb == "dump" && w.size() >= 2) {
        if (w[1] == "prefs" && w.size() == 2) return DumpPrefs();
        if (w[1] == "tree" && w.size() <= 3) return DumpTree(w.size() == 3 ? text(2) : std::string());
        if (w[1] == "scene" && w.size() == 2) return DumpScene();
        if (w[1] == "object" && w.size() == 3) return DumpObject(text(2));
    }
    // Service verbs (clock, ads, app) live in their own file until the driver has a verb registry.
    std::vector<std::string> plain;
    for (size_t i = 0; i < w.size(); ++i) plain.push_back(text(i));
    if (auto r = RunServiceVerb(world_, plain)) return *r;
    return StepResult::Fail(
        "unknown command '" + verb +
        "' (wait, frames, click, press, release, slide, key, axis, expect, set, dump, clock, ads, app)");
}

int Automation::RunScriptText(std::string_view text, std::string_view fileName, std::ostream& out) {
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        StepResult r = RunLine(line);
        if (!r.ok) {
            out << fileName << ":" << number << ": " << line << "\n  " << r.message << "\n";
            return 1;
        }
        if (!r.message.empty()) out << r.message;
    }
    out << fileName << ": passed (" << number << " lines)\n";
    return 0;
}

int Automation::RunScript(const std::filesystem::path& file, std::ostream& out) {
    std::ifstream in(file);
    if (!in) {
        out << file.string() << ": cannot read the script\n";
        return 1;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    return RunScriptText(buf.str(), file.string(), out);
}

}  // namespace app
