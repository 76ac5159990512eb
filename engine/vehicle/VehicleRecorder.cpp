/*
 * Records a vehicle's inputs one set per Capture call, together with its starting pose, velocities
 * and gear, and replays them one set per NextInputs call. Playback repeats the inputs rather than
 * the path, so it starts from the restored state and relies on both being called at the same step
 * rate.
 */
#include "engine/vehicle/VehicleRecorder.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

CSIM_REFLECT(VehicleRecorder) {
    CSIM_FIELD(loop);
    CSIM_METHOD(Record);
    CSIM_METHOD(Play);
    CSIM_METHOD(Stop);
}

void VehicleRecorder::Record() {
    // A second call ends the recording; the clip stays available for Play.
    if (recording()) {
        Stop();
        return;
    }
    Clip c;
    if (auto* rb = GetComponent<Rigidbody>()) {
        c.velocity = rb->velocity();
        c.angularVelocity = rb->angularVelocity();
    }
    c.position = transform()->position();
    c.rotation = transform()->rotation();
    if (auto* v = GetComponent<VehicleController>()) c.gear = v->currentGear;
    clip_ = std::move(c);
    cursor_ = 0;
    mode_ = Mode::Record;
}

void VehicleRecorder::Play() {
    if (playing()) {
        Stop();
        return;
    }
    // An empty clip leaves the vehicle and the current mode untouched.
    if (clip_->inputs.empty()) return;
    cursor_ = 0;
    RestoreStart();
    mode_ = Mode::Play;
}

void VehicleRecorder::Stop() {
    mode_ = Mode::Neutral;
    cursor_ = 0;
}

void VehicleRecorder::RestoreStart() {
    transform()->SetPositionAndRotation(clip_->position, clip_->rotation);
    if (auto* rb = GetComponent<Rigidbody>()) {
        rb->MovePosition(clip_->position);
        rb->MoveRotation(clip_->rotation);
        rb->SetVelocity(clip_->velocity);
        rb->SetAngularVelocity(clip_->angularVelocity);
    }
    if (auto* v = GetComponent<VehicleController>()) {
        v->ChangeGear(clip_->gear);
        // Comes after ChangeGear so that a gear change begun there is forgotten too.
        v->ResetDriveState();
    }
}

void VehicleRecorder::Capture(const VehicleInputs& in) {
    if (recording()) clip_->inputs.push_back(in);
}

VehicleInputs VehicleRecorder::NextInputs() {
    if (!playing()) return {};
    // With three recorded steps and loop on, the fourth call restores the start and returns the
    // first set again.
    if (*cursor_ >= recordedSteps()) {
        if (!loop) {
            Stop();
            return {};
        }
        cursor_ = 0;
        RestoreStart();
    }
    return clip_->inputs[static_cast<size_t>((*cursor_)++)];
}

void VehicleRecorder::OnDisable() {
    Stop();
}

}  // namespace engine
