#pragma once

#include <string_view>
#include <vector>

namespace app {

/// Sample rate of every synthesised clip.
inline constexpr int kSynthSampleRate = 48000;

/// A short mono clip made procedurally, so the game ships no audio files: "click", "error", "levelup",
/// "engine" (seamless loop), "music" (seamless few-second loop), "horn", "dig", "coin". Unknown names
/// give an empty clip. The same name always gives the same samples.
std::vector<float> SynthClip(std::string_view name);

}  // namespace app
