/*
 * Moves a bollard between two local heights with a coroutine steered by the flags upanim and
 * downanim. The first cycle starts two seconds after Start; a strike by the player forces the
 * sinking phase and restarts the coroutine. Once hit is set, the sinking phase no longer asks for
 * a rise, both flags are false and the loop ends.
 */
#include "game/vehicles/road/Roadblocker.h"

#include "game/core/Tags.h"

namespace game {

using namespace engine;

CSIM_REFLECT(Roadblocker) {
    CSIM_FIELD(startpos);
    CSIM_FIELD(endpos);
    CSIM_FIELD(upanim);
    CSIM_FIELD(downanim);
    CSIM_FIELD(hit);
    CSIM_METHOD(roadblockermove);
    CSIM_METHOD(Cycle);
}

void Roadblocker::Start() {
    Invoke(&Roadblocker::roadblockermove, 2);
}

void Roadblocker::roadblockermove() {
    // Two running cycles would both move the bollard, so the old one is stopped first.
    StopCoroutine(&Roadblocker::Cycle);
    StartCoroutine(&Roadblocker::Cycle);
}

void Roadblocker::Move(float dy) {
    Vector3 p = transform()->localPosition();
    p.y += dy;
    transform()->SetLocalPosition(p);
}

Coroutine Roadblocker::Cycle() {
    while (downanim || upanim) {
        if (downanim) {
            while (transform()->localPosition().y > endpos) {
                // Scaling by frame time keeps the speed steady: with the default heights, sinking
                // covers 1.54 metres in about 1.54 seconds and rising takes about 0.77.
                Move(-kSinkRate * Time::deltaTime());
                if (transform()->localPosition().y > endpos) co_await NextFrame();
            }
            downanim = false;
            co_await WaitForSeconds(kDownWait);
            // Read after the wait, so a strike during the pause also counts.
            upanim = !hit;
        } else {
            while (transform()->localPosition().y < startpos) {
                Move(kRiseRate * Time::deltaTime());
                if (transform()->localPosition().y < startpos) co_await NextFrame();
            }
            upanim = false;
            co_await WaitForSeconds(kUpWait);
            downanim = true;
        }
        co_await NextFrame();
    }
}

void Roadblocker::OnCollisionEnter(const Collision& c) {
    if (!c.gameObject || !c.gameObject->CompareTag(tags::Player)) return;
    hit = true;
    // Both flags are set before the restart, because the new cycle chooses its first phase from
    // them.
    upanim = false;
    downanim = true;
    roadblockermove();
}

}  // namespace game
