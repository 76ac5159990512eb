// Names checked before play: every scene and template under content/ loads (so every component,
// field, reference, event binding and method it names resolves), every tag it sets is one of the
// game's tags, and every method name the game's code hands the scheduler is a reflected method.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Modes.h"
#include "game/core/Tags.h"
#include "game/vehicles/digging/holesobjmanger.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// Returns bare file stems from the whole tree, so a subfolder is not part of the name.
// build-list.json is left out because it is no scene or template. The sort makes the order of
// failures repeatable, since directory iteration promises none.
std::vector<std::string> JsonNames(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json" &&
            e.path().filename() != "build-list.json")
            out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool IsGameTag(std::string_view tag) {
    return std::find(tags::All.begin(), tags::All.end(), tag) != tags::All.end();
}

// Appends the path and tag of each object in the subtree whose tag is not in tags::All, parents
// before children. The list is added to and not cleared, so one list can gather several roots; go
// must not be null.
void CollectTags(const GameObject* go, std::vector<std::pair<std::string, std::string>>& out) {
    if (!IsGameTag(go->tag())) out.emplace_back(go->path(), go->tag());
    for (Transform* t : go->transform()->children()) CollectTags(t->gameObject(), out);
}

// Reads the whole file in one go; a file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ContentTest, TheTagListHasNoDuplicates) {
    // The set drops repeats, so a tag listed twice makes it smaller than the list.
    std::set<std::string_view> seen(tags::All.begin(), tags::All.end());
    EXPECT_EQ(seen.size(), tags::All.size());
}

TEST(ContentTest, EverySceneAndTemplateLoadsAndUsesOnlyTheGamesTags) {
    const fs::path content = CSIM_CONTENT_DIR;
    const auto sceneNames = JsonNames(content / "scenes");
    const auto templateNames = JsonNames(content / "templates");
    // Without this an empty or misplaced scenes folder would let the loop below pass with nothing
    // checked.
    ASSERT_FALSE(sceneNames.empty());
    for (const std::string& name : sceneNames) {
        SCOPED_TRACE("scene " + name);
        // A new world for each scene keeps the objects of the one before out of the tag walk,
        // which covers all the scenes the world holds.
        World world;
        auto& scenes = world.GetSystem<SceneSystem>();
        SceneLoadResult result = scenes.LoadNow(name);
        EXPECT_TRUE(result.ok) << result.ErrorText();
        std::vector<std::pair<std::string, std::string>> unknown;
        for (const SceneRecord* s : world.scenes())
            for (GameObject* root : s->roots) CollectTags(root, unknown);
        for (auto& [path, tag] : unknown)
            ADD_FAILURE()
                << "scenes/" << name << ": " << path << ": tag '" << tag
                << "' is not in game/core/Tags.h (add it to the constants and to All, or fix the spelling)";
    }
    for (const std::string& name : templateNames) {
        SCOPED_TRACE("template " + name);
        World world;
        std::vector<SceneError> errors;
        GameObject* root = world.GetSystem<SceneSystem>().GetTemplate(name, &errors);
        std::string text;
        // The errors are joined first so that both expectations below can print the full list,
        // whichever of them fails.
        for (const SceneError& e : errors) text += e.ToString() + "\n";
        EXPECT_NE(root, nullptr) << text;
        EXPECT_TRUE(errors.empty()) << text;
        std::vector<std::pair<std::string, std::string>> unknown;
        // A template that failed to load has no root to walk; the failure is already recorded
        // above.
        if (root) CollectTags(root, unknown);
        for (auto& [path, tag] : unknown)
            ADD_FAILURE() << "templates/" << name << ": " << path << ": tag '" << tag
                          << "' is not in game/core/Tags.h";
    }
}

// What the game's code names by text: the scheduler's method names and tags.
struct NameUse {
    std::string file;
    // Counted from 1, as editors do.
    int line;
    // The function called, such as "Invoke"; CheckUse picks its rule by this text.
    std::string call;
    std::string name;
    bool own;  ///< called on this script (no object before it)
};

