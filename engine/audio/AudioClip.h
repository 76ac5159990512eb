#pragma once
// Sound data: a named asset with its length and, when loaded or synthesised, mono samples.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class AudioClip : public Object {
    CSIM_CLASS(AudioClip, Object)
public:
    AudioClip() = default;
    /// A clip of mono samples at `frequency` Hz; length follows from the samples.
    AudioClip(std::string_view clipName, std::vector<float> monoSamples, int frequency);
    /// A clip with a length but no sample data (a stand-in that still plays for `lengthSeconds`).
    static std::unique_ptr<AudioClip> Silent(std::string_view clipName, float lengthSeconds,
                                             int frequency = 22050);

    float length() const { return length_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samplesCount() const { return static_cast<int>(samples_.size()); }
    /// Mono samples in [-1, 1]; empty for a silent stand-in.
    const std::vector<float>& samples() const { return samples_; }
    /// Channels of the source file (the samples are mixed down to mono).
    void SetSourceChannels(int n) { channels_ = n; }

private:
    std::vector<float> samples_;
    float length_ = 0;
    int channels_ = 1;
    int frequency_ = 22050;
};

/// content/sounds/<name>.wav when it exists (16-bit PCM), otherwise a clip synthesised from the name.
/// A file that cannot be read is logged and replaced by the synthesised clip.
std::unique_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& contentDir, std::string_view name);

}  // namespace engine
