#pragma once
// Where a frame's time goes, for benchmarks and profiling tools: a world given a FrameProfile
// (World::SetFrameProfile) times each system hook by the system's phase and books the rest of the
// step (Start, FixedUpdate, Update, delayed calls, coroutines, LateUpdate) to scripts. Without one
// the frame loop reads no clock.
#include <array>
#include <cstddef>
#include <vector>

namespace engine {

enum class FramePhase : unsigned char {
    Input,       ///< input devices, the UI event system, navigation
    Scripts,     ///< behaviours' callbacks, delayed calls and coroutines
    Physics,     ///< the physics steps and their contact callbacks
    Animation,   ///< animators, tweens
    RenderData,  ///< building what the window draws
    Other,       ///< scene loads, audio, destroys
};
inline constexpr std::size_t kFramePhaseCount = 6;
const char* FramePhaseName(FramePhase p);

/// One frame's microseconds by phase.
struct FrameTimes {
    std::array<float, kFramePhaseCount> us{};
    float total() const {
        float t = 0;
        for (float v : us) t += v;
        return t;
    }
    float operator[](FramePhase p) const { return us[static_cast<std::size_t>(p)]; }
};

class FrameProfile {
public:
    /// Frames stepped since the profile was set or cleared, oldest first.
    const std::vector<FrameTimes>& frames() const { return frames_; }
    void Clear() { frames_.clear(); }

private:
    friend class World;
    std::vector<FrameTimes> frames_;
};

}  // namespace engine
