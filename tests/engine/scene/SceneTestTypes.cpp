/*
 * Registers the fields and methods of the test components with reflection, so that scene files can
 * set and call them by name, and implements their lifecycle methods. SceneHolder records what it
 * saw on waking, SceneKeeper enforces a single surviving instance, and SceneRequester passes on a
 * scene load from its update.
 */
#include "SceneTestTypes.h"

#include "engine/core/Reflect.h"
#include "engine/scene/SceneManager.h"

namespace engine::scenetest {

// One log serves the whole process and nothing here empties it, so a test that checks the order
// has to clear it first.
std::vector<std::string>& AwakeLog() {
    static std::vector<std::string> log;
    return log;
}

CSIM_REFLECT(SceneHolder) {
    CSIM_FIELD(count);
    CSIM_FIELD(speed);
    CSIM_FIELD(flag);
    CSIM_FIELD(label);
    CSIM_FIELD(size);
    CSIM_FIELD(offset);
    CSIM_FIELD(turn);
    CSIM_FIELD(tint);
    CSIM_FIELD(shade);
    CSIM_FIELD(mode);
    CSIM_FIELD(precise);
    CSIM_FIELD(numbers);
    CSIM_FIELD(words);
    CSIM_FIELD(target);
    CSIM_FIELD(peer);
    CSIM_FIELD(anchor);
    CSIM_FIELD(items);
    CSIM_FIELD(parts);
    CSIM_FIELD(picture);
    CSIM_FIELD(icon);
    CSIM_FIELD(blank);
    CSIM_FIELD(prefab);
    CSIM_FIELD(onPress);
    CSIM_METHOD(Bump);
    CSIM_METHOD(Rename);
    CSIM_METHOD(Scale);
    CSIM_METHOD(Pick);
}

void SceneHolder::Awake() {
    AwakeLog().push_back(gameObject()->name());
    // Copies taken at this moment show whether the loader had filled in plain values and object
    // references before Awake ran.
    countAtAwake = count;
    targetSetAtAwake = target.get() != nullptr;
}

CSIM_REFLECT(SceneCounter) {
    CSIM_FIELD(step);
    CSIM_FIELD(total);
    CSIM_METHOD(Bump);
    CSIM_METHOD(Ping);
}

Ref<SceneKeeper> SceneKeeper::instance;

CSIM_REFLECT(SceneKeeper) {}

void SceneKeeper::Awake() {
    if (!instance) {
        instance = this;
        // The first keeper has to survive the next load, or a copy in the new scene would find no
        // instance and take its place.
        DontDestroyOnLoad(gameObject());
    } else if (instance.get() != this) {
        Destroy(gameObject());
    }
}

CSIM_REFLECT(SceneRequester) {
    CSIM_FIELD(next);
    CSIM_FIELD(additive);
}

void SceneRequester::Update() {
    if (next.empty()) return;
    SceneManager::LoadScene(next, additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
    // Clearing the name makes this a single request; otherwise every update would ask for the load
    // again.
    next.clear();
}

}  // namespace engine::scenetest
