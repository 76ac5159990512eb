/*
 * Runs the load and unload phases of a bulldozer level from two inputs: trigger entries and a
 * once-a-second poll. OnTriggerEnter sets one of two flags on the shared loaderstonecounter, and
 * checkrepeat clears it once the bucket or arm joint passes its limit. Entering one zone also
 * turns its trigger collider off and the other's on, so pick and drop alternate. The hints depend
 * on the tutorial flag, while the phases and most camera changes run without it.
 */
#include "game/tutorials/catterpilarTutor.h"

#include <optional>

#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/loader/CatterpillarBladeMove.h"
#include "game/vehicles/loader/CatterpillarBladeRotation.h"
#include "game/vehicles/loader/loaderstonecounter.h"

namespace game {

using namespace engine;

CSIM_REFLECT(catterpilarTutor) {
    CSIM_FIELD(catArmrotateUp);
    CSIM_FIELD(catArmrotateDown);
    CSIM_FIELD(catBktrotateUp);
    CSIM_FIELD(catBktrotateDown);
    CSIM_FIELD(picktrig);
    CSIM_FIELD(droptrig);
    CSIM_FIELD(GMScript);
    CSIM_FIELD(tutorial);
    CSIM_FIELD(LDScounter);
    CSIM_FIELD(MblBTN_ref);
    CSIM_METHOD(checkrepeat);
    CSIM_METHOD(freecat);
    CSIM_METHOD(skip_Tut);
    CSIM_METHOD(showingReverseBTNLoader);
}

namespace {
// Seconds between entering the drop zone and the freecat call that releases the body.
constexpr float kHoldAtDrop = 1;
constexpr float kReverseHintDelay = 1.5f;

void SetView(VehicleCamera::View view) {
    if (auto* cam = engine::FindObjectOfType<VehicleCamera>()) cam->SetView(static_cast<int>(view));
}

void SetColliderEnabled(const Ref<Collider>& c, bool on) {
    if (Collider* col = c.get()) col->SetEnabled(on);
}

// The joint's value: x of its local rotation quaternion; none when the joint is absent.
std::optional<float> JointX(Behaviour* joint) {
    if (!joint) return std::nullopt;
    return joint->transform()->localRotation().x;
}
}  // namespace

void catterpilarTutor::skip_Tut() {
    // Both the trigger handler and the poll test this flag before showing a hint. The counter's
    // flags are left alone, so a phase in progress still ends normally.
    tutorial = false;
    for (const Ref<GameObject>* hint :
         {&catArmrotateUp, &catArmrotateDown, &catBktrotateUp, &catBktrotateDown})
        Hide(*hint);
}

void catterpilarTutor::Start() {
    // References already assigned are kept; the scene is searched just for the empty ones.
    if (!GMScript) GMScript = FindObjectOfType<GamanagerScript>();
    if (!MblBTN_ref) MblBTN_ref = FindObjectOfType<VehicleDashboardInput>();
    // The first poll comes after two seconds and then one each second, so a joint passing its
    // limit is noticed up to a second late.
    InvokeRepeating(&catterpilarTutor::checkrepeat, 2, 1);
}

void catterpilarTutor::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag(tags::Player)) return;
    loaderstonecounter* counter = LDScounter.get();
    // The name of the object carrying this script decides its role; with any other name, an entry
    // has no effect.
    const std::string& zone = gameObject()->name();
    if (zone == "pick") {
        if (tutorial) Show(catBktrotateUp);
        // One flag goes up as the other goes down, because checkrepeat looks at pickbool first and
        // would otherwise never reach the drop phase.
        if (counter) counter->pickbool = true, counter->dropbool = false;
        SetView(VehicleCamera::View::Wheel);
        SetColliderEnabled(picktrig, false);
        SetColliderEnabled(droptrig, true);
    } else if (zone == "drop") {
        if (counter) counter->pickbool = false, counter->dropbool = true;
        if (tutorial) Show(catBktrotateDown);
        // A kinematic body ignores forces, so the bulldozer stands still until freecat runs,
        // however far the bucket has moved by then.
        if (GamanagerScript* gm = GMScript.get())
            if (Rigidbody* rb = gm->PlayerRB.get()) rb->SetIsKinematic(true);
        Invoke(&catterpilarTutor::freecat, kHoldAtDrop);
        SetView(VehicleCamera::View::Wheel);
        SetColliderEnabled(picktrig, true);
        SetColliderEnabled(droptrig, false);
    }
}

void catterpilarTutor::freecat() {
    if (GamanagerScript* gm = GMScript.get())
        if (Rigidbody* rb = gm->PlayerRB.get()) rb->SetIsKinematic(false);
}

void catterpilarTutor::checkrepeat() {
    loaderstonecounter* counter = LDScounter.get();
    if (!counter) return;
    GamanagerScript* gm = GMScript.get();
    // For a turn about local x alone, this value is the sine of half the angle: -0.15 is about -17
    // degrees, 0.02 about 2 and 0.3 about 35.
    const std::optional<float> tilt = JointX(CatterpillarBladeRotation::StaTic_CPBR.get());
    const std::optional<float> arm = JointX(CatterpillarBladeMove::StaTic_CPBM.get());
    if (counter->pickbool) {
        if (tutorial && tilt && *tilt < kBucketTiltedUp) {
            Hide(catBktrotateUp);
            Show(catArmrotateUp);
        }
        // The arm alone ends the phase. With tilt at -0.2 and arm at 0.01, the arm hint is shown
        // above and hidden again here in the same pass.
        if (arm && *arm < kArmRaised) {
            if (tutorial) {
                Hide(catArmrotateUp);
                if (gm && gm->Is(Mode::SteerLoader))
                    StartCoroutine(&catterpilarTutor::showingReverseBTNLoader);
            }
            if (gm && (gm->Is(Mode::AutoExcavator) || gm->Is(Mode::ManualExcavator) || gm->Is(Mode::Loader) ||
                       gm->Is(Mode::HouseConstruction)))
                SetView(VehicleCamera::View::ThirdPerson);
            // Clearing the flag makes this block run once per pick-up, so the reverse hint
            // coroutine is not started again on the next poll.
            counter->pickbool = false;
        }
    } else if (counter->dropbool) {
        if (tilt && *tilt > kBucketTipped) {
            if (tutorial) Hide(catBktrotateDown);
            SetView(VehicleCamera::View::ThirdPerson);
            counter->dropbool = false;
        }
    }
}

Coroutine catterpilarTutor::showingReverseBTNLoader() {
    co_await WaitForSeconds(kReverseHintDelay);
    GamanagerScript* gm = GMScript.get();
    // Only the reverse-only hint's dismissal switches the gas back on; without the hint the gas stays.
    if (!gm || !gm->onlyREVERSE) co_return;
    Show(gm->onlyREVERSE);
    if (VehicleDashboardInput* controls = MblBTN_ref.get()) controls->DisableGasButton();
}

}  // namespace game
