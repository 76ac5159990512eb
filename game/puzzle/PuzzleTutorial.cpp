/*
 * Guides the player through a puzzle with pointing hands, one step per counted piece. On level 1
 * Drag calls Next with the raised counter after a correct drop, while Tut3 raises the counter
 * itself before calling Next. The counter thus serves as the index into both Hands and Parts.
 */
#include "game/puzzle/PuzzleTutorial.h"

#include "game/puzzle/PuzzleLevelManager.h"

namespace game {

using namespace engine;

CSIM_REFLECT(PuzzleTutorial) {
    CSIM_FIELD(Hands);
    CSIM_FIELD(Parts);
    CSIM_FIELD(Tut3Parts);
    CSIM_METHOD(Next);
    CSIM_METHOD(Tut3);
}

Ref<PuzzleTutorial> PuzzleTutorial::instance;

namespace {
// A missing entry leaves its part of the step undone.
Ref<GameObject> At(const std::vector<Ref<GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)];
}
}  // namespace

void PuzzleTutorial::Start() {
    instance = this;
}

void PuzzleTutorial::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void PuzzleTutorial::Next(int Count) {
    if (Count >= static_cast<int>(Hands.size())) {
        gameObject()->SetActive(false);
        return;
    }
    if (Count == 2) {
        Show(At(Tut3Parts, 0));
        Show(At(Tut3Parts, 1));
    }
    if (GameObject* part = At(Parts, Count).get()) {
        if (auto* polygon = part->GetComponent<PolygonCollider2D>()) polygon->SetEnabled(true);
        if (auto* box = part->GetComponent<BoxCollider2D>()) box->SetEnabled(true);
        if (auto* sprite = part->GetComponent<SpriteRenderer>()) sprite->sortingOrder = 10;
    }
    // At Count 0 this asks for entry -1, which At answers with an empty reference.
    Hide(At(Hands, Count - 1));
    Show(At(Hands, Count));
}

void PuzzleTutorial::Tut3() {
    // The step counts only while the third hand is active. That hand is hidden below, so a
    // repeated call does not raise the counter twice.
    if (!IsActive(At(Hands, 2))) return;
    PuzzleLevelManager* manager = PuzzleLevelManager::instance.get();
    if (!manager) return;
    manager->Counter += 1;
    Hide(At(Hands, 2));
    Hide(At(Tut3Parts, 0));
    Hide(At(Tut3Parts, 1));
    Show(At(Hands, 3));
    Next(manager->Counter);
}

}  // namespace game
