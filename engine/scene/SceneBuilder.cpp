#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

constexpr int kSelfScope = -3;  // "the root about to be made is its own scope"
constexpr int kSceneRoot = -1;
constexpr int kNowhere = -2;

const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "transform", "components", "children"};
const char* const kInstanceKeys[] = {"template",  "name",       "tag",      "layer",    "active",
                                     "transform", "components", "children", "overrides"};
const char* const kRepeatKeys[] = {"count", "from", "var", "rows", "layout"};
const char* const kBindingKeys[] = {"target", "component", "method", "arg", "dynamic"};

template <size_t N>
bool IsOneOf(std::string_view key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}
template <size_t N>
std::string Join(const char* const (&keys)[N]) {
    std::string out;
    for (const char* k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

bool IsObjectProp(std::string_view key) {
    return IsOneOf(key, kObjectKeys);
}

std::string Show(const Json& v) {
    std::string s = v.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

const char* JsonKind(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::string:
            return "text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an integer";
    }
}

std::string ComponentNames(const GameObject* go) {
    std::string out;
    for (auto& c : go->components()) out += (out.empty() ? "" : ", ") + c->typeInfo().name;
    return out;
}

bool ReadFloats(const Json& v, size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

std::optional<Vector3> ReadVector3(const Json& v) {
    float f[3];
    if (!ReadFloats(v, 3, f)) return std::nullopt;
    return Vector3{f[0], f[1], f[2]};
}

// Euler degrees [x, y, z] or a quaternion [x, y, z, w].
std::optional<Quaternion> ReadRotation(const Json& v) {
    float f[4];
    if (ReadFloats(v, 3, f)) return Quaternion::Euler(f[0], f[1], f[2]);
    if (ReadFloats(v, 4, f)) return Quaternion(f[0], f[1], f[2], f[3]).normalized();
    return std::nullopt;
}

void WriteInt(void* addr, size_t size, long long value) {
    switch (size) {
        case 1:
            *static_cast<int8_t*>(addr) = static_cast<int8_t>(value);
            break;
        case 2:
            *static_cast<int16_t*>(addr) = static_cast<int16_t>(value);
            break;
        case 8:
            *static_cast<int64_t*>(addr) = static_cast<int64_t>(value);
            break;
        default:
            *static_cast<int32_t*>(addr) = static_cast<int32_t>(value);
            break;
    }
}

// Writes a value of one of the plain kinds; the text of the error otherwise.
std::optional<std::string> WritePlain(FieldKind kind, size_t size, void* addr, const Json& v) {
    switch (kind) {
        case FieldKind::Int: {
            if (!v.is_number_integer())
                return std::string("expected an integer, got ") + JsonKind(v) + " " + Show(v);
            long long n = v.get<long long>();
            if (size == 4 &&
                (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()))
                return "integer " + Show(v) + " is out of range";
            WriteInt(addr, size, n);
            return std::nullopt;
        }
        case FieldKind::Float:
            if (!v.is_number()) return std::string("expected a number, got ") + JsonKind(v) + " " + Show(v);
            if (size == 8)
                *static_cast<double*>(addr) = v.get<double>();
            else
                *static_cast<float*>(addr) = v.get<float>();
            return std::nullopt;
        case FieldKind::Bool:
            if (!v.is_boolean())
                return std::string("expected true or false, got ") + JsonKind(v) + " " + Show(v);
            *static_cast<bool*>(addr) = v.get<bool>();
            return std::nullopt;
        case FieldKind::String:
            // A number is taken as its text, so a repeat table's "{i}" can fill a label.
            if (v.is_number()) {
                *static_cast<std::string*>(addr) = v.dump();
                return std::nullopt;
            }
            if (!v.is_string()) return std::string("expected text, got ") + JsonKind(v) + " " + Show(v);
            *static_cast<std::string*>(addr) = v.get<std::string>();
            return std::nullopt;
        case FieldKind::Vector2: {
            float f[2];
            if (!ReadFloats(v, 2, f)) return "expected [x, y], got " + Show(v);
            *static_cast<Vector2*>(addr) = Vector2{f[0], f[1]};
            return std::nullopt;
        }
        case FieldKind::Vector3: {
            auto p = ReadVector3(v);
            if (!p) return "expected [x, y, z], got " + Show(v);
            *static_cast<Vector3*>(addr) = *p;
            return std::nullopt;
        }
        case FieldKind::Quaternion: {
            auto q = ReadRotation(v);
            if (!q) return "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got " + Show(v);
            *static_cast<Quaternion*>(addr) = *q;
            return std::nullopt;
        }
        case FieldKind::Color: {
            float f[4] = {0, 0, 0, 1};
            if (v.is_string()) {
                auto c = Color::FromHexOpt(v.get<std::string>());
                if (!c) return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Show(v);
                *static_cast<Color*>(addr) = *c;
                return std::nullopt;
            }
            if (!ReadFloats(v, 4, f) && !ReadFloats(v, 3, f))
                return "expected a colour \"#RRGGBBAA\" or [r, g, b, a], got " + Show(v);
            *static_cast<Color*>(addr) = Color{f[0], f[1], f[2], f[3]};
            return std::nullopt;
        }
        default:
            return std::string("this kind of field cannot be set here");
    }
}

// "{var}" substitution for repeat tables. A string that is exactly "{var}" takes the variable's own
// JSON value (so an integer stays an integer); elsewhere the value's text is spliced in.
std::string ValueText(const Json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

std::string SubstituteText(const std::string& s, const std::map<std::string, Json>& vars) {
    if (s.find('{') == std::string::npos) return s;
    std::string out = s;
    for (auto& [name, value] : vars) {
        const std::string token = "{" + name + "}";
        const std::string text = ValueText(value);
        for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + text.size()))
            out.replace(at, token.size(), text);
    }
    return out;
}

Json Substitute(const Json& j, const std::map<std::string, Json>& vars) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.size() > 2 && s.front() == '{' && s.back() == '}') {
            auto it = vars.find(s.substr(1, s.size() - 2));
            if (it != vars.end()) return it->second;
        }
        return SubstituteText(s, vars);
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& e : j) out.push_back(Substitute(e, vars));
        return out;
    }
    if (j.is_object()) {
        // A nested repeat shadows the variables it defines itself.
        const std::map<std::string, Json>* use = &vars;
        std::map<std::string, Json> inner;
        if (auto it = j.find("repeat"); it != j.end() && it->is_object()) {
            inner = vars;
            inner.erase(it->contains("var") && (*it)["var"].is_string() ? (*it)["var"].get<std::string>()
                                                                        : "i");
            if (auto rows = it->find("rows"); rows != it->end() && rows->is_array())
                for (const auto& row : *rows)
                    if (row.is_object())
                        for (auto& [k, v] : row.items()) inner.erase(k);
            use = &inner;
        }
        Json out = Json::object();
        for (auto& [k, v] : j.items()) {
            const auto& vs = (k == "repeat") ? *use : vars;
            out[SubstituteText(k, vars)] = Substitute(v, vs);
        }
        return out;
    }
    return j;
}

