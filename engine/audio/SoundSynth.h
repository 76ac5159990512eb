#pragma once
// Procedural stand-ins for sounds that have no file: each known name gets a recognisable
// character, any other name a short blip whose pitch derives from the name.
#include <string_view>
#include <vector>

namespace engine {

/// Mono samples in [-1, 1] at `sampleRate` Hz. Known names: "click", "error", "levelup", "engine"
/// (a seamless loop), "music" (a seamless loop), "horn", "dig", "coin". Deterministic per name.
std::vector<float> SynthClip(std::string_view name, int sampleRate);

}  // namespace engine
