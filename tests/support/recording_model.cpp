// Readings of a slotted line from the physics, with seeded noise (see recording_model.h).
#include "support/recording_model.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace standwave {
namespace {

// Uniform in (0, 1]: never 0, so its logarithm is finite.
double uniformOpenLow(std::uint64_t& state) { return static_cast<double>((nextRandom(state) >> 11) + 1) * 0x1p-53; }

}  // namespace

double gaussian(std::uint64_t& state) {
  // The two draws are separate statements because their order within one expression would be
  // unspecified, and the series must repeat for a seed. Each deviate advances the state twice.
  const double u1 = uniformOpenLow(state);
  const double u2 = uniformOpenLow(state);
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

double reflectionAtProbe(const RecordingSetup& setup) {
  // One neper is 20 / ln 10 dB, so the default 0.1 dB/cm is about 0.01151 Np/cm. Over 10 cm there
  // and back that leaves exp(-0.2303) = 0.794 of the load's 0.284, about 0.226.
  const double nepersPerCm = setup.guideDbPerCm * std::numbers::ln10 / 20.0;
  return setup.loadReflection * std::exp(-2.0 * nepersPerCm * setup.guideLengthCm);
}

SampleSeries record(const RecordingSetup& setup) {
  SampleSeries series;
  series.n = setup.count;
  const double g0 = reflectionAtProbe(setup);
  const double beta = 2.0 * std::numbers::pi / setup.guideWavelength;
  double sum = 0.0;
  for (int i = 0; i < setup.count; ++i) {
    const double z = static_cast<double>(i);
    const double g = g0 * std::exp(-2.0 * setup.slotLoss * z);
    const double theta = 2.0 * beta * z + setup.phase;
    // The magnitude of the sum of both waves: 1 + g at theta 0, 1 - g at pi. The sign of the sine
    // does not matter to it.
    const double field = std::hypot(1.0 + g * std::cos(theta), g * std::sin(theta));
    const double reading = setup.scale * std::pow(field, setup.law);
    series.x[static_cast<std::size_t>(i) + 1] = reading;
    sum += reading;
  }
  // The noise needs a second pass, since its size depends on the mean of the finished readings.
  if (setup.noise > 0.0) {
    const double sigma = setup.noise * sum / static_cast<double>(setup.count);
    std::uint64_t state = setup.seed;
    for (int i = 1; i <= setup.count; ++i) series.x[static_cast<std::size_t>(i)] += sigma * gaussian(state);
  }
  return series;
}

std::string measurementFileText(const SampleSeries& series, std::string_view header) {
  std::string text(header);
  text += "\r\n" + std::to_string(series.n) + "\r\n";
  for (int i = 1; i <= series.n; ++i) {
    char digits[32];
    // to_chars writes no terminating NUL, so the end comes from result.ptr; the shortest form of a
    // double fits well within 32 characters.
    const auto result = std::to_chars(digits, digits + sizeof digits, series.x[static_cast<std::size_t>(i)]);
    text.append(digits, result.ptr);
    text += "\r\n";
  }
  return text;
}

}  // namespace standwave