bool ValidName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.front() != '.';
}

std::optional<std::filesystem::path> FindJsonFile(const std::filesystem::path& dir, std::string_view name) {
    if (!ValidName(name)) return std::nullopt;
    std::error_code ec;
    const std::string fileName = std::string(name) + ".json";
    auto direct = dir / fileName;
    if (std::filesystem::is_regular_file(direct, ec)) return direct;
    if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
    std::vector<std::filesystem::path> found;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().filename() == fileName) found.push_back(it->path());
    if (found.empty()) return std::nullopt;
    if (found.size() > 1) {
        // Two files of one name would make the result depend on the folder layout.
        std::sort(found.begin(), found.end());
        Log().error("content name '{}' is ambiguous: {} and {} (rename one)", name, found[0].string(),
                    found[1].string());
        return std::nullopt;
    }
    return found.front();
}

// A content file (scene or template); far beyond the game's own content.
constexpr size_t kMaxContentBytes = size_t{64} << 20;

// At most one byte past the size limit is read, so the parse refuses a huge file (or a device
// without end) at once.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buf[1 << 16];
    while (text.size() <= kMaxContentBytes && in.read(buf, sizeof buf).gcount() > 0)
        text.append(buf, static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    if (text.size() > kMaxContentBytes + 1) text.resize(kMaxContentBytes + 1);
    return text;
}

}  // namespace

std::optional<std::filesystem::path> FindContentJson(const std::filesystem::path& dir,
                                                     std::string_view name) {
    return FindJsonFile(dir, name);
}
std::optional<std::string> ReadContentFile(const std::filesystem::path& file) {
    return ReadFile(file);
}
bool IsValidContentName(std::string_view name) {
    return ValidName(name);
}

SceneBuilder::SceneBuilder(SceneSystem& scenes, World& world)
    : scenes_(scenes), world_(world), assets_(world.GetSystem<AssetDatabase>()) {}

namespace {

// Limits that keep hostile or broken content an error instead of a crash: the builder and the JSON
// library recurse per level, and a repeat table multiplies what it holds.
constexpr int kMaxJsonDepth = 200;
constexpr int kMaxObjectDepth = 64;
constexpr long long kMaxRepeatCount = 10000;
constexpr size_t kMaxObjects = 100000;
// Values in one content file; far beyond the game's own content.
constexpr size_t kMaxJsonValues = 4000000;
constexpr size_t kMaxQuoted = 120;

// At most `kMaxQuoted` characters of text a message quotes from content.
std::string Bounded(std::string_view text) {
    if (text.size() <= kMaxQuoted) return std::string(text);
    return std::string(text.substr(0, kMaxQuoted / 2)) + " ... " +
           std::string(text.substr(text.size() - kMaxQuoted / 2 + 5));
}

struct TooDeep : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where the parser is, as "[0].components.Image.color[2]", kept from the parser's events.
class JsonPosition {
public:
    void Open(bool array) { frames_.push_back({array, 0, {}}); }
    void Key(const std::string& key) {
        if (!frames_.empty()) frames_.back().key = key;
    }
    void Close() {
        if (!frames_.empty()) frames_.pop_back();
        Value();
    }
    void Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    size_t depth() const { return frames_.size(); }
    /// In a list of scene objects (a document's root list, its "objects" or an object's "children").
    bool InObjectList() const {
        if (frames_.empty() || !frames_.back().array) return false;
        if (frames_.size() == 1) return true;
        const std::string& key = frames_[frames_.size() - 2].key;
        return key == "children" || (frames_.size() == 2 && key == "objects");
    }
    std::string Text() const {
        std::string out;
        for (const Frame& f : frames_) {
            if (f.array)
                out += "[" + std::to_string(f.index) + "]";
            else if (!f.key.empty())
                out += (out.empty() ? "" : ".") + f.key;
        }
        return Bounded(out);
    }

private:
    struct Frame {
        bool array;
        size_t index;
        std::string key;
    };
    std::vector<Frame> frames_;
};

// Builds the document as the library's own DOM parser does, checking the limits on the way in, so
// a hostile file is refused after reading it once (the library's callback parser rescans a parent
// list after each of its entries: quadratic in a long list).
class LimitedDomParser {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
    explicit LimitedDomParser(Json& root) : dom_(root) {}
    const JsonPosition& position() const { return position_; }

