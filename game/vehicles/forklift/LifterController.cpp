/*
 * Raises, lowers, spreads and closes a forklift's forks from two input axes. Update turns the axes
 * into at most one of four command flags, and FixedUpdate carries that command out one step per
 * physics tick, dropping it at a limit. Trigger callbacks lock and unlock the motion through
 * forkCanMove and also handle the cameras. Because Update rewrites the flags every frame, a
 * command lasts only while its axis is held.
 */
#include "game/vehicles/forklift/LifterController.h"

#include "game/core/Tags.h"

namespace game {

using namespace engine;

bool LifterController::OnceTrueCamAngle = false;

CSIM_REFLECT(LifterController) {
    CSIM_FIELD(upButtonClicked);
    CSIM_FIELD(downButtonClicked);
    CSIM_FIELD(ExpandBool);
    CSIM_FIELD(InwardBool);
    CSIM_FIELD(forksoundRunning);
    CSIM_FIELD(forkCanMove);
    CSIM_FIELD(forkSound);
    CSIM_FIELD(fork_);
    CSIM_FIELD(forkLeftArm);
    CSIM_FIELD(forkRightArm);
    CSIM_FIELD(upDownRate);
    CSIM_FIELD(ForkCamera);
    CSIM_FIELD(maxUpLimit);
    CSIM_FIELD(minDownLimit);
    CSIM_FIELD(maxExpandLimit);
    CSIM_FIELD(minContractLimit);
    CSIM_FIELD(expandCounterAdd);
    CSIM_FIELD(inwardCounterAdd);
    CSIM_FIELD(counter);
    CSIM_FIELD(inwardCounter);
    CSIM_FIELD(expandCounter);
    CSIM_FIELD(y);
    CSIM_FIELD(x);
    CSIM_FIELD(tempTriggerGo);
    CSIM_METHOD(ForkSoundOn);
    CSIM_METHOD(forkSoundOff);
}

namespace {
// Wheel and truck-body tags seen only by the forklift.
constexpr std::string_view kWheelCameraView = "WheelCameraView";
constexpr std::string_view kTruckLoadingBody = "truckloadingBody";
constexpr float kThreshold = 0.5f;

void WheelView() {
    if (VehicleCamera* cam = FindObjectOfType<VehicleCamera>())
        cam->SetView(static_cast<int>(VehicleCamera::View::Wheel));
}
}  // namespace

void LifterController::Awake() {
    // The flag is static and would outlive this object, so it is cleared here to let a new
    // forklift switch to the wheel view once more.
    OnceTrueCamAngle = false;
    if (!forkSound) forkSound = GetComponent<AudioSource>();
}

void LifterController::ForkSoundOn() {
    // Only calls this on every frame of a held command; without the guard, Play would be called
    // each time.
    if (forksoundRunning) return;
    forksoundRunning = true;
    if (AudioSource* a = forkSound.get()) a->Play();
}

void LifterController::forkSoundOff() {
    if (!forksoundRunning) return;
    forksoundRunning = false;
    if (AudioSource* a = forkSound.get()) a->Stop();
}

void LifterController::Only(bool& command) {
    // All four are cleared before the set because command refers to one of them; the reverse order
    // would wipe it.
    upButtonClicked = downButtonClicked = ExpandBool = InwardBool = false;
    command = true;
    ForkSoundOn();
}

void LifterController::Stop(bool& command) {
    command = false;
    forkSoundOff();
}

void LifterController::Update() {
    y = Input::GetAxis("VerticalFork");
    x = Input::GetAxis("HorizontalFork");
    // A command needs one axis at 0.5 or beyond and the other inside it. x = 0.2 with y = 0.8
    // raises the forks, while a diagonal of 0.7 and 0.7 falls to the last branch and stops
    // everything.
    const bool xCentred = x > -kThreshold && x < kThreshold;
    const bool yCentred = y > -kThreshold && y < kThreshold;
    if (xCentred && y <= -kThreshold) {
        Only(downButtonClicked);
    } else if (xCentred && y >= kThreshold) {
        Only(upButtonClicked);
        // Raising lifts the lock set by the truck body, so the forks can be moved up and away
        // while still touching it.
        forkCanMove = true;
    } else if (yCentred && x <= -kThreshold) {
        Only(ExpandBool);
    } else if (yCentred && x >= kThreshold) {
        Only(InwardBool);
    } else {
        forkSoundOff();
        upButtonClicked = downButtonClicked = ExpandBool = InwardBool = false;
    }
}

void LifterController::FixedUpdate() {
    // Holds a pointer to the flag itself, so that Stop can clear the very command being run.
    bool* command = downButtonClicked ? &downButtonClicked
                    : upButtonClicked ? &upButtonClicked
                    : ExpandBool      ? &ExpandBool
                    : InwardBool      ? &InwardBool
                                      : nullptr;
    if (!command) return;
    if (!forkCanMove) {
        Stop(*command);
        return;
    }
    // Scaled by time for the carriage only; the arms below move by a fixed amount per physics
    // tick.
    const float step = upDownRate * Time::fixedDeltaTime();
    if (command == &downButtonClicked || command == &upButtonClicked) {
        Transform* carriage = fork_.get();
        if (!carriage) return;
        Vector3 p = carriage->localPosition();
        // The limit is tested before the step, so the carriage can end up to one step past it:
        // with a lower limit of 0, y = 0.01 and a step of 0.02, it rests at -0.01.
        if (command == &downButtonClicked && p.y > minDownLimit) {
            p.y -= step;
        } else if (command == &upButtonClicked && p.y < maxUpLimit) {
            p.y += step;
        } else {
            Stop(*command);
            return;
        }
        carriage->SetLocalPosition(p);
        return;
    }
    Transform* right = forkRightArm.get();
    Transform* left = forkLeftArm.get();
    if (!right || !left) return;
    const bool spread = command == &ExpandBool;
    // Counts ticks, up for spreading and down for closing, until reaching a limit replaces it with
    // a set value.
    counter += spread ? 1 : -1;
    const float rx = right->localPosition().x;
    // An arm exactly at its limit still counts as within and takes one more step.
    const bool within = spread ? !(rx > maxExpandLimit) : !(rx < minContractLimit);
    if (within) {
        const float d = spread ? expandCounterAdd : -inwardCounterAdd;
        Vector3 r = right->localPosition(), l = left->localPosition();
        r.x += d;
        // The left arm mirrors the right, whose x alone is tested: with d = 0.01, 0.40 and -0.40
        // become 0.41 and -0.41. The two stay symmetric only if they start so.
        l.x -= d;
        right->SetLocalPosition(r);
        left->SetLocalPosition(l);
    } else {
        counter = spread ? expandCounter : -inwardCounter;
        Stop(*command);
    }
}

void LifterController::OnTriggerEnter(Collider* other) {
    if (other->CompareTag(kWheelCameraView) && !OnceTrueCamAngle) {
        OnceTrueCamAngle = true;
        WheelView();
    }
    // Touching the truck body blocks lowering, spreading and closing, but not a raise already
    // under way. Leaving it unlocks them again.
    if (other->CompareTag(kTruckLoadingBody) && !upButtonClicked) forkCanMove = false;
    if (other->CompareTag(tags::forkcamtrig)) Show(ForkCamera);
}

void LifterController::OnTriggerStay(Collider* other) {
    if (other->CompareTag(tags::forkcamtrig)) Show(ForkCamera);
    tempTriggerGo = other->gameObject();
}

void LifterController::OnTriggerExit(Collider* other) {
    if (other->CompareTag(kTruckLoadingBody)) forkCanMove = true;
    if (other->CompareTag(tags::forkcamtrig)) Show(ForkCamera);
}

}  // namespace game
