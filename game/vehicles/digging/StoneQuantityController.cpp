/*
 * Counts the stones that reach its collider, through the trigger or by landing on it, and shows
 * the progress as text and a bar. Both paths end in collectPoint, which raises levelCompleteBool
 * at the target. The count is static, so Start has to zero it before a level's stones are counted.
 */
#include "game/vehicles/digging/StoneQuantityController.h"

#include "game/core/Tags.h"

namespace game {

using namespace engine;

Ref<StoneQuantityController> StoneQuantityController::Static;
float StoneQuantityController::totalNumberOfStoneDrop = 0;

CSIM_REFLECT(StoneQuantityController) {
    CSIM_FIELD(tNoForStoneDrop);
    CSIM_FIELD(levelCompleteBool);
    CSIM_FIELD(levelStoneBar);
    CSIM_FIELD(stoneDropText);
    CSIM_METHOD(collectPoint);
}

namespace {
std::string Count(float v) {
    return std::to_string(Mathf::ToInt(v));
}
}  // namespace

void StoneQuantityController::Start() {
    Static = this;
    totalNumberOfStoneDrop = 0;
    // Replaces whatever target the field held, so the goal is 30 stones.
    tNoForStoneDrop = 30;
    levelCompleteBool = false;
    SetText(stoneDropText, Count(totalNumberOfStoneDrop) + "/" + Count(tNoForStoneDrop));
}

void StoneQuantityController::OnTriggerEnter(Collider* other) {
    GameObject* go = other ? other->gameObject() : nullptr;
    if (go && (go->CompareTag(tags::stone) || go->CompareTag(tags::StonerPlus))) collectPoint();
}

void StoneQuantityController::OnCollisionEnter(const Collision& c) {
    GameObject* go = c.gameObject;
    if (!go || !go->CompareTag(tags::StonerPlus)) return;
    // The stone stays where it landed and is never counted again by collision.
    if (Rigidbody* rb = go->GetComponent<Rigidbody>()) {
        rb->SetUseGravity(false);
        // Zero gravity and frozen axes hold the stone still; the body itself stays non-kinematic.
        rb->SetIsKinematic(false);
        rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    }
    // Without its tag the stone matches neither handler again, the trigger one included.
    go->SetTag(tags::Untagged);
    if (BoxCollider* box = go->GetComponent<BoxCollider>()) box->SetEnabled(false);
    collectPoint();
}

void StoneQuantityController::collectPoint() {
    totalNumberOfStoneDrop += 1;
    // With a target of 30, stone 15 fills the bar to 15 / 30 = 0.5; stone 31 still raises the
    // count but leaves text and bar as they are.
    if (totalNumberOfStoneDrop <= tNoForStoneDrop) {
        SetText(stoneDropText, Count(totalNumberOfStoneDrop) + "/ " + Count(tNoForStoneDrop));
        if (Image* bar = levelStoneBar.get()) bar->SetFillAmount(totalNumberOfStoneDrop / tNoForStoneDrop);
    }
    if (totalNumberOfStoneDrop == tNoForStoneDrop) levelCompleteBool = true;
}

}  // namespace game
