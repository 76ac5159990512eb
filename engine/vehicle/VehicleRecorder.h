#pragma once
// Records what a vehicle was asked to do at each physics step and plays it back: the replay puts
// the vehicle back where the recording started and feeds the recorded inputs step by step, so the
// deterministic simulation drives the same path again.
#include <vector>

#include "engine/core/World.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

class VehicleRecorder : public Behaviour {
    CSIM_CLASS(VehicleRecorder, Behaviour)
public:
    enum class Mode { Neutral = 0, Record = 1, Play = 2 };

    /// Replay starts over at the end instead of stopping.
    bool loop = false;

    /// Starts a new recording, or ends the running one.
    void Record();
    /// Replays the recording from its start, or ends the running replay.
    void Play();
    /// Ends recording and replay.
    void Stop();

    Mode mode() const { return *mode_; }
    bool recording() const { return *mode_ == Mode::Record; }
    bool playing() const { return *mode_ == Mode::Play; }
    int recordedSteps() const { return static_cast<int>(clip_->inputs.size()); }
    /// Step of the replay that comes next.
    int playbackStep() const { return *cursor_; }

    // Called by the vehicle at each physics step.
    void Capture(const VehicleInputs& in);
    VehicleInputs NextInputs();

protected:
    void OnDisable() override;

private:
    struct Clip {
        std::vector<VehicleInputs> inputs;
        Vector3 position;
        Quaternion rotation;
        Vector3 velocity;
        Vector3 angularVelocity;
        int gear = 0;
    };
    void RestoreStart();

    Transient<Mode> mode_;
    Transient<Clip> clip_;
    Transient<int> cursor_;
};

}  // namespace engine
