// The forward model the fit's tests trust: its readings against the formula at
// points where the phase is known, its noise's size, and its file's text.
#include "support/recording_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "input/measurement_reader.h"
#include "input/text_source.h"

namespace standwave {
namespace {

// Turns a position counted from 0 into the series' index, which starts at 1.
double at(const SampleSeries& series, int z) { return series.x[static_cast<std::size_t>(z) + 1]; }

TEST(RecordingModel, ReadingsFollowTheLawAtTheMaximumAndMinimum) {
  // lambda_g 40 samples: theta = 0 at z = 0, pi at z = 10, 2 pi at z = 20.
  struct Case {
    double law;
    double slotLoss;
  };
  for (const Case c : {Case{1.0, 0.0}, Case{2.0, 0.0}, Case{1.5, 0.0}, Case{1.0, 0.002}}) {
    SCOPED_TRACE(testing::Message() << "law " << c.law << " slot loss " << c.slotLoss);
    RecordingSetup setup{.loadReflection = 0.5,
                         .guideDbPerCm = 0.2,
                         .guideWavelength = 40.0,
                         .slotLoss = c.slotLoss,
                         .law = c.law,
                         .count = 100};
    const SampleSeries series = record(setup);
    // Worked out in decibels, not nepers, so it checks the model's conversion by another route:
    // 0.2 dB/cm over 10 cm both ways is 4 dB, a factor of 0.631, and g is about 0.315.
    const double g = 0.5 * std::pow(10.0, -2.0 * 0.2 * 10.0 / 20.0);
    EXPECT_NEAR(reflectionAtProbe(setup), g, 1e-15);
    ASSERT_EQ(series.n, 100);
    EXPECT_NEAR(at(series, 0), 100.0 * std::pow(1.0 + g, c.law), 1e-12);
    // At z = 10 the slot loss has acted over 20 samples of path; with 0.002 that shrinks g by
    // exp(-0.04), about 0.961. Without loss and with law 1 the reading is about 68.5, against
    // 131.5 at z = 0.
    EXPECT_NEAR(at(series, 10), 100.0 * std::pow(1.0 - g * std::exp(-20.0 * c.slotLoss), c.law), 1e-12);
    EXPECT_NEAR(at(series, 20), 100.0 * std::pow(1.0 + g * std::exp(-40.0 * c.slotLoss), c.law), 1e-12);
    // The slot after the hundredth reading must stay untouched.
    EXPECT_EQ(series.x[101], 0.0);
  }
}

TEST(RecordingModel, NoiseHasTheAskedSizeAndDependsOnlyOnTheSeed) {
  const RecordingSetup clean{.count = 797};
  RecordingSetup noisy = clean;
  noisy.noise = 0.02;
  noisy.seed = 7;
  const SampleSeries base = record(clean);
  const SampleSeries once = record(noisy);
  double mean = 0.0;
  double sum = 0.0;
  double squares = 0.0;
  for (int i = 1; i <= 797; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // The mean of the noise-free readings, because the noise is defined as a fraction of that.
    mean += base.x[k] / 797.0;
    sum += once.x[k] - base.x[k];
    squares += (once.x[k] - base.x[k]) * (once.x[k] - base.x[k]);
  }
  // The spread is taken about the noise's own mean. For 797 readings its sampling error is about
  // 0.0005 of the mean reading, so the tolerance of 0.002 is some four times that; the fixed seed
  // makes the result repeatable.
  const double sd = std::sqrt(squares / 797.0 - (sum / 797.0) * (sum / 797.0));
  EXPECT_NEAR(sd / mean, 0.02, 0.002);
  EXPECT_NEAR(sum / 797.0 / mean, 0.0, 0.002);
  EXPECT_EQ(record(noisy).x, once.x);
  noisy.seed = 8;
  EXPECT_NE(record(noisy).x, once.x);
}

TEST(RecordingModel, GaussianDeviatesAreStandardNormal) {
  std::uint64_t state = 42;
  double sum = 0.0;
  double squares = 0.0;
  int beyondTwo = 0;
  constexpr int kCount = 200000;
  for (int i = 0; i < kCount; ++i) {
    const double value = gaussian(state);
    sum += value;
    squares += value * value;
    // A standard normal value lies beyond this bound, on either side, with a probability of 5 %,
    // which is the share expected below.
    if (std::fabs(value) > 1.959964) ++beyondTwo;
  }
  EXPECT_NEAR(sum / kCount, 0.0, 0.01);
  EXPECT_NEAR(squares / kCount, 1.0, 0.01);
  EXPECT_NEAR(static_cast<double>(beyondTwo) / kCount, 0.05, 0.002);
}

TEST(RecordingModel, FileTextReadsBackToTheSameReadings) {
  const SampleSeries series = record({.noise = 0.03, .count = 797, .seed = 3});
  const std::string text = measurementFileText(series, "model");
  // "model", "797" and two line ends of two bytes make the 12 characters.
  EXPECT_EQ(text.substr(0, 12), "model\r\n797\r\n");
  Measurement measurement;
  TextSource source = sourceFromMemory(std::string_view(text));
  readMeasurement(source, measurement);
  EXPECT_EQ(measurement.series.n, 797);
  // Exact equality is right here, because the shortest form that to_chars writes reads back to the
  // same double.
  EXPECT_EQ(measurement.series.x, series.x);
}

}  // namespace
}  // namespace standwave
