/*
 * Plays mono clips as one stereo float stream, pulled by SDL's audio thread when a device is open.
 * play puts a voice into voices_, later calls find it by id, and Callback hands SDL's buffer to
 * mix, which adds the voices and drops those that have ended. Without a device nothing pulls
 * samples, so calls that depend on a voice's position first run advanceSilentLocked to catch up
 * with real time. The mutex guards the voices and master volume across threads, and methods ending
 * in Locked expect it to be held.
 */
#include "app/window/AudioOutput.h"

#include <tuple>
#include <type_traits>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace app {

namespace {
// The format struct SDL_OpenAudioDevice fills in, named after its fourth parameter.
template <class F>
struct DeviceFormatOf;
// Matches a function pointer and takes the type at index 3 of its parameters, without the pointer.
// The parameter before it points to a const struct, which could not be filled in.
template <class R, class... A>
struct DeviceFormatOf<R (*)(A...)> {
    using type = std::remove_pointer_t<std::tuple_element_t<3, std::tuple<A...>>>;
};
}  // namespace

AudioOutput::AudioOutput() : silentClock_(std::chrono::steady_clock::now()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log().info("no audio ({}); sound is off", SDL_GetError());
        return;
    }
    // SDL's description of the device format we ask for, and of the one we get.
    using DeviceFormat = DeviceFormatOf<decltype(&SDL_OpenAudioDevice)>::type;
    DeviceFormat want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    DeviceFormat have{};
    // The last 0 allows no change of format, so SDL converts for the hardware and Callback can
    // rely on 48 kHz stereo float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        engine::Log().info("no audio device ({}); sound is off", SDL_GetError());
        // Pairs with the init above. device_ stays 0, so the destructor does not quit the
        // subsystem a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    engine::Log().info("audio on {} ({})", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?",
                       have.freq);
    // SDL opens devices paused; the callback starts running here, after device_ is set.
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_ != 0) {
        // Closing ends the callback, so it cannot reach the voices or the mutex while they are
        // destroyed.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioOutput::Callback(void* self, uint8_t* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    // A frame is two floats, 8 bytes, so 8192 bytes make 1024 frames. They are zeroed first
    // because mix adds to what is there.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    std::fill(out, out + frames * 2, 0.0f);
    static_cast<AudioOutput*>(self)->mix(out, frames);
}

int AudioOutput::play(std::shared_ptr<const std::vector<float>> monoSamples, int sampleRate, float volume,
                      bool loop) {
    if (!monoSamples || monoSamples->empty() || sampleRate <= 0) return 0;
    std::lock_guard lock(mutex_);
    // Uses up the time that passed before this voice existed; otherwise a silent voice would start
    // partway into its clip.
    advanceSilentLocked();
    const int id = nextId_++;
    Voice& v = voices_[id];
    v.samples = std::move(monoSamples);
    // Source samples per output frame: a 24000 Hz clip gets 0.5, so each sample lasts two frames.
    v.baseStep = static_cast<double>(sampleRate) / kSampleRate;
    v.step = v.baseStep;
    v.volume = std::max(volume, 0.0f);
    v.loop = loop;
    return id;
}

void AudioOutput::setVolume(int id, float volume) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.volume = std::max(volume, 0.0f);
}

void AudioOutput::setPitch(int id, float pitch) {
    std::lock_guard lock(mutex_);
    // Time up to now is charged at the old step before the new one applies. With pitch 0 the voice
    // stands still and does not end by itself.
    advanceSilentLocked();
    if (auto it = voices_.find(id); it != voices_.end())
        it->second.step = it->second.baseStep * static_cast<double>(std::fabs(pitch));
}

void AudioOutput::pause(int id) {
    std::lock_guard lock(mutex_);
    advanceSilentLocked();
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = true;
}

void AudioOutput::resume(int id) {
    std::lock_guard lock(mutex_);
    // Runs while the voice still counts as paused, so the length of the pause is not added to its
    // position.
    advanceSilentLocked();
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = false;
}

void AudioOutput::stop(int id) {
    std::lock_guard lock(mutex_);
    voices_.erase(id);
}

void AudioOutput::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool AudioOutput::isPlaying(int id) {
    std::lock_guard lock(mutex_);
    advanceSilentLocked();
    return voices_.count(id) != 0;
}

void AudioOutput::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::max(volume, 0.0f);
}

void AudioOutput::mix(float* stereo, int frames) {
    std::lock_guard lock(mutex_);
    mixLocked(stereo, frames);
}

void AudioOutput::mixLocked(float* stereo, int frames) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const std::vector<float>& s = *v.samples;
        const double length = static_cast<double>(s.size());
        bool finished = false;
        if (!v.paused) {
            const float gain = v.volume * master_;
            for (int f = 0; f < frames; ++f) {
                if (v.position >= length) {
                    if (!v.loop) {
                        finished = true;
                        break;
                    }
                    // Keeps the overshoot: position 100.5 in a looping clip of 100 samples goes on
                    // at 0.5.
                    v.position = std::fmod(v.position, length);
                }
                const size_t i = static_cast<size_t>(v.position);
                const float frac = static_cast<float>(v.position - static_cast<double>(i));
                // The last sample blends into the first when looping, otherwise into silence.
                // Position 2.25 between samples 0.4 and 0.8 gives 0.5.
                const float next = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
                const float sample = (s[i] + (next - s[i]) * frac) * gain;
                stereo[2 * f] += sample;
                stereo[2 * f + 1] += sample;
                v.position += v.step;
            }
            // A clip that ends exactly with the buffer is dropped now, not one call later.
            if (!v.loop && v.position >= length) finished = true;
        }
        it = finished ? voices_.erase(it) : std::next(it);
    }
    for (int i = 0; i < frames * 2; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

void AudioOutput::advanceSilentLocked() {
    if (device_ != 0) return;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - silentClock_).count();
    const auto frames = static_cast<int64_t>(seconds * kSampleRate);
    if (frames <= 0) return;
    // Moves the clock by the whole frames used, leaving the rest for the next call: 0.01051 s is
    // 504 frames, and about half a frame carries over.
    silentClock_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(frames) / kSampleRate));
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const double length = static_cast<double>(v.samples->size());
        if (!v.paused) v.position += v.step * static_cast<double>(frames);
        if (v.position >= length && !v.loop) {
            it = voices_.erase(it);
            continue;
        }
        v.position = std::fmod(v.position, length);
        ++it;
    }
}

}  // namespace app
