// Makes a measurement file of a standing-wave pattern, for the examples: a
// guide of known attenuation and length whose load reflects with magnitude
// 0.284, probed along a slotted section by a linear detector, plus a little
// noise. The program's mean attenuation should give the attenuation back.
//
// make_example DB_PER_CM LENGTH_CM GUIDE_WAVELENGTH_CM STEP_CM COUNT PHASE_RAD SCALE NOISE SEED "HEADER"
// SCALE is the detector reading for a unit field; NOISE the largest added error.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "common/seeded_random.h"

namespace {

// Uniform in [-1, 1), the same on every machine.
double uniformNoise(std::uint64_t& state) { return standwave::uniform(state, -1.0, 1.0); }

[[noreturn]] void usage() {
  static_cast<void>(std::fputs(
      "usage: make_example DB_PER_CM LENGTH_CM GUIDE_WAVELENGTH_CM STEP_CM COUNT PHASE SCALE NOISE SEED HEADER\n",
      stderr));
  std::exit(2);
}

double numberArgument(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(value)) usage();
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 11) usage();
  const double attenuationDbPerCm = numberArgument(argv[1]);
  const double lengthCm = numberArgument(argv[2]);
  const double guideWavelengthCm = numberArgument(argv[3]);
  const double stepCm = numberArgument(argv[4]);
  const int count = static_cast<int>(numberArgument(argv[5]));
  const double phase = numberArgument(argv[6]);
  const double detectorScale = numberArgument(argv[7]);
  const double noise = numberArgument(argv[8]);
  std::uint64_t seed = static_cast<std::uint64_t>(numberArgument(argv[9]));

  // Field attenuation in nepers per cm; the round trip to the load and back doubles it.
  const double alpha = attenuationDbPerCm / (20.0 * std::log10(std::numbers::e));
  const double reflection = 0.284 * std::exp(-2.0 * alpha * lengthCm);
  const double beta = 2.0 * std::numbers::pi / guideWavelengthCm;

  std::printf("%s\r\n", argv[10]);
  std::printf("%d\r\n", count);
  for (int i = 0; i < count; ++i) {
    const double theta = 2.0 * beta * stepCm * i + phase;
    const double re = 1.0 + reflection * std::cos(theta);
    const double im = -reflection * std::sin(theta);
    const double reading = detectorScale * std::hypot(re, im) + noise * uniformNoise(seed);
    std::printf("%.6g\r\n", reading);
  }
  return 0;
}