    bool null() { return Leaf() && dom_.null(); }
    bool boolean(bool v) { return Leaf() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Leaf() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Leaf() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return Leaf() && dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) { return Leaf() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return Leaf() && dom_.binary(v); }
    bool start_object(std::size_t n) {
        if (position_.InObjectList() && ++objects_ > kMaxObjects)
            throw TooDeep("more than " + std::to_string(kMaxObjects) + " objects");
        Count();
        position_.Open(false);
        if (position_.depth() > static_cast<size_t>(kMaxJsonDepth))
            throw TooDeep("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return dom_.start_object(n);
    }
    bool key(Json::string_t& k) {
        position_.Key(k);
        return dom_.key(k);
    }
    bool end_object() {
        position_.Close();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        Count();
        position_.Open(true);
        if (position_.depth() > static_cast<size_t>(kMaxJsonDepth))
            throw TooDeep("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return dom_.start_array(n);
    }
    bool end_array() {
        position_.Close();
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& ex) {
        return dom_.parse_error(at, token, ex);
    }

private:
    void Count() {
        if (++values_ > kMaxJsonValues)
            throw TooDeep("more than " + std::to_string(kMaxJsonValues) + " values");
    }
    bool Leaf() {
        Count();
        position_.Value();
        return true;
    }

    Dom dom_;
    JsonPosition position_;
    size_t values_ = 0;
    size_t objects_ = 0;
};

}  // namespace

std::optional<Json> SceneBuilder::Parse(std::string_view text, const std::string& displayFile,
                                        std::vector<SceneError>& errors) {
    Json root;
    LimitedDomParser sax(root);
    auto fail = [&](std::string message) {
        errors.push_back(
            {SceneErrorKind::MalformedJson, displayFile, {}, sax.position().Text(), std::move(message)});
        return std::nullopt;
    };
    if (text.size() > kMaxContentBytes)
        return fail("the file is larger than " + std::to_string(kMaxContentBytes / (1024 * 1024)) + " MB");
    try {
        Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true, true);
        return root;
    } catch (const TooDeep& e) {
        return fail(e.what());
    } catch (const Json::out_of_range& e) {
        // Only a number beyond double range gets here; nlohmann quotes the whole token.
        std::string what = e.what();
        auto quote = what.find('\'');
        std::string token = quote == std::string::npos ? std::string() : what.substr(quote + 1);
        if (!token.empty() && token.back() == '\'') token.pop_back();
        return fail("number out of range: " + Bounded(token));
    } catch (const Json::parse_error& e) {
        // Line and column of the byte where parsing stopped.
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        errors.push_back({SceneErrorKind::MalformedJson,
                          displayFile,
                          {},
                          {},
                          "malformed JSON at line " + std::to_string(line) + ", column " +
                              std::to_string(column) + ": " + Bounded(what)});
        return std::nullopt;
    } catch (const Json::exception& e) {
        return fail(Bounded(e.what()));
    }
}

void SceneBuilder::Error(SceneErrorKind kind, const std::string& file, int node, std::string field,
                         std::string message) {
    std::string path = node >= 0 ? NodePath(node) : std::string();
    if (path.size() > 4 * kMaxQuoted)
        path = path.substr(0, 2 * kMaxQuoted) + " ... " + path.substr(path.size() - 2 * kMaxQuoted);
    errors_.push_back({kind, file, std::move(path), std::move(field), std::move(message)});
}

std::string SceneBuilder::NodePath(int node) const {
    std::string p;
    for (int n = node; n >= 0; n = nodes_[static_cast<size_t>(n)].parent)
        p = "/" + nodes_[static_cast<size_t>(n)].name + p;
    return p;
}

// ---- expansion ----------------------------------------------------------------------------------

int SceneBuilder::NewNode(int parent, const std::string& file) {
    int idx = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_.back().parent = parent;
    nodes_.back().file = file;
    nodes_.back().name = "GameObject";
    if (parent >= 0) nodes_[static_cast<size_t>(parent)].children.push_back(idx);
    return idx;
}

void SceneBuilder::ExpandList(const Json& list, const std::string& file, int scope, int parent,
                              const char* what) {
    if (!list.is_array()) {
        Error(SceneErrorKind::BadStructure, file, parent, {},
              std::string("\"") + what + "\" must be a list of objects");
        return;
    }
    for (const auto& entry : list) {
        if (entry.is_object() && entry.contains("repeat"))
            ExpandRepeat(entry, file, scope, parent);
        else
            ExpandObject(entry, file, scope, parent);
    }
}

void SceneBuilder::ExpandRepeat(const Json& entry, const std::string& file, int scope, int parent) {
    if (entry.size() != 1) {
        Error(SceneErrorKind::BadStructure, file, parent, {}, "a \"repeat\" entry must have no other keys");
        return;
    }
    const Json& r = entry["repeat"];
    if (!r.is_object()) {
        Error(SceneErrorKind::BadStructure, file, parent, {}, "\"repeat\" must be an object");
        return;
    }
    Json body = Json::object();
    if (r.contains("object")) {
        body = r["object"];
        for (auto& [k, v] : r.items())
            if (k != "object" && !IsOneOf(k, kRepeatKeys))
                Error(SceneErrorKind::BadStructure, file, parent, {},
                      "repeat: unknown key '" + k + "' next to \"object\" (known: " + Join(kRepeatKeys) +
                          ", object)");
    } else {
        for (auto& [k, v] : r.items())
            if (!IsOneOf(k, kRepeatKeys)) body[k] = v;
    }
    std::string var = "i";
    if (r.contains("var")) {
        if (!r["var"].is_string())
            Error(SceneErrorKind::WrongType, file, parent, "repeat.var", "expected text");
        else
            var = r["var"].get<std::string>();
    }
    long long from = 1;
    if (r.contains("from")) {
        if (!r["from"].is_number_integer())
            Error(SceneErrorKind::WrongType, file, parent, "repeat.from", "expected an integer");
        else
            from = r["from"].get<long long>();
    }
    const Json* rows = nullptr;
    if (r.contains("rows")) {
        if (!r["rows"].is_array())
            Error(SceneErrorKind::WrongType, file, parent, "repeat.rows", "expected a list of objects");
        else
            rows = &r["rows"];
    }
    long long count = -1;
    if (r.contains("count")) {
        if (!r["count"].is_number_integer() || r["count"].get<long long>() < 0)
            Error(SceneErrorKind::WrongType, file, parent, "repeat.count", "expected a whole number");
        else
            count = r["count"].get<long long>();
    }
    if (count > kMaxRepeatCount) {
        Error(SceneErrorKind::BadStructure, file, parent, "repeat.count",
              std::to_string(count) + " is more than the " + std::to_string(kMaxRepeatCount) +
                  " a repeat may make");
        return;
    }
    if (rows) {
        if (count >= 0 && count != static_cast<long long>(rows->size())) {
            Error(SceneErrorKind::BadStructure, file, parent, "repeat.count",
                  "count " + std::to_string(count) + " differs from the " + std::to_string(rows->size()) +
                      " rows");
            return;
        }
        count = static_cast<long long>(rows->size());
    }
    if (count < 0) {
        Error(SceneErrorKind::BadStructure, file, parent, {}, "repeat: give \"count\" or \"rows\"");
        return;
    }
    std::optional<Vector3> start, step;
    if (r.contains("layout")) {
        const Json& l = r["layout"];
        if (l.is_object()) {
            start = l.contains("start") ? ReadVector3(l["start"]) : std::optional<Vector3>(Vector3{});
            step = l.contains("step") ? ReadVector3(l["step"]) : std::optional<Vector3>(Vector3{});
        }
        if (!start || !step) {
            Error(SceneErrorKind::WrongType, file, parent, "repeat.layout",
                  "expected {\"start\": [x, y, z], \"step\": [dx, dy, dz]}");
            return;
        }
    }
    for (long long k = 0; k < count && !tooManyObjects_; ++k) {
        std::map<std::string, Json> vars;
        vars[var] = from + k;
        if (rows) {
            const Json& row = (*rows)[static_cast<size_t>(k)];
            if (!row.is_object()) {
                Error(SceneErrorKind::WrongType, file, parent, "repeat.rows[" + std::to_string(k) + "]",
                      "expected an object");
                continue;
            }
            for (auto& [name, value] : row.items()) vars[name] = value;
        }
        int idx = ExpandObject(Substitute(body, vars), file, scope, parent);
        if (idx >= 0 && start)
            nodes_[static_cast<size_t>(idx)].position = *start + *step * static_cast<float>(k);
    }
}

bool SceneBuilder::RoomForObject(const std::string& file, int parent) {
    if (tooManyObjects_) return false;
    if (nodes_.size() >= kMaxObjects) {
        tooManyObjects_ = true;
        Error(SceneErrorKind::BadStructure, file, parent, {},
              "the file expands to more than " + std::to_string(kMaxObjects) + " objects");
        return false;
    }
    int depth = 1;
    for (int n = parent; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) ++depth;
    if (depth > kMaxObjectDepth) {
        Error(SceneErrorKind::BadStructure, file, parent, {},
              "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return false;
    }
    return true;
}

int SceneBuilder::ExpandObject(const Json& j, const std::string& file, int scope, int parent) {
    if (!j.is_object()) {
        Error(SceneErrorKind::BadStructure, file, parent, {},
              "an object entry must be a JSON object, got " + Show(j));
        return -1;
    }
    if (j.contains("template")) return ExpandInstance(j, file, scope, parent);
    if (!RoomForObject(file, parent)) return -1;
    int idx = NewNode(parent, file);
    if (scope == kSelfScope) scope = idx;
    if (auto it = j.find("name"); it != j.end() && it->is_string())
        nodes_[static_cast<size_t>(idx)].name = *it;
    for (auto& [k, v] : j.items())
        if (!IsOneOf(k, kObjectKeys))
            Error(SceneErrorKind::BadStructure, file, idx, {},
                  "unknown key '" + k + "' (known: " + Join(kObjectKeys) +
                      ", or \"template\" with \"overrides\")");
    if (!j.contains("name")) Error(SceneErrorKind::BadStructure, file, idx, {}, "an object needs a \"name\"");
    ApplyProps(idx, j, file, scope, false);
    return idx;
}

int SceneBuilder::ExpandInstance(const Json& j, const std::string& file, int scope, int parent) {
    const Json& tj = j["template"];
    if (!tj.is_string()) {
        Error(SceneErrorKind::WrongType, file, parent, "template", "expected a template name");
        return -1;
    }
    const std::string name = tj.get<std::string>();
    for (auto& [k, v] : j.items())
        if (!IsOneOf(k, kInstanceKeys))
            Error(SceneErrorKind::BadStructure, file, parent, {},
                  "template instance '" + name + "': unknown key '" + k + "' (known: " + Join(kInstanceKeys) +
                      ")");
    auto def = FindTemplate(name);
    if (!def) {
        std::string where = parent >= 0 ? NodePath(parent) + "/" : "/";
        errors_.push_back(
            {SceneErrorKind::MissingTemplate, file,
             where + (j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : name),
             "template",
             "no template '" + name + "' (looked in the scene's \"templates\" and templates/" + name +
                 ".json)"});
        return -1;
    }
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
        std::string chain;
        for (auto& t : templateStack_) chain += t + " -> ";
        errors_.push_back({SceneErrorKind::TemplateCycle, file,
                           parent >= 0 ? NodePath(parent) : std::string(), "template",
                           "template cycle: " + chain + name});
        return -1;
    }
    templateStack_.push_back(name);
    int root = ExpandObject(*def->json, def->file, kSelfScope, parent);
    templateStack_.pop_back();
    if (root < 0) return -1;
    if (scope == kSelfScope) scope = root;
    ApplyProps(root, j, file, scope, true);
    if (j.contains("overrides")) ApplyOverrides(root, j["overrides"], file, scope);
    return root;
}

void SceneBuilder::ApplyProps(int node, const Json& j, const std::string& file, int scope, bool merge) {
    auto n = [&]() -> Node& { return nodes_[static_cast<size_t>(node)]; };
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string() && !it->get<std::string>().empty())
            n().name = it->get<std::string>();
        else
            Error(SceneErrorKind::WrongType, file, node, "name", "expected a non-empty text");
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string())
            n().tag = it->get<std::string>();
        else
            Error(SceneErrorKind::WrongType, file, node, "tag", "expected text, got " + Show(*it));
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32)
            n().layer = it->get<int>();
        else
            Error(SceneErrorKind::WrongType, file, node, "layer",
                  "expected an integer 0..31, got " + Show(*it));
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            n().active = it->get<bool>();
        else
            Error(SceneErrorKind::WrongType, file, node, "active",
                  "expected true or false, got " + Show(*it));
    }
    if (auto it = j.find("transform"); it != j.end()) ApplyTransform(node, *it, file);
    if (auto it = j.find("components"); it != j.end()) AddComponents(node, *it, file, scope, merge);
    if (auto it = j.find("children"); it != j.end()) ExpandList(*it, file, scope, node, "children");
}

