#pragma once
// Test-only components that scene fixtures refer to by class name.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"

namespace engine::scenetest {

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(CSIM_TEST_DIR) / "engine/scene/fixtures";
}

/// Names of the objects whose SceneHolder woke up, in order.
std::vector<std::string>& AwakeLog();

enum class HolderMode : uint8_t { A, B, C };

class SceneHolder : public Behaviour {
    CSIM_CLASS(SceneHolder, Behaviour)
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vector2 size;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    Color shade;
    HolderMode mode = HolderMode::A;
    double precise = 0;
    std::vector<int> numbers;
    std::vector<std::string> words;
    Ref<GameObject> target;
    Ref<SceneHolder> peer;
    Ref<Transform> anchor;
    std::vector<Ref<GameObject>> items;
    std::vector<Ref<Component>> parts;
    Ref<Texture> picture;
    Ref<Sprite> icon;
    Ref<Texture> blank;
    Ref<GameObject> prefab;
    Event onPress;

    int bumps = 0;
    float scaled = 0;
    Object* picked = nullptr;
    int countAtAwake = -1;
    bool targetSetAtAwake = false;

    void Awake() override;
    void Bump(int n) { bumps += n; }
    void Rename(std::string s) { label = std::move(s); }
    void Scale(float f) { scaled = f; }
    void Pick(GameObject* go) { picked = go; }
};

class SceneCounter : public Behaviour {
    CSIM_CLASS(SceneCounter, Behaviour)
public:
    int step = 1;
    int total = 0;
    int pings = 0;
    void Bump(int n) { total += n * step; }
    void Ping() { ++pings; }
};

/// Keeps the first instance across scene loads and removes later copies.
class SceneKeeper : public Behaviour {
    CSIM_CLASS(SceneKeeper, Behaviour)
public:
    static Ref<SceneKeeper> instance;
    void Awake() override;
};

/// Asks for a scene load from its Update, the way gameplay scripts do.
class SceneRequester : public Behaviour {
    CSIM_CLASS(SceneRequester, Behaviour)
public:
    std::string next;
    bool additive = false;
    void Update() override;
};

}  // namespace engine::scenetest
