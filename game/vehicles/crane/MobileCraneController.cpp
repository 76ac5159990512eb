/*
 * Drives a crane by numbered commands. startOperating stores a code and lights the parts it
 * concerns, FixedUpdate feeds that code to Move while the button is held, and stopOperating ends
 * the motion, unlights the parts and raises the outrigger events. No command moves anything until
 * Inititate has set isInitiated. tempMaterial and materialsChangedList carry the highlight from
 * one command to the next, so Restore has to run before Highlight saves another material.
 * resetCrane works apart from the commands and folds the boom in a coroutine.
 */
#include "game/vehicles/crane/MobileCraneController.h"

#include <algorithm>

#include "game/core/Tags.h"
#include "game/vehicles/crane/CS_Pickable.h"
#include "game/vehicles/crane/LineRendererArrow.h"
#include "game/vehicles/crane/RopeControllerSimple.h"

namespace game {

using namespace engine;

CSIM_REFLECT(MobileCraneController) {
    CSIM_FIELD(Campos);
    CSIM_FIELD(onFeetUp);
    CSIM_FIELD(onFeetDown);
    CSIM_FIELD(player);
    CSIM_FIELD(body);
    CSIM_FIELD(arm1);
    CSIM_FIELD(arm2);
    CSIM_FIELD(arm3);
    CSIM_FIELD(arm4);
    CSIM_FIELD(feet1);
    CSIM_FIELD(feet2);
    CSIM_FIELD(hook);
    CSIM_FIELD(rope);
    CSIM_FIELD(coil);
    CSIM_FIELD(bodyTorqueValue);
    CSIM_FIELD(arm1TorqueValue);
    CSIM_FIELD(arm4AddForceValue);
    CSIM_FIELD(arm1UpLimit);
    CSIM_FIELD(arm1DownLimit);
    CSIM_FIELD(arm2ForwardLimit);
    CSIM_FIELD(arm2BackwardLimit);
    CSIM_FIELD(arm3ForwardLimit);
    CSIM_FIELD(arm3BackwardLimit);
    CSIM_FIELD(arm4ForwardLimit);
    CSIM_FIELD(arm4BackwardLimit);
    CSIM_FIELD(feetUpLimit);
    CSIM_FIELD(feetDownLimit);
    CSIM_FIELD(materialToBeChangeWith);
    CSIM_FIELD(tempMaterial);
    CSIM_FIELD(canvasButtonValue);
    CSIM_FIELD(CanvasbuttonsPressed);
    CSIM_FIELD(materialsChangedList);
    CSIM_FIELD(playerNeedsSomething);
    CSIM_FIELD(feetLiftSound);
    CSIM_FIELD(coilScript);
    CSIM_FIELD(rendererArrow);
    CSIM_FIELD(Target);
    CSIM_METHOD(startOperating);
    CSIM_METHOD(stopOperating);
    CSIM_METHOD(makingListEmpty);
    CSIM_METHOD(resetCrane);
    CSIM_METHOD(resetCraneLoop);
    CSIM_METHOD(Assigntarget);
    CSIM_METHOD(ChangeTarget);
    CSIM_METHOD(FixTag);
}

namespace {
// Values count on from 1, so RopeIn is 10. The buttons pass these numbers, so inserting a code in
// the middle would shift the meaning of those after it.
enum Code {
    SlewLeft = 1,
    SlewRight,
    BoomUp,
    BoomDown,
    TelescopeOut,
    TelescopeIn,
    FeetDown,
    FeetUp,
    RopeOut,
    RopeIn
};

constexpr float kOutline = 0.05f;
constexpr float kFeetDownStep = 0.01f, kFeetUpStep = 0.1f;  // per physics step
// Outrigger height, in local y, above which releasing FeetUp counts as raised.
constexpr float kFeetRaised = 0.4f;
constexpr float kWinchRate = 2;       // metres of rope per second
constexpr float kDrumRadius = 0.32f;  // metres
constexpr float kDegrees = 57.2957795f;

Transform* T(const Ref<GameObject>& go) {
    GameObject* g = go.get();
    return g ? g->transform() : nullptr;
}

// The boom's local roll, signed, so that a limit near 0 never wraps to 360.
float BoomAngle(Transform* t) {
    // A roll read as 350 becomes -10, which is below a down limit of 6 instead of above an up
    // limit of 60.
    const float z = t->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

void Slide(Transform* t, int axis, float by) {
    Vector3 p = t->localPosition();
    (axis == 0 ? p.x : p.y) += by;
    t->SetLocalPosition(p);
}
}  // namespace

void MobileCraneController::Awake() {
    if (Material* m = materialToBeChangeWith.get()) m->SetFloat("_Outline", kOutline);
    if (!feetLiftSound) feetLiftSound = GetComponent<AudioSource>();
}

void MobileCraneController::Start() {
    // A rope set in the scene wins, then one among the crane's children, then one found anywhere
    // in the scene.
    if (!coilScript) coilScript = GetComponentInChildren<RopeControllerSimple>(true);
    if (!coilScript) coilScript = FindObjectOfType<RopeControllerSimple>();
}

void MobileCraneController::FixedUpdate() {
    // A button pressed before Inititate still lights its part, but moves nothing.
    if (isInitiated && playerNeedsSomething) Move(canvasButtonValue, Time::fixedDeltaTime());
}

// Slew, boom and rope scale with dt. Telescope and outriggers move a fixed step per call, so their
// speed depends on how often this runs.
void MobileCraneController::Move(int code, float dt) {
    switch (code) {
        case SlewLeft:
        case SlewRight:
            if (Transform* b = T(body)) b->Rotate(0, (code == SlewLeft ? -1 : 1) * bodyTorqueValue * dt, 0);
            break;
        case BoomUp:
            if (Transform* a = T(arm1); a && BoomAngle(a) < arm1UpLimit)
                a->Rotate(0, 0, arm1TorqueValue * dt);
            break;
        case BoomDown:
            if (Transform* a = T(arm1); a && BoomAngle(a) > arm1DownLimit)
                a->Rotate(0, 0, -arm1TorqueValue * dt);
            break;
        case TelescopeOut:
        case TelescopeIn: {
            // Each section runs to its own limit; one that is there stops while the others go on.
            const struct {
                const GO& arm;
                float forward, backward;
            } sections[] = {{arm2, arm2ForwardLimit, arm2BackwardLimit},
                            {arm3, arm3ForwardLimit, arm3BackwardLimit},
                            {arm4, arm4ForwardLimit, arm4BackwardLimit}};
            for (const auto& s : sections) {
                Transform* t = T(s.arm);
                if (!t) continue;
                const float x = t->localPosition().x;
                if (code == TelescopeOut && x < s.forward) Slide(t, 0, arm4AddForceValue);
                if (code == TelescopeIn && x > s.backward) Slide(t, 0, -arm4AddForceValue);
            }
            break;
        }
        case FeetDown:
        case FeetUp: {
            Transform* f1 = T(feet1);
            if (!f1) break;
            const float y = f1->localPosition().y;
            // The limit is tested before the step. With the default limits, raising from 0.08
            // gives 0.18, 0.28, 0.38, 0.48 and 0.58, then stops because 0.58 is not below 0.5.
            const bool moves = code == FeetDown ? y > feetDownLimit : y < feetUpLimit;
            if (!moves) break;
            const float by = code == FeetDown ? -kFeetDownStep : kFeetUpStep;
            Slide(f1, 1, by);
            // Only feet1 is measured; feet2 takes the same step, so the pair keeps its relative
            // height.
            if (Transform* f2 = T(feet2)) Slide(f2, 1, by);
            break;
        }
        case RopeOut:
        case RopeIn: {
            RopeControllerSimple* r = coilScript.get();
            if (!r) break;
            // Kept so that the drum turns by the rope that really moved after clamping: 0.04 m on
            // a 0.32 m radius is 0.125 rad, about 7.2 degrees, and at a limit it stands still.
            const float before = r->ropeLength;
            // The rope stays between its shortest and longest, and stops paying out once the
            // hook rests on what is below it.
            if (code == RopeOut) {
                // The inner max keeps a resting hook from shortening the rope. At length 5 with
                // room for only 4 the bound is 5 and nothing is paid out; with room for 8 the rope
                // may grow to 8.
                const float longest = std::min(r->maxRopeLength, std::max(r->ropeLength, r->LongestHang()));
                r->ropeLength = std::min(r->ropeLength + kWinchRate * dt, longest);
            } else {
                r->ropeLength = std::max(r->ropeLength - kWinchRate * dt, r->minRopeLength);
            }
            // The spring's stiffness, damper and maximum distance all derive from ropeLength, so
            // they are refreshed after each change.
            r->UpdateSpring();
            // The winch drum turns with the rope it pays out or hauls in.
            if (Transform* drum = T(coil))
                drum->Rotate(0, 0, (r->ropeLength - before) / kDrumRadius * kDegrees);
            break;
        }
        default:
            break;
    }
}

// The parts to light, which are not always all that move: telescoping slides three sections but
// lights only arm4. Entries can be null, and an unknown code gives an empty list.
std::vector<GameObject*> MobileCraneController::PartsOf(int code) const {
    switch (code) {
        case SlewLeft:
        case SlewRight:
            return {body.get()};
        case BoomUp:
        case BoomDown:
            return {arm1.get()};
        case TelescopeOut:
        case TelescopeIn:
            return {arm4.get()};
        case FeetDown:
        case FeetUp:
            return {feet1.get(), feet2.get()};
        default:
            return {};
    }
}

// Gives every part of the code the one saved material, so both outriggers end up with the material
// of feet1. Code 0 has no parts and changes nothing.
void MobileCraneController::Restore(int code) {
    for (GameObject* part : PartsOf(code))
        if (MeshRenderer* r = part ? part->GetComponent<MeshRenderer>() : nullptr)
            r->sharedMaterial = tempMaterial;
}

void MobileCraneController::Highlight(int code) {
    const std::vector<GameObject*> parts = PartsOf(code);
    // Without a first part there is no material to save, so tempMaterial stays as it was.
    if (parts.empty() || !parts.front()) return;
    MeshRenderer* first = parts.front()->GetComponent<MeshRenderer>();
    tempMaterial = first ? first->sharedMaterial.get() : nullptr;
    Material* glow = materialToBeChangeWith.get();
    // The glow borrows the part's texture so that the part keeps its look under the outline. It is
    // one shared material, so it carries one texture at a time.
    if (glow && tempMaterial) glow->mainTexture = tempMaterial->mainTexture;
    for (GameObject* part : parts)
        if (MeshRenderer* r = part ? part->GetComponent<MeshRenderer>() : nullptr) r->sharedMaterial = glow;
}

void MobileCraneController::startOperating(int val) {
    // Undone before Highlight runs: tempMaterial still belongs to the previous command here, and a
    // part that is still lit would otherwise have the glow saved as its own material.
    if (!materialsChangedList.empty()) {
        for (int code : materialsChangedList) Restore(code);
        materialsChangedList.clear();
    }
    materialsChangedList.push_back(val);
    canvasButtonValue = val;
    playerNeedsSomething = true;
    if (val == FeetDown || val == FeetUp)
        if (AudioSource* s = feetLiftSound.get()) s->Play();
    Highlight(val);
}

// canvasButtonValue keeps the last code after release; clearing playerNeedsSomething is what stops
// the motion. CanvasbuttonsPressed gathers each released code once, until makingListEmpty clears
// it.
void MobileCraneController::stopOperating() {
    Restore(canvasButtonValue);
    playerNeedsSomething = false;
    // Code 0: nothing was ever commanded, so no motion was released.
    if (canvasButtonValue != 0 && std::find(CanvasbuttonsPressed.begin(), CanvasbuttonsPressed.end(),
                                            canvasButtonValue) == CanvasbuttonsPressed.end())
        CanvasbuttonsPressed.push_back(canvasButtonValue);
    // Lowering is reported on release at whatever height, raising only above kFeetRaised: a
    // release at 0.38 raises no event, one at 0.48 does.
    if (canvasButtonValue == FeetDown) onFeetDown.Invoke();
    if (canvasButtonValue == FeetUp)
        if (Transform* f1 = T(feet1); f1 && f1->localPosition().y > kFeetRaised) onFeetUp.Invoke();
}

void MobileCraneController::makingListEmpty() {
    CanvasbuttonsPressed.clear();
}

void MobileCraneController::resetCrane() {
    // Stops a held command first, so that Move does not work against the fold.
    playerNeedsSomething = false;
    StartCoroutine(&MobileCraneController::resetCraneLoop);
}

// Lowers the boom and retracts the three sections together, one step per frame, and ends when all
// four have reached their limits. Slew, outriggers and rope stay as they are.
Coroutine MobileCraneController::resetCraneLoop() {
    bool boomDone = false, done2 = false, done3 = false, done4 = false;
    for (;;) {
        const float dt = Time::deltaTime();
        if (Transform* a = T(arm1); a && BoomAngle(a) > arm1DownLimit)
            a->Rotate(0, 0, -arm1TorqueValue * dt);
        else
            boomDone = true;
        // A missing section counts as done, as a missing boom does above; otherwise the loop would
        // never end.
        auto retract = [this](const GO& arm, float backward, bool& done) {
            if (Transform* t = T(arm); t && t->localPosition().x > backward)
                Slide(t, 0, -arm4AddForceValue);
            else
                done = true;
        };
        retract(arm2, arm2BackwardLimit, done2);
        retract(arm3, arm3BackwardLimit, done3);
        retract(arm4, arm4BackwardLimit, done4);
        if (boomDone && done2 && done3 && done4) {
            co_await NextFrame();
            co_return;
        }
        co_await NextFrame();
    }
}

void MobileCraneController::Assigntarget() {
    ChangeTarget(Target.get());
}

void MobileCraneController::ChangeTarget(Transform* target) {
    // No target keeps the line where it points.
    if (LineRendererArrow* line = rendererArrow.get(); line && target) line->StartDrawing(target);
}

void MobileCraneController::Inititate() {
    // The base runs first, so onStartOperation listeners still see isInitiated false, and a guide
    // target they set gives way to the load when there is one.
    CS_Controller::Inititate();
    isInitiated = true;
    if (GameObject* load = toPickup.get())
        if (LineRendererArrow* line = rendererArrow.get()) line->StartDrawing(load->transform());
}

void MobileCraneController::CompleteTask() {
    // Stopped before the base raises onCompleteOperation, so a line started by a listener stays
    // on.
    if (LineRendererArrow* line = rendererArrow.get()) line->StopDrawing();
    CS_Controller::CompleteTask();
}

// Runs inside CS_Pickable::PickedUp, after the load was parented to the touching collider. It
// moves the load to the hook itself with a zero pose; CranePickable then applies its carry
// placement on top.
void MobileCraneController::ObjectPicked(CS_Pickable* load) {
    onPickupObject.Invoke();
    if (!load) return;
    if (Transform* h = T(hook)) load->transform()->SetParent(h, false);
    load->transform()->SetLocalPosition(Vector3());
    load->transform()->SetLocalEulerAngles(Vector3());
}

// Raises the event at once and leaves the hook's tag to FixTag after a delay, so the tag set there
// outlasts a change made by a listener.
void MobileCraneController::ObjectDropped(CS_Pickable*) {
    onDropObject.Invoke();
    Invoke(&MobileCraneController::FixTag, 1);
}

void MobileCraneController::FixTag() {
    if (GameObject* h = hook.get()) h->SetTag(tags::craneHook);
}

}  // namespace game
