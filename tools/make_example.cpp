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

namespace {

// splitmix64: the same noise on every machine, unlike the standard engines' distributions.
std::uint64_t nextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Uniform in [-1, 1).
double uniformNoise(std::uint64_t& state) {
  return static_cast<double>(nextRandom(state) >> 11) * 0x1p-52 - 1.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 11) {
    std::fprintf(stderr, "usage: make_example DB_PER_CM LENGTH_CM GUIDE_WAVELENGTH_CM STEP_CM COUNT PHASE SCALE NOISE SEED HEADER\n");
    return 2;
  }
  const double attenuationDbPerCm = std::atof(argv[1]);
  const double lengthCm = std::atof(argv[2]);
  const double guideWavelengthCm = std::atof(argv[3]);
  const double stepCm = std::atof(argv[4]);
  const int count = std::atoi(argv[5]);
  const double phase = std::atof(argv[6]);
  const double detectorScale = std::atof(argv[7]);
  const double noise = std::atof(argv[8]);
  std::uint64_t seed = std::strtoull(argv[9], nullptr, 10);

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
