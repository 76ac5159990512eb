/*
 * Builds sound clips from samples, from a bare length, or by name from a wav file with synthesis
 * as the fallback. LoadAudioClip returns a clip whether or not the file can be read.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/SoundSynth.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(AudioClip) {}

namespace {
constexpr int kSynthRate = 22050;
}

AudioClip::AudioClip(std::string_view clipName, std::vector<float> monoSamples, int frequency)
    : samples_(std::move(monoSamples)), frequency_(frequency > 0 ? frequency : kSynthRate) {
    // 44100 samples at 22050 Hz give 2 seconds; the fallback rate above keeps the divisor
    // positive.
    name_ = clipName;
    length_ = static_cast<float>(samples_.size()) / static_cast<float>(frequency_);
}

std::unique_ptr<AudioClip> AudioClip::Silent(std::string_view clipName, float lengthSeconds, int frequency) {
    auto clip = std::make_unique<AudioClip>(clipName, std::vector<float>{}, frequency);
    // The constructor derived a length of 0 from the empty samples, so the wanted length is set
    // afterwards.
    clip->length_ = lengthSeconds > 0 ? lengthSeconds : 0;
    return clip;
}

std::unique_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& contentDir, std::string_view name) {
    const std::filesystem::path file = contentDir / "sounds" / (std::string(name) + ".wav");
    std::error_code ec;
    // With the error_code overload, a failed check counts as a missing file instead of throwing.
    if (std::filesystem::exists(file, ec)) {
        WavData wav;
        std::string error;
        if (ReadWav(file, wav, error)) {
            auto clip = std::make_unique<AudioClip>(name, std::move(wav.mono), wav.sampleRate);
            clip->SetSourceChannels(wav.channels);
            return clip;
        }
        Log().error("sound {}: {}; using a synthesised stand-in", file.string(), error);
    }
    return std::make_unique<AudioClip>(name, SynthClip(name, kSynthRate), kSynthRate);
}

}  // namespace engine
