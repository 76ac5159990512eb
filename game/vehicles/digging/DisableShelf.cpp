/*
 * Lets the excavator hand scoop a slab: contact tints it, and a bucket curled far enough during
 * contact shows the full bucket and deactivates the slab. Leaving without a scoop restores white.
 */
#include "game/vehicles/digging/DisableShelf.h"

#include "game/core/Tags.h"

namespace game {

using namespace engine;

CSIM_REFLECT(DisableShelf) {
    CSIM_FIELD(sandContoller_Ref);
    CSIM_FIELD(buckScript);
    CSIM_FIELD(GMscript);
}

void DisableShelf::Start() {
    sandContoller_Ref = FindObjectOfType<sand_controller>();
    buckScript = FindObjectOfType<ExcuvatorSandPart3>();
    GMscript = FindObjectOfType<GamanagerScript>();
}

void DisableShelf::Tint(Color c) {
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) r->material()->color = c;
}

void DisableShelf::OnTriggerStay(Collider* other) {
    if (!other || !other->gameObject()->CompareTag(tags::ExcHand)) return;
    Tint(Color{0, 1, 1, 1});
    // This is a quaternion component, not degrees: for a turn about x alone, 0.2 is the sine of
    // half the angle, so about 23 degrees.
    if (buckScript && buckScript->transform()->localRotation().x > 0.2f) {
        if (sandContoller_Ref) Show(sandContoller_Ref->bucketFull);
        gameObject()->SetActive(false);
    }
}

void DisableShelf::OnTriggerExit(Collider* other) {
    if (other && other->gameObject()->CompareTag(tags::ExcHand)) Tint(Color::white());
}

}  // namespace game