void SceneBuilder::ApplyOverrides(int root, const Json& overrides, const std::string& file, int scope) {
    if (!overrides.is_object()) {
        Error(SceneErrorKind::WrongType, file, root, "overrides", "expected an object");
        return;
    }
    auto overrideObject = [&](int node, const Json& o, const std::string& key) {
        if (!o.is_object()) {
            Error(SceneErrorKind::WrongType, file, node, "overrides." + key, "expected an object");
            return;
        }
        for (auto& [k, v] : o.items()) {
            if (IsObjectProp(k)) continue;
            // Any other key names a component already on the object.
            CompNode* comp = nullptr;
            for (auto& c : nodes_[static_cast<size_t>(node)].comps)
                if (c.type == k) {
                    comp = &c;
                    break;
                }
            if (!comp) {
                std::string has;
                for (auto& c : nodes_[static_cast<size_t>(node)].comps)
                    has += (has.empty() ? "" : ", ") + c.type;
                Error(TypeRegistry::Find(k) ? SceneErrorKind::BadStructure : SceneErrorKind::UnknownClass,
                      file, node, k,
                      "no " + k + " component to override here (it has: " + (has.empty() ? "none" : has) +
                          "); add new ones under \"components\"");
                continue;
            }
            MergeFields(*comp, node, v, file, scope);
        }
        ApplyProps(node, o, file, scope, true);
    };
    Json rootProps = Json::object();
    for (auto& [k, v] : overrides.items()) {
        if (!k.empty() && k[0] == '/') {
            int target = k == "/" ? root : ResolvePath("~" + k, root, root);
            if (target < 0) {
                Error(SceneErrorKind::BadReference, file, root, "overrides",
                      "no object at '" + k + "' inside this template instance");
                continue;
            }
            overrideObject(target, v, k);
        } else {
            rootProps[k] = v;
        }
    }
    if (!rootProps.empty()) overrideObject(root, rootProps, "/");
}

