#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace app {

/// Sound output: an SDL audio device at 48 kHz stereo float and a small mixer of mono voices.
/// If no device can be opened (CI, Xvfb) it says so once and plays silently, with voices still
/// advancing in real time so isPlaying behaves the same. All methods are safe to call from any thread.
class AudioOutput {
public:
    static constexpr int kSampleRate = 48000;

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool audible() const { return device_ != 0; }

    /// Starts a voice; returns its id (> 0), or 0 when there is nothing to play.
    int play(std::shared_ptr<const std::vector<float>> monoSamples, int sampleRate, float volume, bool loop);
    void setVolume(int id, float volume);
    /// Playback speed (and so pitch) of a voice; 1 is as recorded, negative values count as positive.
    void setPitch(int id, float pitch);
    void pause(int id);
    void resume(int id);
    void stop(int id);
    void stopAll();
    /// True from play until a non-looping voice ends or is stopped; paused voices are still playing.
    bool isPlaying(int id);
    void setMasterVolume(float volume);

    /// Adds the mix of all voices into `stereo` (frames * 2 interleaved samples) and advances them.
    void mix(float* stereo, int frames);

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        double position = 0, step = 1;
        double baseStep = 1;  // clip rate over device rate; step is this times the pitch
        float volume = 1;
        bool loop = false, paused = false;
    };
    static void Callback(void* self, uint8_t* stream, int bytes);
    void advanceSilentLocked();
    void mixLocked(float* stereo, int frames);

    std::mutex mutex_;
    std::unordered_map<int, Voice> voices_;
    int nextId_ = 1;
    float master_ = 1;
    uint32_t device_ = 0;
    std::chrono::steady_clock::time_point silentClock_;
};

}  // namespace app
