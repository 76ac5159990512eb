#pragma once
// A small puzzle scene from inline JSON: the camera of the real scene (100 reference pixels a
// metre on the board plane), a manager, its panels and two boards of two pieces (A, B) each, built
// from the game's own piece, slot and tray templates. Pieces are dragged with pointer events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Script.h"
#include "engine/services/Services.h"
#include "game/core/Keys.h"
#include "game/puzzle/Drag.h"
#include "game/puzzle/PuzzleLevelManager.h"
#include "support/RecordedEvents.h"
#include "support/SceneFixture.h"

namespace game::puzzletest {

inline std::string Board(const std::string& name) {
    const std::string slot =
        R"({"template": "PuzzleSlot", "name": "%N", "transform": {"position": [%X, 0, 0]},
                                 "overrides": {"BoxCollider2D": {"size": [1, 1]}}})";
    const std::string piece = R"({"template": "PuzzlePiece", "name": "%N",
                                  "transform": {"position": [0, %Y, 0], "scale": [0.5, 0.5, 1]},
                                  "overrides": {"PolygonCollider2D": {"points": [[-1, -1], [1, -1], [1, 1], [-1, 1]]},
                                                "BoxCollider2D": {"size": [0.3, 0.3]}}})";
    auto fill = [](std::string s, const char* n, const char* v) {
        s.replace(s.find("%N"), 2, n);
        s.replace(s.find('%', 0), 2, v);
        return s;
    };
    return R"({"name": ")" + name + R"(", "active": false, "children": [
        {"name": "Slots", "children": [)" +
           fill(slot, "A", "-3") + "," + fill(slot, "B", "-1") + R"(]},
        {"template": "PuzzleTray", "name": "Tray", "transform": {"position": [4.8, 0, 0]},
         "overrides": {"/Content": {"children": [)" +
           fill(piece, "A", "2") + "," + fill(piece, "B", "0") + R"(]}}}]})";
}

inline std::string Scene() {
    return R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -15]},
         "components": {"Camera": {"fieldOfView": 26.9915}}},
        {"name": "Manager", "components": {
            "AudioSource": {"playOnAwake": false},
            "PuzzleLevelManager": {"Puzzles": [2, 2], "Levels": ["/Boards/B1", "/Boards/B2"],
                "DisplayImage": "/Display", "LoadingScreen": "/Loading", "LevelCompletePanel": "/Complete",
                "LevelFailedPanel": "/Failed", "PausePanel": "/Pause", "Particles": "/Particles",
                "Right": "asset:levelup", "Wrong": "asset:error"}}},
        {"name": "Boards", "children": [)" +
           Board("B1") + "," + Board("B2") + R"(]},
        {"name": "Display", "active": false, "children": [{"name": "Pic1", "active": false}, {"name": "Pic2", "active": false}]},
        {"name": "Loading", "active": false},
        {"name": "Complete", "active": false},
        {"name": "Failed", "active": false},
        {"name": "Pause", "active": false},
        {"name": "Particles", "active": false}
    ]})";
}

struct PuzzleWorld : ::testing::Test {
    engine::testing::SceneFixture scene;
    engine::World& world = scene.world;

    PuzzleWorld() {
        world.MakeCurrent();
        world.GetSystem<engine::EventSystem>();  // the pointer reaches the pieces through it
    }

    /// Loads the fixture with level `level` selected and plays to the moment its board shows.
    void Play(int level) {
        engine::PlayerPrefs::SetInt(keys::PuzzleLevelSelected, level);
        ASSERT_TRUE(scene.Load(Scene()));
        world.Advance(5.05f);
        ASSERT_NE(Board(), nullptr);
        ASSERT_TRUE(Board()->activeSelf());
    }
    PuzzleLevelManager& manager() { return *PuzzleLevelManager::instance.get(); }
    engine::GameObject* Board() { return manager().CurrentLevel.get(); }
    engine::GameObject* Piece(const char* name) {
        engine::Transform* t = Board()->transform()->Find(std::string("Tray/Content/") + name);
        return t ? t->gameObject() : nullptr;
    }
    engine::GameObject* Slot(const char* name) {
        engine::Transform* t = Board()->transform()->Find(std::string("Slots/") + name);
        return t ? t->gameObject() : nullptr;
    }
    Drag* DragOf(const char* name) { return Piece(name)->GetComponent<Drag>(); }

    static engine::Vector2 Screen(engine::Vector3 world) {
        return {640 + world.x * 100, 360 - world.y * 100};
    }
    /// Presses the piece at its middle and moves the pointer to the world points in turn, a few
    /// frames at each; `release` lets go at the last one.
    void DragThrough(engine::GameObject* piece, const std::vector<engine::Vector3>& points,
                     bool release = true) {
        auto& input = world.GetSystem<engine::InputSystem>();
        input.InjectPointerDown(Screen(piece->transform()->position()));
        world.RunFrames(2);
        for (const engine::Vector3& p : points) {
            input.InjectPointerMove(Screen(p));
            world.RunFrames(4);
        }
        if (release) {
            input.InjectPointerUp(Screen(points.back()));
            world.RunFrames(2);
        }
    }
    std::vector<std::string> Events() { return recorded::Events(world); }
    bool HasEvent(std::string_view name) { return recorded::HasEvent(world, name); }
    int Int(std::string_view key, int fallback = 0) { return engine::PlayerPrefs::GetInt(key, fallback); }
};

}  // namespace game::puzzletest
