// The scene builder's first step: content files found and read, JSON parsed within its limits.
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneBuilderParts.h"
#include "engine/scene/SceneManager.h"

namespace engine {

using namespace scene_build;

namespace scene_build {

bool IsObjectProp(std::string_view key) {
    return IsOneOf(key, kObjectKeys);
}

// Meant for quoting a bad value in an error message. A dump longer than 60 bytes is cut to its
// first 57 plus "...", so the result stays within 60; a shorter one is shown whole.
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
        // nlohmann::json keeps signed and unsigned integers as separate types; both land here, so
        // 3 and -3 are named alike.
        default:
            return "an integer";
    }
}

// The name becomes a file name below a content folder, so separators and ".." are refused to keep
// it a single path element. "Button" passes; "ui/Button", "..", ".Button" and an empty name do
// not.
bool ValidName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.front() != '.';
}

// Tries <dir>/<name>.json first and returns it without looking further; the subfolders are walked
// when that file is absent. Null covers a refused name, a missing folder, no match and more than
// one match. The error_code overloads keep file system errors from throwing, and such an error
// ends the walk.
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
        // The sort makes the two paths named here independent of the order in which the directory
        // was read.
        Log().error("content name '{}' is ambiguous: {} and {} (rename one)", name, found[0].string(),
                    found[1].string());
        return std::nullopt;
    }
    return found.front();
}

// Reading stops once the text is past kMaxContentBytes, so a huge file is not pulled into memory
// whole. An oversized text is cut to one byte over the limit, not to the limit itself: Parse then
// still sees that it is too large and says so, instead of reporting a cut-off document as
// malformed.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buf[1 << 16];
    // The last block is usually short: read() then fails, but gcount() still tells how many bytes
    // arrived. They are appended, and the next read yields 0 and ends the loop.
    while (text.size() <= kMaxContentBytes && in.read(buf, sizeof buf).gcount() > 0)
        text.append(buf, static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    if (text.size() > kMaxContentBytes + 1) text.resize(kMaxContentBytes + 1);
    return text;
}

// Keeps the head and the tail of a long text. The marker in the middle takes 5 characters and the
// tail gives them up: were kMaxQuoted 100, the result would be 50 + 5 + 45 = 100.
std::string Bounded(std::string_view text) {
    if (text.size() <= kMaxQuoted) return std::string(text);
    return std::string(text.substr(0, kMaxQuoted / 2)) + " ... " +
           std::string(text.substr(text.size() - kMaxQuoted / 2 + 5));
}

}  // namespace scene_build

namespace {

// Thrown from the parser callbacks for the depth, value and object limits alike, which abandons
// the parse at once. SceneBuilder::Parse catches it and turns its text into a scene error.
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
    // A closed container is itself a finished element of the list around it, hence the Value()
    // after the pop: in [[1], 2], closing the inner list moves the outer index from 0 to 1.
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
        // The frame below the list holds the key the list was opened under. "children" counts at
        // whatever depth, "objects" only directly in the root object (two frames), so a component
        // field called "objects" is not taken for scene objects.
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
        // Tested before Open, while the innermost frame is still the list holding this object.
        // After Open it would be the object's own frame and InObjectList would answer false.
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
    // A container counts as one value in addition to its contents, and keys do not count: {"a":
    // [1, 2]} makes 4.
    void Count() {
        if (++values_ > kMaxJsonValues)
            throw TooDeep("more than " + std::to_string(kMaxJsonValues) + " values");
    }
    // Counts before advancing the position, so when the limit trips the position still names the
    // value that went over. The constant true lets callers chain the DOM call; limits are reported
    // by throwing.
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

// Returns the document, or null after appending one error. The DOM and the position tracker
// receive the same events, which is how a failure gets a path inside the document. Comments in the
// text are accepted; further text after the document is an error.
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
        // The parser itself does not recurse, but everything that walks the value later does.
        Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true, true);
        return root;
    } catch (const TooDeep& e) {
        return fail(e.what());
    } catch (const Json::out_of_range& e) {
        // Only a number beyond double range gets here; nlohmann quotes the whole token.
        std::string what = e.what();
        // For 1e999 the message ends in '1e999' with its quotes: the part after the first quote is
        // taken and the closing quote dropped.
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
        // Drops the library's own prefix, which ends at the first ": " and holds its error id and
        // position.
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

}  // namespace engine
