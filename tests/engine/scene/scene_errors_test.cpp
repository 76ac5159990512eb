// A bad scene file names every problem with file, object path and field, and leaves the running
// scene exactly as it was.
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace engine::scenetest {
namespace {

// Each test gets a fresh fixture, so the constructor's load of Alpha is the running scene that a
// failed load must not disturb. A test then attempts a bad load, inspects the returned errors or
// the log, and calls ExpectUntouched. A failure in this constructor does not stop the test body,
// because it is reported with EXPECT.
class SceneErrors : public ::testing::Test {
protected:
    SceneErrors() {
        scenes().SetContentRoot(FixtureRoot());
        auto r = scenes().LoadNow("Alpha");
        EXPECT_TRUE(r.ok) << r.ErrorText();
        // The snapshot has to follow the load, since it records the objects Alpha created. Taken
        // earlier, it would make ExpectUntouched fail for loads that changed nothing.
        running = Snapshot();
        holder = world.FindByPath("/Root")->GetComponent<SceneHolder>();
    }
    SceneSystem& scenes() { return world.GetSystem<SceneSystem>(); }
    // Collects raw pointers in the order ForEachObject visits them. Comparing two of these lists
    // shows an object that was added, removed or moved in that order, but not a changed field,
    // which is why ExpectUntouched also looks at the holder.
    std::vector<GameObject*> Snapshot() const {
        std::vector<GameObject*> out;
        world.ForEachObject([&](GameObject* g) { out.push_back(g); });
        return out;
    }
    // Compares the world with the state the constructor recorded: same objects, one scene, Alpha
    // still active, and the holder's reference still leading to the live child. countAtAwake
    // starts at -1 in SceneHolder, so 7 is a value written since construction that must still be
    // there.
    void ExpectUntouched() {
        EXPECT_EQ(Snapshot(), running);
        EXPECT_EQ(scenes().sceneCount(), 1);
        EXPECT_EQ(scenes().activeScene().name, "Alpha");
        // This ASSERT leaves only this helper, not the calling test. It keeps the two checks below
        // from going through an empty reference.
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->target.get(), world.FindByPath("/Root/Child"));
        EXPECT_EQ(holder->countAtAwake, 7);
    }
    World world;
    std::vector<GameObject*> running;
    Ref<SceneHolder> holder;
};

// One row of the table: a scene text and the error it must give. The expected fragment is searched
// for verbatim in both the error's ToString and the log, so rewording a message means updating its
// row.
struct BadCase {
    const char* what;
    const char* json;
    SceneErrorKind kind;
    const char* expected;  ///< a fragment of the error line
};

// Rows share one world, so each failed load must leave the scene intact for the next row as well.
// The file name passed to LoadFromString is just a label here, and some rows expect it at the
// start of the error.
TEST_F(SceneErrors, EachKindIsNamedAndTheRunningSceneStays) {
    // The position in the malformed JSON row can be counted by hand: its second line has two
    // spaces, twelve characters of quoted key, a colon and a space, so the stray brace stands at
    // column 17, counting from 1.
    const BadCase cases[] = {
        {"unknown field", R"([{"name": "A", "components": {"SceneHolder": {"cuont": 1}}}])",
         SceneErrorKind::UnknownField,
         "scenes/Bad.json: /A: SceneHolder.cuont: unknown field (known: count, speed, flag"},
        {"unknown method",
         R"([{"name": "A", "components": {"SceneHolder": {"onPress": [{"method": "Bmup"}]}}}])",
         SceneErrorKind::UnknownMethod,
         "scenes/Bad.json: /A: SceneHolder.onPress[0]: no component on '.' has a method 'Bmup'"},
        {"unknown method on a named class",
         R"([{"name": "A", "components": {"SceneCounter": {}, "SceneHolder": {"onPress": [
              {"component": "SceneCounter", "method": "Rename", "arg": "x"}]}}}])",
         SceneErrorKind::UnknownMethod, "SceneCounter has no method 'Rename' (known: Bump, Ping"},
        {"incompatible argument",
         R"([{"name": "A", "components": {"SceneHolder": {"onPress": [{"method": "Bump", "arg": "seven"}]}}}])",
         SceneErrorKind::WrongType,
         "/A: SceneHolder.onPress[0]: SceneHolder.Bump: expected an integer argument"},
        {"missing argument",
         R"([{"name": "A", "components": {"SceneHolder": {"onPress": [{"method": "Bump"}]}}}])",
         SceneErrorKind::WrongType, "takes an argument of type int"},
        {"bad reference",
         R"([{"name": "Canvas", "children": [{"name": "Btn", "components": {"SceneHolder": {"target": "/Canvas/Img"}}}]}])",
         SceneErrorKind::BadReference,
         "scenes/Bad.json: /Canvas/Btn: SceneHolder.target: no object at '/Canvas/Img'"},
        {"reference without the wanted component",
         R"([{"name": "A", "components": {"SceneHolder": {"peer": "/B"}}}, {"name": "B"}])",
         SceneErrorKind::BadReference, "SceneHolder.peer: no SceneHolder on '/B' (it has: Transform)"},
        {"not a path", R"([{"name": "A", "components": {"SceneHolder": {"target": "B"}}}])",
         SceneErrorKind::BadReference, "'B' is not a path"},
        {"wrong type", R"([{"name": "A", "components": {"SceneHolder": {"count": "seven"}}}])",
         SceneErrorKind::WrongType, "/A: SceneHolder.count: expected an integer, got text \"seven\""},
        {"wrong vector", R"([{"name": "A", "components": {"SceneHolder": {"offset": [1, 2]}}}])",
         SceneErrorKind::WrongType, "SceneHolder.offset: expected [x, y, z]"},
        {"bad colour", R"([{"name": "A", "components": {"SceneHolder": {"tint": "#12345"}}}])",
         SceneErrorKind::WrongType, "SceneHolder.tint: expected a colour"},
        {"malformed JSON", "[{\"name\": \"A\",\n  \"components\": }]", SceneErrorKind::MalformedJson,
         "scenes/Bad.json: malformed JSON at line 2, column 17"},
        {"unknown class", R"([{"name": "A", "components": {"NoSuchThing": {}}}])",
         SceneErrorKind::UnknownClass, "scenes/Bad.json: /A: NoSuchThing: unknown class 'NoSuchThing'"},
        {"unknown key", R"([{"name": "A", "activ": false}])", SceneErrorKind::BadStructure,
         "/A: unknown key 'activ'"},
        {"missing template", R"([{"template": "Nope", "name": "N"}])", SceneErrorKind::MissingTemplate,
         "/N: template: no template 'Nope'"},
        {"template cycle", R"([{"template": "CycleA"}])", SceneErrorKind::TemplateCycle,
         "template cycle: CycleA -> CycleB -> CycleA"},
        {"override of a missing path",
         R"([{"template": "LevelButton", "overrides": {"/Lokc": {"active": false}}}])",
         SceneErrorKind::BadReference, "/LevelButton: overrides: no object at '/Lokc'"},
        {"override of a missing component",
         R"([{"template": "LevelButton", "overrides": {"/Lock": {"SceneHolder": {"count": 1}}}}])",
         SceneErrorKind::BadStructure,
         "/LevelButton/Lock: SceneHolder: no SceneHolder component to override here"},
        {"missing asset", R"([{"name": "A", "components": {"SceneHolder": {"picture": "asset:nothere"}}}])",
         SceneErrorKind::MissingAsset, "SceneHolder.picture: missing asset 'nothere'"},
        {"missing template reference",
         R"([{"name": "A", "components": {"SceneHolder": {"prefab": "template:Gone"}}}])",
         SceneErrorKind::MissingTemplate, "SceneHolder.prefab: no template 'Gone'"},
        {"repeat without count", R"([{"repeat": {"name": "X"}}])", SceneErrorKind::BadStructure,
         "repeat: give \"count\" or \"rows\""},
    };
    LogCapture log;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a message logged for an earlier row could satisfy the log check of a later
        // one.
        log.clear();
        SceneLoadResult r = scenes().LoadFromString(c.json, "scenes/Bad.json");
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.errors.empty());
        // Kind and text must match on the same error. Further errors in the result are allowed, so
        // a row may trigger more than the one it names.
        bool found = false;
        for (const SceneError& e : r.errors)
            if (e.kind == c.kind && e.ToString().find(c.expected) != std::string::npos) found = true;
        EXPECT_TRUE(found) << "expected [" << SceneErrorKindName(c.kind) << "] " << c.expected << "\ngot:\n"
                           << r.ErrorText();
        EXPECT_TRUE(log.contains(c.expected, spdlog::level::err)) << "every error is logged";
        ExpectUntouched();
    }
}