void SceneBuilder::ApplyTransform(int node, const Json& t, const std::string& file) {
    if (!t.is_object()) {
        Error(SceneErrorKind::WrongType, file, node, "transform",
              "expected {\"position\", \"rotation\", \"scale\"}");
        return;
    }
    Node& n = nodes_[static_cast<size_t>(node)];
    for (auto& [k, v] : t.items()) {
        if (k == "position") {
            if (auto p = ReadVector3(v))
                n.position = *p;
            else
                Error(SceneErrorKind::WrongType, file, node, "transform.position",
                      "expected [x, y, z], got " + Show(v));
        } else if (k == "rotation") {
            if (auto q = ReadRotation(v))
                n.rotation = *q;
            else
                Error(SceneErrorKind::WrongType, file, node, "transform.rotation",
                      "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got " + Show(v));
        } else if (k == "scale") {
            if (v.is_number())
                n.scale = Vector3::one() * v.get<float>();
            else if (auto s = ReadVector3(v))
                n.scale = *s;
            else
                Error(SceneErrorKind::WrongType, file, node, "transform.scale",
                      "expected [x, y, z] or a number, got " + Show(v));
        } else {
            Error(SceneErrorKind::UnknownField, file, node, "transform." + k,
                  "unknown field (known: position, rotation, scale)");
        }
    }
}

void SceneBuilder::AddComponents(int node, const Json& comps, const std::string& file, int scope,
                                 bool merge) {
    auto addOne = [&](const std::string& type, const Json& fields) {
        CompNode* target = nullptr;
        if (merge)
            for (auto& c : nodes_[static_cast<size_t>(node)].comps)
                if (c.type == type) {
                    target = &c;
                    break;
                }
        if (!target) {
            nodes_[static_cast<size_t>(node)].comps.push_back({type, {}, file});
            target = &nodes_[static_cast<size_t>(node)].comps.back();
        }
        MergeFields(*target, node, fields, file, scope);
    };
    if (comps.is_object()) {
        for (auto& [k, v] : comps.items()) addOne(k, v);
    } else if (comps.is_array()) {
        for (const auto& e : comps) {
            if (!e.is_object() || e.size() != 1) {
                Error(SceneErrorKind::BadStructure, file, node, "components",
                      "each list entry is {\"ClassName\": {fields}}, got " + Show(e));
                continue;
            }
            addOne(e.begin().key(), e.begin().value());
        }
    } else {
        Error(SceneErrorKind::WrongType, file, node, "components",
              "expected {\"ClassName\": {fields}, ...} or a list of such entries");
    }
}

void SceneBuilder::MergeFields(CompNode& comp, int node, const Json& fields, const std::string& file,
                               int scope) {
    if (!fields.is_object()) {
        Error(SceneErrorKind::WrongType, file, node, comp.type,
              "expected an object of field values, got " + Show(fields));
        return;
    }
    for (auto& [k, v] : fields.items()) {
        auto it = std::find_if(comp.fields.begin(), comp.fields.end(),
                               [&](const FieldValue& f) { return f.name == k; });
        if (it != comp.fields.end())
            *it = FieldValue{k, v, file, scope};
        else
            comp.fields.push_back(FieldValue{k, v, file, scope});
    }
}

std::optional<SceneBuilder::TemplateDef> SceneBuilder::FindTemplate(std::string_view name) {
    if (auto it = localTemplates_.find(name); it != localTemplates_.end())
        return TemplateDef{it->second.first, it->second.second, file_ + "#" + std::string(name)};
    auto it = templateFiles_.find(name);
    if (it == templateFiles_.end()) {
        Json doc;  // stays null when there is no such file
        std::string display;
        if (auto path = FindJsonFile(scenes_.contentRoot() / "templates", name)) {
            display = scenes_.DisplayPath(*path);
            if (auto text = ReadFile(*path)) {
                if (auto parsed = Parse(*text, display, errors_))
                    doc = std::move(*parsed);
                else
                    doc = Json::object({{"name", std::string(name)}});  // reported already; keep going
            }
        }
        it = templateFiles_.emplace(std::string(name), std::make_pair(std::move(doc), display)).first;
    }
    if (it->second.first.is_null()) return std::nullopt;
    return TemplateDef{&it->second.first, it->second.second, std::string(name)};
}

int SceneBuilder::ChildNamed(int node, std::string_view name) const {
    if (node == kSceneRoot) {
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].parent < 0 && nodes_[i].name == name) return static_cast<int>(i);
        return kNowhere;
    }
    for (int c : nodes_[static_cast<size_t>(node)].children)
        if (nodes_[static_cast<size_t>(c)].name == name) return c;
    return kNowhere;
}

int SceneBuilder::ResolvePath(std::string_view path, int holder, int scope) const {
    int at;
    std::string_view rest;
    if (!path.empty() && path[0] == '/') {
        at = kSceneRoot;
        rest = path.substr(1);
    } else if (!path.empty() && path[0] == '~') {
        if (path.size() > 1 && path[1] != '/') return kNowhere;
        at = scope >= 0 ? scope : kSceneRoot;
        rest = path.substr(std::min<size_t>(2, path.size()));
    } else if (path == "." || path == ".." || path.substr(0, 2) == "./" || path.substr(0, 3) == "../") {
        at = holder;
        rest = path;
    } else {
        return kNowhere;
    }
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (at < 0) return kNowhere;
            at = nodes_[static_cast<size_t>(at)].parent;
            continue;
        }
        at = ChildNamed(at, part);
        if (at == kNowhere) return kNowhere;
    }
    return at;
}

// ---- building -----------------------------------------------------------------------------------

