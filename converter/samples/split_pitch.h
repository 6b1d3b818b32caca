// A pad's pitch (thousandths of a semitone) as the whole semitones and cents a sample is tuned by.
#pragma once

#include <cstdint>
#include <utility>

namespace tessel {

// Returns the pad pitch (thousandths of a semitone) as whole semitones and cents.
std::pair<std::int64_t, double> split_pitch(std::int64_t pitch);

}  // namespace tessel
