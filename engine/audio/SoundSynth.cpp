/*
 * Builds mono sound effects from formulas, choosing the recipe by clip name. Tones and noise are
 * added into the buffer of a Synth, which grows to fit and sums overlapping parts; Done clamps the
 * result once everything is mixed. The engine loop is computed directly, while the music loop
 * fills a Synth of its own. Noise starts from a fixed seed, so a name and rate give repeatable
 * samples.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

struct Synth {
    int rate;
    std::vector<float> out;

    size_t Samples(float seconds) const {
        // Negative times count as zero, since converting a negative float to size_t is undefined.
        // Fractions of a sample are cut off.
        return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate));
    }
    float T(size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }

    /// Adds a tone from `start` for `seconds`: frequency glides from f0 to f1, with a short attack
    /// and an exponential decay.
    void Tone(float start, float seconds, float f0, float f1, float amp, float decay, bool square = false) {
        const size_t s0 = Samples(start), n = Samples(seconds);
        if (out.size() < s0 + n) out.resize(s0 + n, 0.0f);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            const float t = T(i);
            const float f = f0 + (f1 - f0) * (t / seconds);
            // Phase is summed in cycles so the wave stays continuous while the frequency glides.
            // The sum is a double and only its fraction reaches the sine, which keeps precision
            // over long tones.
            phase += static_cast<double>(f) / rate;
            float v = std::sin(kTwoPi * static_cast<float>(phase - std::floor(phase)));
            if (square) v = v >= 0 ? 0.6f : -0.6f;
            // Ramps of 4 ms in and 10 ms out avoid clicks at the edges. In a 0.04 s tone, the
            // attack is 0.5 at 2 ms and the release begins at 30 ms.
            const float attack = std::min(1.0f, t / 0.004f);
            const float release = std::min(1.0f, (seconds - t) / 0.01f);
            out[s0 + i] += v * amp * attack * release * std::exp(-decay * t);
        }
    }

    void Noise(float start, float seconds, float amp, float decay, uint32_t seed, float smoothing) {
        const size_t s0 = Samples(start), n = Samples(seconds);
        if (out.size() < s0 + n) out.resize(s0 + n, 0.0f);
        // The xorshift steps below turn zero into zero forever, so a zero seed is replaced by 1.
        uint32_t x = seed ? seed : 1u;
        float low = 0;
        for (size_t i = 0; i < n; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const float white = static_cast<float>(x) / 4294967295.0f * 2.0f - 1.0f;
            // A one-pole low-pass: each sample moves `low` part of the way to the white noise. A
            // smoothing of 1 leaves the noise unfiltered; 0.08 moves 8% per sample and sounds
            // duller.
            low += (white - low) * smoothing;
            const float t = T(i);
            const float release = std::min(1.0f, (seconds - t) / 0.01f);
            out[s0 + i] += low * amp * release * std::exp(-decay * t);
        }
    }

    std::vector<float> Done() {
        for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
        // Hands the buffer over without copying, so the Synth is spent after this call.
        return std::move(out);
    }
};

uint32_t Hash(std::string_view s) {
    // 32-bit FNV-1a, written out because std::hash may differ between standard libraries and would
    // change the pitch of a name.
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// Loops must end where they start: whole numbers of cycles over the loop length.
std::vector<float> EngineLoop(int rate) {
    const float seconds = 1.0f;
    const size_t n = static_cast<size_t>(seconds * static_cast<float>(rate));
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // 40, 80 and 120 Hz, and the 8 Hz swell below, all complete whole cycles in one second.
        // The amplitudes add up to at most 0.65, so no clamp is needed.
        const float rumble = std::sin(kTwoPi * 40 * t) * 0.35f + std::sin(kTwoPi * 80 * t) * 0.2f +
                             std::sin(kTwoPi * 120 * t) * 0.1f;
        const float chug = 0.75f + 0.25f * std::sin(kTwoPi * 8 * t);
        out[i] = rumble * chug;
    }
    return out;
}

std::vector<float> MusicLoop(int rate) {
    // Eight beats at 120 bpm over a simple major progression, a soft square lead over a sine bass.
    const float beat = 0.5f;
    const float notes[8] = {523.25f, 659.25f, 783.99f, 659.25f, 587.33f, 698.46f, 880.0f, 698.46f};
    const float bass[2] = {130.81f, 146.83f};
    Synth s{rate, {}};
    s.out.assign(static_cast<size_t>(8 * beat * static_cast<float>(rate)), 0.0f);
    for (int i = 0; i < 8; ++i) {
        s.Tone(static_cast<float>(i) * beat, beat, notes[i], notes[i], 0.12f, 4.0f, true);
        // Integer division holds each bass note for four beats: 0 to 3 use the first, 4 to 7 the
        // second.
        s.Tone(static_cast<float>(i) * beat, beat, bass[i / 4], bass[i / 4], 0.25f, 1.5f);
    }
    s.out.resize(static_cast<size_t>(8 * beat * static_cast<float>(rate)));
    return s.Done();
}

}  // namespace

std::vector<float> SynthClip(std::string_view name, int sampleRate) {
    // Raising low, zero or negative rates to 1000 keeps the divisions by the rate valid.
    const int rate = std::max(sampleRate, 1000);
    Synth s{rate, {}};
    if (name == "click") {
        s.Tone(0, 0.04f, 1800, 1200, 0.6f, 80);
    } else if (name == "error") {
        s.Tone(0, 0.15f, 220, 200, 0.5f, 3, true);
        s.Tone(0.18f, 0.2f, 180, 160, 0.5f, 3, true);
    } else if (name == "levelup") {
        const float f[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
        // Notes start 0.1 s apart but last 0.12 s, so neighbours overlap by 20 ms. The last one
        // rings for 0.4 s and ends the clip at 0.7 s.
        for (int i = 0; i < 4; ++i)
            s.Tone(0.1f * static_cast<float>(i), i == 3 ? 0.4f : 0.12f, f[i], f[i], 0.45f, 4);
    } else if (name == "engine") {
        return EngineLoop(rate);
    } else if (name == "music") {
        return MusicLoop(rate);
    } else if (name == "horn") {
        s.Tone(0, 0.6f, 392, 392, 0.35f, 0.5f, true);
        s.Tone(0, 0.6f, 494, 494, 0.3f, 0.5f, true);
    } else if (name == "dig") {
        s.Noise(0, 0.45f, 0.8f, 6, 0x9e3779b9u, 0.08f);
        s.Tone(0, 0.3f, 90, 60, 0.3f, 8);
    } else if (name == "coin") {
        s.Tone(0, 0.07f, 987.77f, 987.77f, 0.4f, 10, true);
        s.Tone(0.07f, 0.3f, 1318.5f, 1318.5f, 0.4f, 8, true);
    } else {
        const uint32_t h = Hash(name);
        // Pitches fall between 330 and 929 Hz. A remainder of 100 gives 430 Hz, gliding down to
        // 387.
        const float f = 330.0f + static_cast<float>(h % 600u);
        s.Tone(0, 0.12f, f, f * 0.9f, 0.4f, 20);
    }
    return s.Done();
}

}  // namespace engine
