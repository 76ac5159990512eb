#include "app/window/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace app {
namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr double kRate = kSynthSampleRate;

size_t Samples(double seconds) {
    return static_cast<size_t>(seconds * kRate);
}

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Small deterministic noise source so clips are identical run to run.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 4294967295.0 * 2.0 - 1.0;
    }

private:
    uint32_t state_;
};

void Normalize(std::vector<float>& clip, float peak) {
    float max = 0;
    for (float s : clip) max = std::max(max, std::abs(s));
    if (max <= 0) return;
    for (float& s : clip) s *= peak / max;
}

// Short ramps at both ends so one-shot clips start and stop without a click.
void Fade(std::vector<float>& clip, double seconds) {
    const size_t n = std::min(Samples(seconds), clip.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        clip[i] *= g;
        clip[clip.size() - 1 - i] *= g;
    }
}

// A plucked tone: a few harmonics with an exponential decay, added into `out` at `start` (wrapping
// round, for loops).
void Pluck(std::vector<float>& out, double start, double frequency, double length, double decay, double gain,
           bool wrap) {
    const size_t first = Samples(start), n = Samples(length);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.004) * std::exp(-t * decay);
        const double v = std::sin(kTau * frequency * t) + 0.3 * std::sin(kTau * 2 * frequency * t) +
                         0.1 * std::sin(kTau * 3 * frequency * t);
        size_t at = first + i;
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        out[at] += static_cast<float>(v * env * gain);
    }
}

std::vector<float> Click() {
    std::vector<float> clip(Samples(0.04));
    Noise noise(7);
    for (size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        clip[i] =
            static_cast<float>(std::exp(-t * 160) * (0.7 * std::sin(kTau * 1800 * t) + 0.3 * noise.next()));
    }
    Normalize(clip, 0.6f);
    Fade(clip, 0.001);
    return clip;
}

std::vector<float> Error() {
    std::vector<float> clip(Samples(0.4));
    for (size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Two falling notes, each with a short attack and release.
        const bool first = t < 0.19;
        const double f = first ? 233 : 185;
        const double local = first ? t : t - 0.2;
        const double length = first ? 0.18 : 0.2;
        const double env = local < 0 || local > length
                               ? 0
                               : std::min(1.0, local / 0.005) * std::min(1.0, (length - local) / 0.01) *
                                     std::exp(-local * 6);
        // A soft square: odd harmonics only.
        const double v =
            std::sin(kTau * f * t) + std::sin(kTau * 3 * f * t) / 3 + std::sin(kTau * 5 * f * t) / 5;
        clip[i] = static_cast<float>(v * env);
    }
    Normalize(clip, 0.55f);
    Fade(clip, 0.005);
    return clip;
}

std::vector<float> LevelUp() {
    std::vector<float> clip(Samples(0.9));
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int k = 0; k < 4; ++k) {
        Pluck(clip, 0.09 * k, Note(notes[k]), k == 3 ? 0.55 : 0.3, k == 3 ? 5 : 9, 1.0, false);
    }
    Normalize(clip, 0.7f);
    Fade(clip, 0.005);
    return clip;
}

// One second of diesel idle. Every component repeats a whole number of times per second, so the end
// joins the start seamlessly.
std::vector<float> Engine() {
    std::vector<float> clip(Samples(1.0));
    Noise noise(11);
    struct Partial {
        double frequency, amplitude, phase;
    };
    std::vector<Partial> rumble;
    for (int f = 60; f <= 420; f += 6) {
        rumble.push_back({static_cast<double>(f), 0.3 / (1 + (f - 60) / 40.0), (noise.next() + 1) * kTau});
    }
    constexpr double kFiring = 30;  // combustion pulses per second
    for (size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double cycle = std::fmod(t * kFiring, 1.0);
        const double pulse = std::exp(-cycle * 6);
        double v = 0.6 * std::sin(kTau * kFiring * t) + 0.35 * std::sin(kTau * 2 * kFiring * t + 0.5) +
                   0.2 * std::sin(kTau * 3 * kFiring * t + 1.3);
        double grit = 0;
        for (const Partial& p : rumble) grit += p.amplitude * std::sin(kTau * p.frequency * t + p.phase);
        v = v * (0.6 + 0.4 * pulse) + grit * pulse * 0.5;
        clip[i] = static_cast<float>(v);
    }
    Normalize(clip, 0.5f);
    return clip;
}

// Four bars of a gentle arpeggio over C, A minor, F and G, with a bass note per bar; note tails wrap
// round to the start so the loop has no seam.
std::vector<float> Music() {
    constexpr double kBar = 1.2, kStep = kBar / 8;
    std::vector<float> clip(Samples(4 * kBar));
    const int chords[4][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};  // C, Am, F, G
    const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int bar = 0; bar < 4; ++bar) {
        Pluck(clip, bar * kBar, Note(chords[bar][0] - 24), kBar, 2.5, 0.5, true);
        for (int s = 0; s < 8; ++s) {
            const int octave = s >= 4 && pattern[s] == 0 ? 12 : 0;
            Pluck(clip, bar * kBar + s * kStep, Note(chords[bar][pattern[s]] + octave), 0.6, 7, 0.35, true);
        }
    }
    Normalize(clip, 0.45f);
    return clip;
}

std::vector<float> Horn() {
    std::vector<float> clip(Samples(0.8));
    for (size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.03) * std::min(1.0, (0.8 - t) / 0.08);
        double v = 0;
        for (double f : {311.0, 392.0}) {
            for (int h = 1; h <= 6; ++h) v += std::sin(kTau * f * h * t) / h;
        }
        clip[i] = static_cast<float>(std::tanh(v * 0.8) * env);
    }
    Normalize(clip, 0.6f);
    return clip;
}

std::vector<float> Dig() {
    std::vector<float> clip(Samples(0.7));
    Noise noise(23);
    double low = 0, grain = 0;
    for (size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Low-passed noise for the scrape, with random bright crackles of gravel on top.
        low += (noise.next() - low) * 0.05;
        if (noise.next() > 0.9993) grain = 1;
        grain *= 0.992;
        const double env = std::min(1.0, t / 0.05) * std::exp(-std::max(0.0, t - 0.25) * 6);
        clip[i] = static_cast<float>((low * 3 + grain * noise.next() * 0.8) * env);
    }
    Normalize(clip, 0.6f);
    Fade(clip, 0.005);
    return clip;
}

std::vector<float> Coin() {
    std::vector<float> clip(Samples(0.45));
    for (size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = t < 0.07 ? 988 : 1319;  // B5 then E6
        const double local = t < 0.07 ? t : t - 0.07;
        const double env = t < 0.07 ? 1.0 : std::exp(-local * 8);
        const double v = std::sin(kTau * f * t) + 0.25 * std::sin(kTau * 3 * f * t);
        clip[i] = static_cast<float>(v * env);
    }
    Normalize(clip, 0.5f);
    Fade(clip, 0.003);
    return clip;
}

}  // namespace

std::vector<float> SynthClip(std::string_view name) {
    if (name == "click") return Click();
    if (name == "error") return Error();
    if (name == "levelup") return LevelUp();
    if (name == "engine") return Engine();
    if (name == "music") return Music();
    if (name == "horn") return Horn();
    if (name == "dig") return Dig();
    if (name == "coin") return Coin();
    return {};
}

}  // namespace app
