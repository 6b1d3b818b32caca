// A pad's pitch (thousandths of a semitone) as whole semitones and cents.
#include <cmath>

#include "samples/split_pitch.h"

namespace tessel {

std::pair<std::int64_t, double> split_pitch(std::int64_t pitch) {
  // rint rounds halves to the even neighbour. |pitch / 1000| < 2^63, so the cast is exact.
  const double semitones = double(pitch) / 1000;
  const double coarse = std::rint(semitones);
  const double fine = std::rint(((semitones - coarse) * 100) * 100) / 100;
  return {static_cast<std::int64_t>(coarse), fine};
}

}  // namespace tessel
