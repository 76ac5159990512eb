#pragma once
// A small scene built from inline JSON through the real scene loader, for gameplay tests: the
// test wires objects and fields the way a scene file does, then finds its scripts by path.
//
//   engine::testing::SceneFixture scene;
//   scene.Load(R"({"objects": [{"name": "Menu", "components": {"MenuScript": {"soundimg": "/Img"}}},
//                              {"name": "Img", "components": {"Image": {}}}]})");
//   auto* menu = scene.Script<MenuScript>("/Menu");
//
// Templates and assets come from the game's content folder unless SetContentRoot says otherwise.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"

namespace engine::testing {

class SceneFixture {
public:
    explicit SceneFixture(WorldOptions options = {}) : world(std::move(options)) {}

    World world;

    SceneSystem& scenes() { return world.GetSystem<SceneSystem>(); }

    /// Loads the document as scene `name` (Awake and OnEnable run); a load error fails the test
    /// with the loader's own messages. Returns whether it loaded.
    bool Load(std::string_view json, std::string_view name = "Fixture",
              LoadSceneMode mode = LoadSceneMode::Single) {
        SceneLoadResult result = scenes().LoadFromString(json, std::string(name) + ".json", mode);
        EXPECT_TRUE(result.ok) << result.ErrorText();
        return result.ok;
    }
    /// Load, then one frame, so that Start has run.
    bool LoadAndStart(std::string_view json, std::string_view name = "Fixture") {
        const bool ok = Load(json, name);
        world.Step();
        return ok;
    }

    /// The object at a scene path ("/Canvas/Panel"), inactive ones too; fails the test when absent.
    GameObject* Object(std::string_view path) {
        GameObject* go = world.FindByPath(path);
        EXPECT_NE(go, nullptr) << "no object at '" << path << "'";
        return go;
    }
    /// The first T on the object at `path`; fails the test when either is absent.
    template <class T>
    T* Script(std::string_view path) {
        GameObject* go = Object(path);
        T* found = go ? go->GetComponent<T>() : nullptr;
        EXPECT_TRUE(!go || found) << "no " << T::StaticType().name << " on '" << path << "'";
        return found;
    }

    void Frames(int n = 1) { world.RunFrames(n); }
};

}  // namespace engine::testing
