#pragma once
// A headless world that plays the real gameplay scene: the keys the menu writes, then scene 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Script.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/level/GamanagerScript.h"
#include "support/RecordedEvents.h"

namespace game::leveltest {

struct LevelWorld : ::testing::Test {
    engine::World world;

    LevelWorld() { world.MakeCurrent(); }
    engine::SceneSystem& scenes() { return world.GetSystem<engine::SceneSystem>(); }

    /// Writes what the menu writes for a level of a scene-2 mode.
    void Select(Mode mode, int level, int quality = 4) {
        for (Mode m : SharedSceneModes())
            if (m != Mode::FreeRoam) engine::PlayerPrefs::SetInt(ModeOf(m).selectionFlag, m == mode ? 1 : 0);
        engine::PlayerPrefs::SetInt(keys::FreeRoamMode, 0);
        engine::PlayerPrefs::SetInt(ModeOf(mode).levelStartKey, level);
        engine::PlayerPrefs::SetInt(keys::QuailitySetting, quality);
        engine::PlayerPrefs::SetInt(keys::ConstrcutionLevels, mode == Mode::HouseConstruction ? 1 : 0);
    }
    /// Loads scene 2 and steps until the level's vehicle is placed (its levelload ran).
    void Play(Mode mode, int level, int quality = 4) {
        Select(mode, level, quality);
        auto r = scenes().LoadNow(2);
        ASSERT_TRUE(r.ok) << r.ErrorText();
        world.RunFrames(4);
    }
    GamanagerScript& gm() {
        GamanagerScript* m = GamanagerScript::instance.get();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    engine::GameObject* At(std::string_view path) { return world.FindByPath(path); }
    bool ActiveSelf(std::string_view path) {
        engine::GameObject* go = At(path);
        EXPECT_NE(go, nullptr) << path;
        return go && go->activeSelf();
    }
    bool SceneLoaded(std::string_view name) { return scenes().sceneByName(name).IsValid(); }
    std::vector<std::string> Events() { return recorded::Events(world); }
    bool HasEvent(std::string_view name) { return recorded::HasEvent(world, name); }
    int Int(std::string_view key, int def = 0) { return engine::PlayerPrefs::GetInt(key, def); }
};

}  // namespace game::leveltest