// Finds the calls by matching text, so only names written as string literals are seen; a member
// pointer such as &SplashScript::loadmenu does not match. Reflected class names are appended to
// classes. The result holds the CallIfPresent uses first and then the others, each group in source
// order, and the self-test below indexes into that order.
std::vector<NameUse> ScanGameSource(const std::string& text, const std::string& file,
                                    std::vector<std::string>& classes) {
    static const std::regex reflect(R"(CSIM_REFLECT\((\w+)\))");
    // Group 1 is the optional ->, . or :: before the call, group 2 the function and group 3 the
    // quoted name. The "re" delimiter is needed because the pattern itself contains a bracket
    // followed by a quote, which would end a plain raw string.
    static const std::regex call(
        R"re((->|\.|::)?\s*\b(Invoke|InvokeRepeating|CancelInvoke|IsInvoking|StartCoroutine|StopCoroutine|CompareTag|FindWithTag|FindGameObjectWithTag|FindGameObjectsWithTag|SetTag)\s*\(\s*"([^"]*)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), reflect); it != std::sregex_iterator();
         ++it)
        classes.push_back((*it)[1]);
    std::vector<NameUse> out;
    // A call by method name on another script: some reflected class must have the method.
    static const std::regex byName(R"re(\b(CallIfPresent)\s*\([^;"]*?,\s*"([^"]*)")re");
    // The pattern takes the first literal that follows a comma, so (manager.get(), "HideBanner",
    // {}, "banner") yields HideBanner. It cannot cross a semicolon or an earlier quote, which
    // keeps a match inside one statement.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), byName); it != std::sregex_iterator();
         ++it) {
        const auto& m = *it;
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + m.position(1), '\n'));
        out.push_back({file, line, m[1], m[2], false});
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        // Counts up to group 2 and not to the start of the match, because the match may begin with
        // line breaks before the call and would then report too early a line.
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + m.position(2), '\n'));
        const std::string prefix = m[1];
        // An unmatched group 1 converts to an empty string, so a bare call and one after :: both
        // count as the script's own.
        out.push_back({file, line, m[2], m[3], prefix.empty() || prefix == "::"});
    }
    return out;
}

/// What is wrong with one use, or empty.
std::string CheckUse(const NameUse& use, const std::vector<std::string>& classes) {
    const std::string where =
        use.file + ":" + std::to_string(use.line) + ": " + use.call + "(\"" + use.name + "\")";
    // A quoted tag is reported even when it is a valid game tag, since the rule is to use the
    // constant.
    if (use.call.find("Tag") != std::string::npos)
        return where + ": name the tag with its constant in game/core/Tags.h (tags::" + use.name + ")";
    // The method must exist and suit the call: coroutine calls need one that returns a coroutine,
    // Invoke and InvokeRepeating need one with no argument that does not. For CancelInvoke,
    // IsInvoking and CallIfPresent existence is enough.
    auto fits = [&](const MethodInfo* m) {
        if (!m) return false;
        if (use.call == "StartCoroutine" || use.call == "StopCoroutine") return m->returnsCoroutine;
        if (use.call == "Invoke" || use.call == "InvokeRepeating")
            return m->arg == ArgKind::None && !m->returnsCoroutine;
        return true;
    };
    if (use.own) {
        // The scan does not record which class a call stands in, so a fitting method on any class
        // reflected in the file will do. A name the registry does not know is passed over.
        for (const std::string& cls : classes)
            if (const TypeInfo* t = TypeRegistry::Find(cls); t && fits(t->FindMethod(use.name))) return {};
        return where + ": no reflected method of that name (and kind) on " +
               (classes.empty() ? std::string("this file's class") : classes.front()) + "; add CSIM_METHOD(" +
               use.name + ") or, better, pass the member (&Class::" + use.name + ")";
    }
    // The text does not tell the type of the other object, so one fitting method on any registered
    // class is accepted.
    for (const TypeInfo* t : TypeRegistry::All())
        if (fits(t->FindMethod(use.name))) return {};
    return where + ": no reflected class has a method of that name";
}

