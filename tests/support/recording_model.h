// Recordings with a known answer, made from the physics of a slotted line and
// not from the program's own fit: the readings a detector of law N gives along
// the section, with seeded Gaussian noise. The tests of the fit and of the
// smoothing take their truth from here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/measurement.h"
#include "common/seeded_random.h"

namespace standwave {

// One recording. Reading i (i = 0 .. count-1, at z = i samples) is
//   R(z) = scale |1 + G exp(-2 slotLoss z) exp(-j(2 beta z + phase))|^law + noise
// with G = loadReflection exp(-2 alpha guideLengthCm) (alpha the test guide's
// attenuation in Np/cm, from guideDbPerCm) and beta = 2 pi / guideWavelength.
// The noise is Gaussian with a standard deviation of `noise` times the mean of
// the noise-free readings. Lengths along the section are in samples (steps).
struct RecordingSetup {
  double scale = 100.0;             // c: the reading where |V| is 1
  double loadReflection = 0.284;    // G_L, the load's reflection magnitude
  double guideDbPerCm = 0.1;        // the test guide's attenuation, dB/cm
  double guideLengthCm = 10.0;      // L, the test guide's length
  double guideWavelength = 89.022;  // lambda_g in samples (44.511 mm at 0.5 mm steps)
  double phase = 0.0;               // phi, radians
  double slotLoss = 0.0;            // alphaS, the slotted section's own loss, Np per sample
  double law = 1.0;                 // N: readings proportional to |V|^N (1 linear, 2 square)
  double noise = 0.0;               // standard deviation as a fraction of the mean reading
  int count = 400;                  // readings, 1 .. kMaxSamples
  std::uint64_t seed = 1;           // the noise's seed
};

// G, the reflection magnitude at the first reading.
double reflectionAtProbe(const RecordingSetup& setup);

// The readings of `setup` as the reader would load them (x[1] is z = 0). The
// same setup gives the same series on every run; the noise's numbers are the
// same on every machine (splitmix64 and Box-Muller), the readings the same
// bits wherever the C library's exp, log, cos and pow round alike.
SampleSeries record(const RecordingSetup& setup);

// A standard normal deviate from `state` (splitmix64, Box-Muller); advances it.
double gaussian(std::uint64_t& state);

// The text of a measurement file with these readings: `header`, the count,
// then one reading per line in the shortest form that reads back to the same
// double, every line ending in CR LF.
std::string measurementFileText(const SampleSeries& series, std::string_view header);

}  // namespace standwave