// One load must return all four problems instead of stopping at the first. The expected order is
// not file order: the unknown class on /B comes before the three field errors of /A, and those
// three follow the order in which the fields are written.
TEST_F(SceneErrors, EveryErrorOfAFileIsReported) {
    SceneLoadResult r = scenes().LoadFromString(R"([
        {"name": "A", "components": {"SceneHolder": {"cuont": 1, "count": "x", "target": "/Nope"}}},
        {"name": "B", "components": {"Missing": {}}}
    ])",
                                                "scenes/Many.json");
    // Fatal on purpose, since the lines below index up to errors[3].
    ASSERT_EQ(r.errors.size(), 4u) << r.ErrorText();
    EXPECT_EQ(r.errors[0].kind, SceneErrorKind::UnknownClass);
    EXPECT_EQ(r.errors[0].objectPath, "/B");
    EXPECT_EQ(r.errors[1].field, "SceneHolder.cuont");
    EXPECT_EQ(r.errors[2].field, "SceneHolder.count");
    EXPECT_EQ(r.errors[3].field, "SceneHolder.target");
    ExpectUntouched();
}

// The scene is asked for by bare name, and the error must give its file in a subfolder. The path
// starts with "fixtures", the last folder of the content root, so the message does not depend on
// where the tests are checked out.
TEST_F(SceneErrors, FileErrorsNameTheFileUnderTheContentRoot) {
    SceneLoadResult r = scenes().LoadNow("Broken");
    ASSERT_EQ(r.errors.size(), 1u) << r.ErrorText();
    EXPECT_EQ(r.errors[0].ToString(),
              "fixtures/scenes/broken/Broken.json: /Canvas/Settings/SoundBtn: SceneHolder.target: "
              "no object at '/Canvas/Settings/SoundImg'");
    ExpectUntouched();
}

