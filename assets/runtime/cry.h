#pragma once

#include <cstdint>
#include <vector>

namespace assets {

constexpr int kCrySampleRate = 22050;

// The cry of "UOH.WAV": a man's voice sliding from "u" to "o", its pitch
// falling and then rising, ending in a breath. About 0.7 s of mono samples at
// `sampleRate`, the same for every call.
std::vector<std::int16_t> synthesizeCry(int sampleRate = kCrySampleRate);

}  // namespace assets
