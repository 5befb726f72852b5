// The load's impedance against a forward model of its own: a lossless line
// ending in a known complex load, recorded on either axis direction, with the
// short circuit's minimum inside the record.
#include "analysis/load_impedance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

namespace standwave {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;

struct Line {
  Complex load;           // z_L, normalized
  double wavelengthMm;    // lambda_g
  double stepMm;          // between readings
  int readings;           // at most kMaxSamples
  double shortMinimumMm;  // where the short's minimum stands on the record's axis
  AxisToward axis;
  double noise;  // standard deviation of the noise, of the mean reading
};

Complex reflectionOf(Complex z) { return (z - 1.0) / (z + 1.0); }

// The readings of a linear detector, |1 + G_L exp(-2 j beta l)|, l the distance
// from the load's plane towards the generator; the load's plane lies a whole
// number of half wavelengths from the short's minimum, beyond the record's end
// on the load's side.
SampleSeries recorded(const Line& line, unsigned seed) {
  const Complex gamma = reflectionOf(line.load);
  const double beta = 2.0 * kPi / line.wavelengthMm;
  const double span = line.stepMm * (line.readings - 1);
  const double halves = std::ceil(span / (line.wavelengthMm / 2.0)) + 1.0;
  const bool towardGenerator = line.axis == AxisToward::kGenerator;
  const double loadPlane = line.shortMinimumMm + (towardGenerator ? -1.0 : 1.0) * halves * line.wavelengthMm / 2.0;
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, line.noise);
  SampleSeries series;
  series.n = line.readings;
  for (int i = 1; i <= line.readings; ++i) {
    const double z = (i - 1) * line.stepMm;
    const double l = towardGenerator ? z - loadPlane : loadPlane - z;
    series.x[static_cast<std::size_t>(i)] =
        std::abs(1.0 + gamma * std::exp(Complex(0.0, -2.0 * beta * l))) + noise(random);
  }
  return series;
}

LoadImpedance measured(const Line& line, unsigned seed) {
  const PatternMinimum pattern = patternMinimum(recorded(line, seed), line.stepMm, 1.04 * line.wavelengthMm);
  EXPECT_TRUE(pattern.known);
  return loadImpedance(pattern, {.shortMinimumMm = line.shortMinimumMm, .axis = line.axis, .referenceOhm = 500.0});
}

TEST(LoadImpedance, ANoiselessLineGivesItsLoadOnEitherAxis) {
  for (const AxisToward axis : {AxisToward::kGenerator, AxisToward::kLoad}) {
    for (const Complex load : {Complex(2.0, 1.0), Complex(0.5, -0.3), Complex(1.0, 0.8), Complex(3.0, 0.0)}) {
      const Line line{load, 44.511, 0.5, 480, 101.3, axis, 0.0};
      const LoadImpedance z = measured(line, 1);
      EXPECT_NEAR(z.real.value, load.real(), 1e-6) << load << (axis == AxisToward::kLoad ? " towards the load" : "");
      EXPECT_NEAR(z.imag.value, load.imag(), 1e-6) << load;
      EXPECT_NEAR(z.reflection.value, std::abs(reflectionOf(load)), 1e-8);
      EXPECT_NEAR(z.realOhm.value, 500.0 * load.real(), 1e-3);
      // d is the distance to the load's next minimum towards the generator: within half a wavelength.
      EXPECT_GE(z.distanceMm.value, 0.0);
      EXPECT_LT(z.distanceMm.value, 44.511 / 2.0);
      const double phase = std::arg(reflectionOf(load)) * 180.0 / kPi;
      EXPECT_NEAR(z.phaseDeg.value, phase, 1e-5);
    }
  }
}

// Over a seeded set of noisy records, the error of z_L and how often its 95 %
// interval holds the truth.
TEST(LoadImpedance, TheIntervalsHoldTheLoadAsOftenAsTheySay) {
  const struct {
    Complex load;
    AxisToward axis;
    double noise;
  } cells[] = {
      {{2.0, 1.0}, AxisToward::kGenerator, 0.01},
      {{2.0, 1.0}, AxisToward::kLoad, 0.01},
      {{0.4, -0.5}, AxisToward::kGenerator, 0.02},
      {{0.4, -0.5}, AxisToward::kLoad, 0.005},
  };
  for (const auto& cell : cells) {
    int heldReal = 0;
    int heldImag = 0;
    double worst = 0.0;
    constexpr int kRuns = 100;
    for (int run = 0; run < kRuns; ++run) {
      const Line line{cell.load, 44.511, 0.5, 400, 60.0 + 0.37 * run, cell.axis, cell.noise};
      const LoadImpedance z = measured(line, 1000U + static_cast<unsigned>(run));
      heldReal += z.real.low <= cell.load.real() && cell.load.real() <= z.real.high;
      heldImag += z.imag.low <= cell.load.imag() && cell.load.imag() <= z.imag.high;
      worst = std::max(worst, std::abs(Complex(z.real.value, z.imag.value) - cell.load));
    }
    EXPECT_GE(heldReal, 88) << cell.load << " noise " << cell.noise;
    EXPECT_GE(heldImag, 88) << cell.load << " noise " << cell.noise;
    EXPECT_LE(heldReal, 100);
    EXPECT_LT(worst, 0.2) << cell.load;
    std::printf("[          ] z_L %g%+gj, noise %g: real held %d %%, imag held %d %%, largest error %.4f\n",
                cell.load.real(), cell.load.imag(), cell.noise, heldReal, heldImag, worst);
  }
}

TEST(LoadImpedance, TheFitGivesItsMinimumNearestTheShort) {
  PatternFit fit;
  fit.converged = true;
  fit.degreesOfFreedom = 395;
  fit.reflection = {.value = 0.36, .standardUncertainty = 0.002};
  fit.guideWavelengthMm = {.value = 44.5, .standardUncertainty = 0.01};
  fit.minima = {{.value = 10.0, .standardUncertainty = 0.02},
                {.value = 99.0, .standardUncertainty = 0.03},
                {.value = 188.0, .standardUncertainty = 0.04}};
  const PatternMinimum pattern = patternFromFit(fit, 0.5, 60.0);  // 49.5 mm is nearest
  ASSERT_TRUE(pattern.known);
  EXPECT_EQ(pattern.source, "fit");
  EXPECT_EQ(pattern.minimumMm, 49.5);
  EXPECT_EQ(pattern.wavelengthMm, 44.5);
  EXPECT_DOUBLE_EQ(pattern.covariance[2][2], 0.015 * 0.015);
  EXPECT_DOUBLE_EQ(pattern.covariance[0][0], 0.002 * 0.002);
  EXPECT_EQ(pattern.covariance[0][2], 0.0);
  EXPECT_EQ(pattern.degreesOfFreedom, 395.0);
  fit.converged = false;
  EXPECT_FALSE(patternFromFit(fit, 0.5, 60.0).known);
}

TEST(LoadImpedance, AFlatOrShortRecordHasNoPattern) {
  SampleSeries flat;
  flat.n = 100;
  for (int i = 1; i <= 100; ++i) flat.x[static_cast<std::size_t>(i)] = 1.0;
  EXPECT_FALSE(patternMinimum(flat, 0.5, 44.5).known);
  SampleSeries few;
  few.n = 5;
  EXPECT_FALSE(patternMinimum(few, 0.5, 44.5).known);
}

}  // namespace
}  // namespace standwave