TEST_F(SceneErrors, MissingScenesAndBadNames) {
    // Alpha loads by its bare name in the constructor, yet "../scenes/Alpha" must count as
    // missing: a name containing a path is not followed. The empty name gets the same single
    // MissingFile error.
    for (const char* name : {"NoSuchScene", "../scenes/Alpha", "sub/Beta", ""}) {
        SCOPED_TRACE(name);
        SceneLoadResult r = scenes().LoadNow(name);
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0].kind, SceneErrorKind::MissingFile);
    }
    // The 3 in the message is the length of the fixtures' build list, so adding a scene to that
    // list changes this text. Using at(0) turns an empty error list into a test failure instead of
    // an invalid access.
    SceneLoadResult r = scenes().LoadNow(7);
    EXPECT_EQ(r.errors.at(0).message, "no scene at build index 7 (the build list has 3)");
    ExpectUntouched();
}

// This request goes through SceneManager, so there is no result to inspect and the failure is read
// from the log. Capture starts before the request, and the world must get through a whole Step
// afterwards.
TEST_F(SceneErrors, AFailedRequestedLoadLeavesTheFrameGoing) {
    LogCapture log;
    SceneManager::LoadScene("NoSuchScene");
    world.Step();
    EXPECT_TRUE(log.contains("no scene 'NoSuchScene'", spdlog::level::err));
    ExpectUntouched();
}