void SceneBuilder::BuildScene(const Json& doc, const std::string& displayFile, int sceneId) {
    file_ = displayFile;
    const Json* objects = nullptr;
    if (doc.is_array()) {
        objects = &doc;
    } else if (doc.is_object()) {
        for (auto& [k, v] : doc.items())
            if (k != "objects" && k != "templates")
                errors_.push_back({SceneErrorKind::BadStructure,
                                   displayFile,
                                   {},
                                   {},
                                   "unknown top-level key '" + k + "' (known: objects, templates)"});
        if (auto it = doc.find("templates"); it != doc.end()) {
            if (!it->is_object())
                errors_.push_back({SceneErrorKind::WrongType,
                                   displayFile,
                                   {},
                                   "templates",
                                   "expected {\"Name\": {object}, ...}"});
            else
                for (auto& [name, def] : it->items()) localTemplates_[name] = {&def, displayFile};
        }
        if (auto it = doc.find("objects"); it != doc.end()) objects = &*it;
    } else {
        errors_.push_back({SceneErrorKind::BadStructure,
                           displayFile,
                           {},
                           {},
                           "a scene is {\"objects\": [...], \"templates\": {...}} or a list of objects"});
    }
    if (objects) ExpandList(*objects, displayFile, kSceneRoot, -1, "objects");
    Build(sceneId);
    for (const Pending& p : pending_) ResolvePending(p);
}

GameObject* SceneBuilder::HiddenTemplate(std::string_view name) {
    auto def = FindTemplate(name);
    if (!def) return nullptr;
    if (GameObject* cached = scenes_.FindHiddenTemplate(def->key)) return cached;
    SceneBuilder sub(scenes_, world_);
    sub.file_ = file_;
    sub.localTemplates_ = localTemplates_;
    sub.hiddenKey_ = def->key;
    WorldAccess::ConstructionScope scope(world_);
    Json instance = Json::object({{"template", std::string(name)}});
    int root = sub.ExpandObject(instance, def->file, kSceneRoot, -1);
    GameObject* made = nullptr;
    if (root >= 0) {
        auto roots = sub.Build(World::kTemplateScene);
        made = roots.empty() ? nullptr : roots.front();
        // Registered before references resolve, so a template may point at itself.
        if (made) scenes_.SetHiddenTemplate(def->key, made);
        for (const Pending& p : sub.pending_) sub.ResolvePending(p);
    }
    if (!sub.errors_.empty()) {
        if (made) {
            scenes_.ForgetHiddenTemplate(def->key);
            world_.DestroyImmediate(made);
        }
        errors_.insert(errors_.end(), sub.errors_.begin(), sub.errors_.end());
        return nullptr;
    }
    return made;
}

std::vector<GameObject*> SceneBuilder::Build(int sceneId) {
    std::vector<GameObject*> roots;
    objects_.assign(nodes_.size(), nullptr);
    std::vector<std::vector<Component*>> comps(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        GameObject* go = world_.CreateGameObject(n.name, sceneId);
        objects_[i] = go;
        if (n.parent >= 0)
            go->transform()->SetParent(objects_[static_cast<size_t>(n.parent)]->transform(), false);
        else
            roots.push_back(go);
        go->SetTag(n.tag);
        go->SetLayer(n.layer);
        go->transform()->SetLocalPosition(n.position);
        go->transform()->SetLocalRotation(n.rotation);
        go->transform()->SetLocalScale(n.scale);
        go->SetActive(n.active);
        for (const CompNode& c : n.comps) {
            const TypeInfo* type = TypeRegistry::Find(c.type);
            Component* made = nullptr;
            if (!type) {
                Error(SceneErrorKind::UnknownClass, c.file, static_cast<int>(i), c.type,
                      "unknown class '" + c.type + "'");
            } else if (type == &Transform::StaticType()) {
                Error(SceneErrorKind::BadStructure, c.file, static_cast<int>(i), c.type,
                      "set the transform with \"transform\": {\"position\", \"rotation\", \"scale\"}");
            } else if (!type->IsA(Component::StaticType()) || !type->addTo) {
                Error(SceneErrorKind::UnknownClass, c.file, static_cast<int>(i), c.type,
                      c.type + " is not a component class that can be added to an object");
            } else {
                made = go->AddComponent(*type);
            }
            comps[i].push_back(made);
        }
    }
    for (size_t i = 0; i < nodes_.size(); ++i)
        for (size_t k = 0; k < nodes_[i].comps.size(); ++k) {
            Component* c = comps[i][k];
            if (!c) continue;
            const CompNode& cn = nodes_[i].comps[k];
            // Fields with setters last, so a setter sees the component's other values (a slider's range).
            std::vector<const FieldValue*> order;
            for (const FieldValue& v : cn.fields) order.push_back(&v);
            std::stable_partition(order.begin(), order.end(), [&](const FieldValue* v) {
                const FieldInfo* f = c->typeInfo().FindField(v->name);
                return !f || !f->hasSetter();
            });
            for (const FieldValue* vp : order) {
                const FieldValue& v = *vp;
                const std::string label = cn.type + "." + v.name;
                if (v.name == "enabled") {
                    if (v.value.is_boolean())
                        c->SetEnabled(v.value.get<bool>());
                    else
                        Error(SceneErrorKind::WrongType, v.file, static_cast<int>(i), label,
                              "expected true or false");
                    continue;
                }
                const FieldInfo* f = c->typeInfo().FindField(v.name);
                if (!f) {
                    Error(SceneErrorKind::UnknownField, v.file, static_cast<int>(i), label,
                          "unknown field (known: " + c->typeInfo().KnownFields() + ")");
                    continue;
                }
                SetField(c, *f, v, static_cast<int>(i), label);
            }
        }
    return roots;
}

void SceneBuilder::SetField(Component* c, const FieldInfo& f, const FieldValue& v, int node,
                            const std::string& label) {
    void* addr = f.address(c);
    auto defer = [&](void* a, FieldKind kind, std::string lab) {
        pending_.push_back(Pending{a, kind, &f, &v.value, node, v.file, v.scope, std::move(lab)});
    };
    if (f.kind == FieldKind::Ref || f.kind == FieldKind::Event) {
        defer(addr, f.kind, label);
        return;
    }
    if (f.kind == FieldKind::List) {
        if (!v.value.is_array()) {
            Error(SceneErrorKind::WrongType, v.file, node, label,
                  std::string("expected a list, got ") + JsonKind(v.value));
            return;
        }
        f.listResize(addr, v.value.size());
        for (size_t i = 0; i < v.value.size(); ++i) {
            void* e = f.listElement(addr, i);
            std::string lab = label + "[" + std::to_string(i) + "]";
            if (f.elementKind == FieldKind::Ref || f.elementKind == FieldKind::Event) {
                pending_.push_back(Pending{e, f.elementKind, &f, &v.value[i], node, v.file, v.scope, lab});
            } else if (auto err = WritePlain(f.elementKind, f.valueSize, e, v.value[i])) {
                Error(SceneErrorKind::WrongType, v.file, node, lab, *err);
            }
        }
        return;
    }
    std::optional<std::string> err;
    f.Write(c, [&](void* at) { return !(err = WritePlain(f.kind, f.valueSize, at, v.value)); });
    if (err) Error(SceneErrorKind::WrongType, v.file, node, label, *err);
}

