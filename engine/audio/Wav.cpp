/*
 * Converts between WAV bytes and float samples. ReadWav loads a whole file and passes it to
 * ParseWav, which walks the chunks, checks the layout and averages the channels into one track.
 * WriteWav assembles the header and 16-bit samples in memory, then writes them in one go. Integers
 * are put together byte by byte in little-endian order, so the host's byte order does not matter.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

uint32_t U32(const unsigned char* p) {
    // The top byte is widened to unsigned before the shift, because 0x80 or more shifted by 24
    // does not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}
void Put16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

}  // namespace

// `out` is written only after every check has passed, so a failed parse leaves it as it was.
bool ParseWav(const std::vector<unsigned char>& bytes, WavData& out, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        const size_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // The declared size may run past the end of the file. Clamping it lets a cut-off data
        // chunk still yield the samples that are present.
        const size_t avail = std::min(size, bytes.size() - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && avail >= 16) {
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = avail;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6 after the 8-byte chunk
        // header.
        pos = body + size + (size & 1);
    }
    if (format != 1) {
        error = format == 0 ? "no fmt chunk" : "not PCM (format " + std::to_string(format) + ")";
        return false;
    }
    if (channels <= 0 || rate <= 0 || (bits != 16 && bits != 8)) {
        error = "unsupported layout: " + std::to_string(channels) + " channels, " + std::to_string(bits) +
                " bits";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    const size_t bytesPerSample = static_cast<size_t>(bits / 8);
    // Division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames and leave 2
    // bytes unread.
    const size_t frames = dataSize / (bytesPerSample * static_cast<size_t>(channels));
    out.sampleRate = rate;
    out.channels = channels;
    out.mono.assign(frames, 0.0f);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            const unsigned char* s =
                data + (f * static_cast<size_t>(channels) + static_cast<size_t>(c)) * bytesPerSample;
            // 16-bit samples are signed, so -32768 becomes -1. 8-bit samples are unsigned around
            // 128, so 0 becomes -1 and 255 about 0.992.
            sum += bits == 16 ? static_cast<float>(static_cast<int16_t>(U16(s))) / 32768.0f
                              : (static_cast<float>(s[0]) - 128.0f) / 128.0f;
        }
        out.mono[f] = sum / static_cast<float>(channels);
    }
    return true;
}

bool ReadWav(const std::filesystem::path& path, WavData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseWav(bytes, out, error);
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
              int channels) {
    if (channels <= 0 || sampleRate <= 0) return false;
    std::vector<unsigned char> b;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(sampleRate));
    Put32(b, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(b, static_cast<uint16_t>(channels * 2));
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (float s : samples) {
        const float c = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps 1.0 inside int16_t, where 32768 would not fit. The lowest value
        // written is therefore -32767.
        Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

}  // namespace engine
