/*
 * Adds the scene of a level when its marker starts, and removes the environment piece that does
 * not belong to the chosen excavator level. The two classes work independently of each other.
 */
#include "game/level/leveldata1.h"

#include "game/core/Keys.h"

namespace game {

using namespace engine;

CSIM_REFLECT(leveldata1) {
    CSIM_FIELD(Name);
    CSIM_FIELD(CameraPos);
    CSIM_FIELD(Rocks);
    CSIM_METHOD(CamPosOn);
}

CSIM_REFLECT(CheckENVIRONMENT) {
    CSIM_FIELD(M1L1);
}

void leveldata1::Start() {
    if (Name.empty()) {
        Log().error("leveldata1 {}: no level scene named; the level is not set up", gameObject()->path());
        return;
    }
    // A level whose scene is not in the content yet stays in its opening state: say which.
    if (World* w = World::current())
        if (!w->GetSystem<SceneSystem>().FindSceneFile(Name))
            Log().error("GamanagerScript: level {} asks for the level scene '{}', which the content lacks",
                        gameObject()->path(), Name);
    // Reached even when the check above has logged a missing scene, since that check just reports.
    SceneManager::LoadScene(Name, LoadSceneMode::Additive);
}

void leveldata1::CamPosOn() {
    Show(CameraPos);
}

void CheckENVIRONMENT::Start() {
    const int level = PlayerPrefs::GetInt(keys::excvatorlevelstart);
    // Level 1 picks item 0 and level 2 item 1. Any other level gets the list's size, which fails
    // the range test below, so nothing is destroyed.
    const size_t item = level == 1 ? 0 : level == 2 ? 1 : M1L1.size();
    if (item < M1L1.size())
        if (GameObject* go = M1L1[item].get()) Destroy(go);
}

}  // namespace game
