#include "game/vehicles/road/RoadTaskZone.h"

#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
#include "game/roam/PlayerScript.h"
#include "game/vehicles/road/LandSlideRemove.h"

namespace game {

using namespace engine;

CSIM_REFLECT(RoadTaskZone) {
    CSIM_FIELD(next);
    CSIM_FIELD(done);
}

namespace {
template <class T>
Ref<T> At(const std::vector<Ref<T>>& list, size_t i) {
    // An index past the end gives an empty reference, so a zone with fewer stones or arrows than
    // the code asks for still works.
    return i < list.size() ? list[i] : Ref<T>{};
}

// Only the vehicle's own body counts: a tool hanging ahead of it (the drill, a blade, a screed) or
// a trigger it carries reaches a zone before the machine does.
bool IsPlayer(Collider* c) {
    if (!c || c->isTrigger()) return false;
    Rigidbody* rb = c->attachedRigidbody();
    if (rb) return rb->gameObject() == c->gameObject() && rb->CompareTag(tags::Player);
    return c->CompareTag(tags::Player);
}
}  // namespace

void RoadTaskZone::OnTriggerEnter(Collider* other) {
    if (done || !IsPlayer(other)) return;
    GameObject* zone = gameObject();
    // An untagged checkpoint needs no manager and works even while a PlayerScript is live.
    const bool task = !zone->CompareTag(tags::Untagged);
    GamanagerScript* gm = GamanagerScript::instance.get();
    // Only an active trigger handler answers: a worker who climbed into the machine is hidden.
    if (task && (!gm || FindObjectOfType<PlayerScript>())) return;
    // Set only after the checks above, so a zone that gave way to PlayerScript can still act on a
    // later entry.
    done = true;
    // The branches below may dereference gm: a tagged zone without a manager has already returned.
    if (zone->CompareTag(tags::levelfinish)) {
        Finish(*gm);
    } else if (zone->CompareTag(tags::LandSlideSide)) {
        MoveStonesAside();
    } else if (zone->CompareTag(tags::LandSlideSide2)) {
        MoveStonesAside();
        // This zone has a third side stone, which MoveStonesAside does not show.
        if (LandSlideRemove* lsr = GetComponent<LandSlideRemove>()) Show(At(lsr->SideStones, 2));
        Finish(*gm);
    }
    Show(next);
    // Comes last, once the task has run and the next object is visible.
    zone->SetActive(false);
}

void RoadTaskZone::MoveStonesAside() {
    LandSlideRemove* lsr = GetComponent<LandSlideRemove>();
    if (!lsr) return;
    Hide(At(lsr->RoadStones, 0));
    for (size_t i : {0u, 1u}) {
        Show(At(lsr->SideStones, i));
        Show(At(lsr->Arrows, i));
    }
    Hide(lsr->Landslidemove);
}

void RoadTaskZone::Finish(GamanagerScript& gm) {
    if (AudioSource* s = gm.Soundsuccess.get()) s->Play();
    Show(gm.TaskCompletePanel);
    gm.complete_call();
}

}  // namespace game
