// Event bindings whose target is the single live instance of a class, found when the event fires.
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Selectable.h"

namespace engine::scenetest {
namespace {

// Loads scenes from JSON strings into its own world. Load returns the result without checking it,
// because some tests expect failure.
class InstanceTarget : public ::testing::Test {
protected:
    InstanceTarget() {
        scenes().SetContentRoot(FixtureRoot());
        // Makes this the current world for code that looks it up without being handed one.
        world.MakeCurrent();
    }
    SceneSystem& scenes() { return world.GetSystem<SceneSystem>(); }
    SceneLoadResult Load(std::string_view json, std::string_view name, LoadSceneMode mode) {
        return scenes().LoadFromString(json, name, mode);
    }
    World world;
};

// The binding names a class instead of an object, so the holder can find itself or another holder,
// depending on who is alive when the event fires.
constexpr std::string_view kCaller = R"({"objects": [
  {"name": "Caller", "components": {"SceneHolder": {
     "onPress": [{"target": {"instance": "SceneHolder"}, "method": "Bump", "arg": 3}]}}}]})";

TEST_F(InstanceTarget, ResolvesInAnotherSceneWhenTheEventFires) {
    ASSERT_TRUE(Load(kCaller, "Caller.json", LoadSceneMode::Single).ok);
    auto* caller = world.FindByPath("/Caller")->GetComponent<SceneHolder>();
    // The caller itself is the only SceneHolder yet.
    caller->onPress.Invoke();
    EXPECT_EQ(caller->bumps, 3);
    // Removes the first caller so that the reloaded scene again starts with a single holder.
    world.DestroyImmediate(caller->gameObject());
    ASSERT_TRUE(Load(kCaller, "Caller2.json", LoadSceneMode::Single).ok);
    auto* again = world.FindByPath("/Caller")->GetComponent<SceneHolder>();
    // The inactive caller still exists and still matches the class, so the lookup has to prefer an
    // active instance and not just take the first one found.
    again->gameObject()->SetActive(false);
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Hub", "components": {"SceneHolder": {}}}]})", "Hub.json",
                     LoadSceneMode::Additive)
                    .ok);
    // The event is invoked on the inactive caller itself, and its binding reaches an object from a
    // scene loaded later.
    again->onPress.Invoke();
    // The active instance wins over the inactive caller.
    EXPECT_EQ(world.FindByPath("/Hub")->GetComponent<SceneHolder>()->bumps, 3);
    // The count stays at 0 because each call goes to one instance only, not to all of that class.
    EXPECT_EQ(again->bumps, 0);
}

TEST_F(InstanceTarget, MissingInstanceDoesNothing) {
    // The class exists but has no live instance, so the load succeeds and the gap shows only when
    // the button is clicked.
    ASSERT_TRUE(Load(R"({"objects": [{"name": "B", "components": {"Button": {
        "onClick": [{"target": {"instance": "SceneHolder"}, "method": "Bump", "arg": 1}]}}}]})",
                     "B.json", LoadSceneMode::Single)
                    .ok);
    auto* b = world.FindByPath("/B")->GetComponent<Button>();
    b->onClick.Invoke();
    // The second click finds the target missing again and must be just as harmless.
    b->onClick.Invoke();
    ASSERT_EQ(b->onClick.bindings.size(), 1u);
    // Checked before it is dereferenced below, since the marker may be unset.
    ASSERT_TRUE(b->onClick.bindings[0].missingLogged);
    EXPECT_TRUE(*b->onClick.bindings[0].missingLogged);
}

TEST_F(InstanceTarget, UnknownClassOrMethodFailsTheLoad) {
    // Each target string closes its own object and then continues with the binding's other fields,
    // so it is a fragment and not valid JSON alone.
    struct Case {
        const char* target;
        const char* expect;
    } cases[] = {
        {R"({"instance": "NoSuchClass"}, "method": "Bump", "arg": 1)", "unknown class 'NoSuchClass'"},
        {R"({"instance": "SceneHolder"}, "method": "Bmp")", "SceneHolder has no method 'Bmp'"},
        {R"({"instance": "SceneHolder"}, "method": "Bump")", "takes an argument"},
        {R"({"path": "/X"}, "method": "Bump", "arg": 1)", "{\"instance\": \"ClassName\"}"},
    };
    for (const Case& c : cases) {
        // Splices the fragment in after "target": and closes the binding, the list and the objects
        // around it, so each case differs only in the binding.
        std::string json =
            std::string(
                R"({"objects": [{"name": "A", "components": {"SceneHolder": {"onPress": [{"target": )") +
            c.target + "}]}}}]}";
        auto r = Load(json, "Bad.json", LoadSceneMode::Single);
        EXPECT_FALSE(r.ok) << c.target;
        // Each message must name the actual cause: the unknown class, the misspelt method, the
        // absent argument or, for an unresolved path, the instance form to use instead.
        EXPECT_NE(r.ErrorText().find(c.expect), std::string::npos) << r.ErrorText();
    }
}

}  // namespace
}  // namespace engine::scenetest