Object* SceneBuilder::Pick(GameObject* go, const TypeInfo* want, std::string_view className, const Pending& p,
                           const std::string& shown) {
    if (!className.empty()) {
        const TypeInfo* type = TypeRegistry::Find(className);
        if (!type) {
            Error(SceneErrorKind::UnknownClass, p.file, p.node, p.label,
                  "unknown class '" + std::string(className) + "'");
            return nullptr;
        }
        if (type == &GameObject::StaticType()) return go;
        Component* c = go->GetComponentByType(*type);
        if (!c) {
            Error(SceneErrorKind::BadReference, p.file, p.node, p.label,
                  "no " + type->name + " on '" + shown + "' (it has: " + ComponentNames(go) + ")");
            return nullptr;
        }
        return c;
    }
    if (!want || GameObject::StaticType().IsA(*want)) return go;
    if (Component* c = go->GetComponentByType(*want)) return c;
    Error(SceneErrorKind::BadReference, p.file, p.node, p.label,
          "no " + want->name + " on '" + shown + "' (it has: " + ComponentNames(go) + ")");
    return nullptr;
}

Object* SceneBuilder::ResolveTarget(const Json& value, const TypeInfo* want, const Pending& p,
                                    std::string* shown) {
    std::string text, className;
    if (value.is_object()) {
        for (auto& [k, v] : value.items())
            if (k != "path" && k != "component")
                Error(SceneErrorKind::BadStructure, p.file, p.node, p.label,
                      "unknown key '" + k + "' (known: path, component)");
        if (!value.contains("path") || !value["path"].is_string()) {
            Error(SceneErrorKind::WrongType, p.file, p.node, p.label, "a reference object needs \"path\"");
            return nullptr;
        }
        text = value["path"].get<std::string>();
        if (value.contains("component")) {
            if (!value["component"].is_string()) {
                Error(SceneErrorKind::WrongType, p.file, p.node, p.label,
                      "\"component\" must be a class name");
                return nullptr;
            }
            className = value["component"].get<std::string>();
        }
    } else if (value.is_string()) {
        text = value.get<std::string>();
    } else {
        Error(SceneErrorKind::WrongType, p.file, p.node, p.label,
              std::string("expected a reference (\"/Path\", \"/Path:Class\", \"asset:name\", "
                          "\"template:Name\" or null), got ") +
                  JsonKind(value) + " " + Show(value));
        return nullptr;
    }
    *shown = text;
    if (text.rfind("asset:", 0) == 0) {
        std::string name = text.substr(6);
        if (!want || !AssetDatabase::HasLoader(*want)) {
            Error(SceneErrorKind::WrongType, p.file, p.node, p.label,
                  "'" + text + "': " + (want ? want->name : std::string("this field")) +
                      " is not an asset type");
            return nullptr;
        }
        std::string error;
        Object* asset = assets_.TryLoad(*want, name, &error);
        if (!asset)
            Error(SceneErrorKind::MissingAsset, p.file, p.node, p.label,
                  "missing asset '" + name + "': " + error);
        return asset;
    }
    if (text.rfind("template:", 0) == 0) {
        std::string name = text.substr(9);
        if (size_t colon = name.find(':'); colon != std::string::npos) {
            if (className.empty()) className = name.substr(colon + 1);
            name = name.substr(0, colon);
        }
        if (!FindTemplate(name)) {
            Error(SceneErrorKind::MissingTemplate, p.file, p.node, p.label,
                  "no template '" + name + "' (looked in the scene's \"templates\" and templates/" + name +
                      ".json)");
            return nullptr;
        }
        GameObject* root = HiddenTemplate(name);
        return root ? Pick(root, want, className, p, text) : nullptr;
    }
    std::string path = text;
    if (className.empty())
        if (size_t colon = text.rfind(':'); colon != std::string::npos) {
            path = text.substr(0, colon);
            className = text.substr(colon + 1);
        }
    int n = ResolvePath(path, p.node, p.scope);
    if (n == kNowhere || n < 0) {
        const bool wellFormed = !path.empty() && (path[0] == '/' || path[0] == '~' || path[0] == '.');
        Error(SceneErrorKind::BadReference, p.file, p.node, p.label,
              wellFormed ? "no object at '" + path + "'"
                         : "'" + path + "' is not a path (start it with '/', '~/', './' or '../')");
        return nullptr;
    }
    return Pick(objects_[static_cast<size_t>(n)], want, className, p, path);
}

void SceneBuilder::ResolvePending(const Pending& p) {
    if (p.kind == FieldKind::Event) {
        ResolveEvent(p);
        return;
    }
    if (p.value->is_null()) {
        p.field->assignRef(p.addr, nullptr);
        return;
    }
    std::string shown;
    Object* target = ResolveTarget(*p.value, p.field->refType(), p, &shown);
    if (!target) return;
    if (!p.field->assignRef(p.addr, target))
        Error(SceneErrorKind::WrongType, p.file, p.node, p.label,
              "'" + shown + "' is a " + target->typeInfo().name + ", not a " + p.field->refType()->name);
}