// Reserves the final size first, because some callers build texts of several megabytes. Zero
// repetitions give an empty string.
std::string Repeated(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Content that would crash or exhaust the game (a number beyond double range, nesting that overflows the
// stack, a repeat that expands without end) is a content error like any other: named, bounded in what it
// quotes, and the running scene stays.
TEST_F(SceneErrors, HostileContentIsAnErrorNotACrash) {
    // Each repeated piece opens an array and an object, so 11000 pieces nest 22000 levels. The
    // closing part is repeated equally often, which keeps the JSON balanced and leaves depth as
    // its fault.
    const size_t deep = 11000;
    struct Case {
        const char* what;
        std::string json;
        const char* expected;
    };
    // Sizes are picked to hit one limit and stay under the others. Seventy nested objects make 141
    // JSON levels, below 200 but above the 64 allowed for objects. Root plus children 0 to 99998
    // are 100000 objects, so children[99999] is the first too many. Two repeats of 1000 each
    // respect the 10000 limit, but together ask for a million cells.
    const Case cases[] = {
        {"number beyond double range",
         R"([{"name": "A", "components": {"SceneHolder": {"count": 1, "speed": 1e400}}}])",
         "scenes/Bad.json: [0].components.SceneHolder.speed: number out of range: 1e400"},
        {"number beyond double range in a list", R"([{"name": "A", "children": [], "x": [1, 2, -1e999]}])",
         "[0].x[2]: number out of range"},
        {"deep children", Repeated(R"([{"name": "N", "children": )", deep) + "[]" + Repeated("}]", deep),
         "scenes/Bad.json: [0].children[0].children[0].children"},
        {"deep list", std::string(1000000, '[') + std::string(1000000, ']'),
         "nesting deeper than 200 levels"},
        {"objects nested too deep",
         Repeated(R"([{"name": "N", "children": )", 70) + "[]" + Repeated("}]", 70),
         "objects nest deeper than 64 levels"},
        {"huge repeat", R"([{"repeat": {"count": 2000000000, "name": "X"}}])",
         "repeat.count: 2000000000 is more than the 10000 a repeat may make"},
        {"too many sibling objects, refused while parsing",
         "[{\"name\": \"Root\", \"children\": [" + Repeated(R"({"name": "C"},)", 100000) +
             R"({"name": "C"}]}])",
         "[0].children[99999]: more than 100000 objects"},
        {"too many values", "[" + Repeated("0,", 4000000) + "0]", "more than 4000000 values"},
        {"a file over the size limit", std::string(64 << 20, ' ') + " []", "larger than 64 MB"},
        {"repeats that multiply",
         R"([{"repeat": {"count": 1000, "object": {"name": "Row", "children": [
              {"repeat": {"count": 1000, "var": "j", "name": "Cell"}}]}}}])",
         "expands to more than 100000 objects"},
    };
    LogCapture log;
    // These rows check the message and not the kind. Failure output is cut to 2000 characters,
    // because a broken length limit could otherwise print megabytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneLoadResult r = scenes().LoadFromString(c.json, "scenes/Bad.json");
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.errors.empty());
        const std::string text = r.ErrorText();
        EXPECT_NE(text.find(c.expected), std::string::npos) << text.substr(0, 2000);
        // The whole value is never quoted back.
        EXPECT_LT(text.size(), 1000u) << text.substr(0, 2000);
        // Repeated after each row, so a load that fails late, for example while expanding repeats,
        // must not leave objects behind either.
        ExpectUntouched();
    }
}

}  // namespace
}  // namespace engine::scenetest