TEST(ContentTest, MethodNamesAndTagsInGameCodeResolve) {
    const fs::path game = fs::path(CSIM_TEST_DIR).parent_path() / "game";
    std::string problems;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(game)) {
        if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
        ++files;
        // New for each file, so that a call is not matched to another file's classes. The scan
        // fills it completely before the loop body first reads it.
        std::vector<std::string> classes;
        const std::string rel = fs::relative(e.path(), game.parent_path()).generic_string();
        for (const NameUse& use : ScanGameSource(ReadText(e.path()), rel, classes))
            if (std::string p = CheckUse(use, classes); !p.empty()) problems += p + "\n";
    }
    // Guards against a wrong path, where no file would be scanned and no problem found.
    EXPECT_GT(files, 0);
    EXPECT_TRUE(problems.empty()) << problems;
}

TEST(ContentTest, TheSourceScanCatchesWhatItShould) {
    std::vector<std::string> classes;
    const auto uses = ScanGameSource(R"src(CSIM_REFLECT(SplashScript) {}
void SplashScript::Start() {
    Invoke("loadmenu", 4.0f);
    Invoke("lodmenu", 4.0f);
    StartCoroutine("loadmenu");
    other->Invoke("PrivacyDecision", 1);
    if (go->CompareTag("Player")) {}
    Invoke(&SplashScript::loadmenu, 1);
    CallIfPresent(manager.get(), "HideBanner", {}, "banner");
    CallIfPresent(manager.get(), "HideBaner");
})src",
                                     "game/core/SplashScript.cpp", classes);
    // Eight calls stand in the sample, but the one that passes &SplashScript::loadmenu has no
    // literal and is not counted.
    ASSERT_EQ(uses.size(), 7u);
    EXPECT_EQ(classes, std::vector<std::string>{"SplashScript"});
    // The by-name calls on other scripts come first.
    const bool expectedBroken[] = {false, true, false, true, true, false, true};
    // In order: HideBanner passes, HideBaner is misspelt, loadmenu passes, lodmenu is misspelt,
    // StartCoroutine fails because loadmenu is no coroutine, PrivacyDecision is found on some
    // class, and the quoted "Player" tag is refused.
    for (size_t i = 0; i < uses.size(); ++i) {
        SCOPED_TRACE(uses[i].call + " " + uses[i].name);
        EXPECT_EQ(!CheckUse(uses[i], classes).empty(), expectedBroken[i]) << CheckUse(uses[i], classes);
    }
    EXPECT_NE(CheckUse(uses[3], classes).find("game/core/SplashScript.cpp:4: Invoke(\"lodmenu\")"),
              std::string::npos)
        << CheckUse(uses[3], classes);
}

// The mode table names the hole manager's layout calls; each must be one of its methods.
TEST(ContentTest, TheModeTablesHoleLayoutsAreMethodsOfTheHoleManager) {
    const TypeInfo& holes = holesobjmanger::StaticType();
    for (const ModeInfo& mode : Modes()) {
        if (mode.holeLayouts.empty()) continue;
        for (const HoleLayout& h : mode.holeLayouts)
            EXPECT_NE(holes.FindMethod(h.layout), nullptr)
                << mode.name << " level " << h.level << ": " << h.layout;
        // Level 999 stands for a level with no entry of its own, which makes HoleLayoutOf fall
        // back to the layout without holes.
        EXPECT_NE(holes.FindMethod(HoleLayoutOf(mode, 999)), nullptr)
            << mode.name << ": the layout without holes";
    }
}

}  // namespace
}  // namespace game