void SceneBuilder::ResolveEvent(const Pending& p) {
    auto* ev = static_cast<Event*>(p.addr);
    ev->bindings.clear();
    Json list = p.value->is_object() ? Json::array({*p.value}) : *p.value;
    if (!list.is_array()) {
        Error(SceneErrorKind::WrongType, p.file, p.node, p.label,
              "expected a list of bindings {\"target\", \"component\", \"method\", \"arg\", \"dynamic\"}");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& b = list[i];
        Pending at = p;
        at.label = p.label + "[" + std::to_string(i) + "]";
        if (!b.is_object()) {
            Error(SceneErrorKind::WrongType, p.file, p.node, at.label,
                  "expected a binding object, got " + Show(b));
            continue;
        }
        bool ok = true;
        for (auto& [k, v] : b.items())
            if (!IsOneOf(k, kBindingKeys)) {
                Error(SceneErrorKind::BadStructure, p.file, p.node, at.label,
                      "unknown key '" + k + "' (known: " + Join(kBindingKeys) + ")");
                ok = false;
            }
        if (!b.contains("method") || !b["method"].is_string()) {
            Error(SceneErrorKind::BadStructure, p.file, p.node, at.label, "a binding needs \"method\"");
            continue;
        }
        const std::string method = b["method"].get<std::string>();
        std::string targetPath = ".";
        const TypeInfo* instanceType = nullptr;
        if (b.contains("target") && b["target"].is_object()) {
            // The single live instance of a class, looked up when the event fires: the target may
            // live in another loaded scene or be created at run time.
            const Json& t = b["target"];
            if (t.size() != 1 || !t.contains("instance") || !t["instance"].is_string()) {
                Error(SceneErrorKind::BadStructure, p.file, p.node, at.label,
                      "a target object is {\"instance\": \"ClassName\"}");
                continue;
            }
            const std::string cls = t["instance"].get<std::string>();
            instanceType = TypeRegistry::Find(cls);
            if (!instanceType) {
                Error(SceneErrorKind::UnknownClass, p.file, p.node, at.label, "unknown class '" + cls + "'");
                continue;
            }
            if (b.contains("component")) {
                Error(SceneErrorKind::BadStructure, p.file, p.node, at.label,
                      "an instance target names its class; drop \"component\"");
                continue;
            }
        } else if (b.contains("target")) {
            if (!b["target"].is_string()) {
                Error(SceneErrorKind::WrongType, p.file, p.node, at.label,
                      "\"target\" must be an object path or {\"instance\": \"ClassName\"}");
                continue;
            }
            targetPath = b["target"].get<std::string>();
        }
        GameObject* go = nullptr;
        if (!instanceType) {
            int n = ResolvePath(targetPath, p.node, p.scope);
            if (n < 0) {
                Error(SceneErrorKind::BadReference, p.file, p.node, at.label,
                      "no object at '" + targetPath + "'");
                continue;
            }
            go = objects_[static_cast<size_t>(n)];
        }
        Object* comp = nullptr;
        const MethodInfo* m = nullptr;
        const bool onObject = b.contains("component") && b["component"] == "GameObject";
        if (instanceType) {
            m = instanceType->FindMethod(method);
            if (!m || !m->call) {
                Error(SceneErrorKind::UnknownMethod, p.file, p.node, at.label,
                      instanceType->name + " has no method '" + method +
                          "' (known: " + instanceType->KnownMethods() + ")");
                continue;
            }
        } else if (onObject) {
            // The object itself, for SetActive and the other reflected GameObject methods.
            comp = go;
            m = go->typeInfo().FindMethod(method);
            if (!m || !m->call) {
                Error(SceneErrorKind::UnknownMethod, p.file, p.node, at.label,
                      "GameObject has no method '" + method + "' (known: " + go->typeInfo().KnownMethods() +
                          ")");
                continue;
            }
        } else if (b.contains("component")) {
            const std::string cls =
                b["component"].is_string() ? b["component"].get<std::string>() : std::string();
            const TypeInfo* type = TypeRegistry::Find(cls);
            if (!type) {
                Error(SceneErrorKind::UnknownClass, p.file, p.node, at.label, "unknown class '" + cls + "'");
                continue;
            }
            comp = go->GetComponentByType(*type);
            if (!comp) {
                Error(SceneErrorKind::BadReference, p.file, p.node, at.label,
                      "no " + cls + " on '" + targetPath + "' (it has: " + ComponentNames(go) + ")");
                continue;
            }
            m = comp->typeInfo().FindMethod(method);
            if (!m || !m->call) {
                Error(
                    SceneErrorKind::UnknownMethod, p.file, p.node, at.label,
                    cls + " has no method '" + method + "' (known: " + comp->typeInfo().KnownMethods() + ")");
                continue;
            }
        } else {
            for (auto& c : go->components())
                if (const MethodInfo* found = c->typeInfo().FindMethod(method); found && found->call) {
                    comp = c.get();
                    m = found;
                    break;
                }
            if (!comp) {
                Error(SceneErrorKind::UnknownMethod, p.file, p.node, at.label,
                      "no component on '" + targetPath + "' has a method '" + method +
                          "' (it has: " + ComponentNames(go) + ")");
                continue;
            }
        }
        const std::string callName =
            (instanceType ? instanceType->name : comp->typeInfo().name) + "." + method;
        bool dynamic = false;
        if (b.contains("dynamic")) {
            if (!b["dynamic"].is_boolean()) {
                Error(SceneErrorKind::WrongType, p.file, p.node, at.label,
                      "\"dynamic\" must be true or false");
                continue;
            }
            dynamic = b["dynamic"].get<bool>();
        }
        const bool hasArg = b.contains("arg") && !b["arg"].is_null();
        Arg arg;
        auto bad = [&](const std::string& why) {
            Error(SceneErrorKind::WrongType, p.file, p.node, at.label, callName + ": " + why);
            ok = false;
        };
        if (dynamic) {
            if (m->arg == ArgKind::None) bad("takes no argument, so it cannot be dynamic");
            if (hasArg) bad("a dynamic binding takes the event's value; drop \"arg\"");
        } else if (m->arg == ArgKind::None) {
            if (hasArg) bad("takes no argument, got " + Show(b["arg"]));
        } else if (!hasArg && m->arg != ArgKind::Object) {
            bad(std::string("takes an argument of type ") + ArgKindName(m->arg) + "; give \"arg\"");
        } else if (hasArg) {
            const Json& a = b["arg"];
            switch (m->arg) {
                case ArgKind::Int:
                    if (a.is_number_integer())
                        arg = a.get<int>();
                    else
                        bad("expected an integer argument, got " + Show(a));
                    break;
                case ArgKind::Float:
                    if (a.is_number())
                        arg = a.get<float>();
                    else
                        bad("expected a number argument, got " + Show(a));
                    break;
                case ArgKind::Bool:
                    if (a.is_boolean())
                        arg = a.get<bool>();
                    else
                        bad("expected true or false as argument, got " + Show(a));
                    break;
                case ArgKind::String:
                    if (a.is_string())
                        arg = a.get<std::string>();
                    else
                        bad("expected a text argument, got " + Show(a));
                    break;
                case ArgKind::Object: {
                    std::string shown;
                    Pending argAt = at;
                    argAt.label = at.label + ".arg";
                    Object* o = ResolveTarget(a, nullptr, argAt, &shown);
                    if (!o) ok = false;
                    arg = o;
                    break;
                }
                default:
                    break;
            }
        } else {
            arg = static_cast<Object*>(nullptr);
        }
        if (!ok) continue;
        EventBinding binding;
        binding.target = Ref<Object>(comp);
        binding.method = m->name;
        binding.argument = arg;
        binding.dynamic = dynamic;
        if (instanceType) binding.SetInstanceTarget(instanceType->name);
        ev->bindings.push_back(std::move(binding));
    }
}

}  // namespace engine
