#pragma once
// Minimal RIFF/WAVE reader and writer for 16-bit PCM.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    /// Mono mix of all channels, in [-1, 1].
    std::vector<float> mono;
};

/// Reads a 16-bit (or 8-bit) PCM WAV file; false with a reason in `error` otherwise.
bool ReadWav(const std::filesystem::path& path, WavData& out, std::string& error);
/// Parses WAV bytes; false with a reason in `error`.
bool ParseWav(const std::vector<unsigned char>& bytes, WavData& out, std::string& error);
/// Writes `samples` (interleaved when channels > 1, each clamped to [-1, 1]) as 16-bit PCM.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
              int channels = 1);

}  // namespace engine
