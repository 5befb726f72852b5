// The smoothing filter against windows worked out by hand.
#include "analysis/smoothing.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/analysis_test_support.h"

namespace standwave {
namespace {

std::vector<double> smoothed(const std::vector<double>& readings, int window, int expectedWindow) {
  SampleSeries out;
  EXPECT_EQ(smoothReadings(seriesFrom(readings), window, out), expectedWindow);
  EXPECT_EQ(out.n, static_cast<int>(readings.size()));
  return {out.x.begin() + 1, out.x.begin() + 1 + out.n};
}

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "reading " << i + 1;
}

TEST(Smoothing, FiveReadingsTakeTheTextbookWeightsAndFittedEnds) {
  // Centre weights (-3, 12, 17, 12, -3) / 35. The ends: the parabola of the
  // first five readings, 31/5 + 3.6 t + (8/7)(t^2 - 2), at t = -2 and -1
  // (9/7 and 51/35); of the last five (2, 4, 8, 16, 32), twice that at 1 and 2.
  const std::vector<double> readings{1, 2, 4, 8, 16, 32};
  const double centre3 = (-3 * 1 + 12 * 2 + 17 * 4 + 12 * 8 - 3 * 16) / 35.0;
  const double centre4 = (-3 * 2 + 12 * 4 + 17 * 8 + 12 * 16 - 3 * 32) / 35.0;
  expectNear(smoothed(readings, 5, 5), {9.0 / 7.0, 51.0 / 35.0, centre3, centre4, 2 * (31.0 / 5 + 3.6 - 8.0 / 7),
                                        2 * (31.0 / 5 + 7.2 + 16.0 / 7)});
}

TEST(Smoothing, SevenReadingsTakeTheirWeights) {
  // (-2, 3, 6, 7, 6, 3, -2) / 21 at the one reading with a whole window round it.
  const std::vector<double> readings{5, -1, 2, 9, 4, 0, 3};
  const std::vector<double> out = smoothed(readings, 7, 7);
  EXPECT_NEAR(out[3], (-2 * 5 + 3 * -1 + 6 * 2 + 7 * 9 + 6 * 4 + 3 * 0 - 2 * 3) / 21.0, 1e-12);
}

TEST(Smoothing, AParabolaPassesUnchangedEndsIncluded) {
  std::vector<double> parabola;
  for (int i = 1; i <= 40; ++i) parabola.push_back(3.0 - 0.5 * i + 0.125 * i * i);
  for (const int window : {5, 9, 21}) expectNear(smoothed(parabola, window, window), parabola);
}

TEST(Smoothing, NarrowWindowsAndShortSeriesLeaveTheReadings) {
  const std::vector<double> readings{3, 1, 4, 1, 5, 9, 2, 6};
  // Three readings fix their parabola: the window of 3 changes nothing.
  expectNear(smoothed(readings, 3, 3), readings);
  EXPECT_EQ(smoothed(readings, 1, 1), readings);
  EXPECT_EQ(smoothed({2, 7}, 5, 1), (std::vector<double>{2, 7}));
}

TEST(Smoothing, AWindowWiderThanTheSeriesIsNarrowedToFit) {
  EXPECT_EQ(usableWindow(9, 8), 7);
  EXPECT_EQ(usableWindow(9, 9), 9);
  EXPECT_EQ(usableWindow(5, 2), 1);
  // Seven readings in a window of 7: one parabola for all of them.
  const std::vector<double> readings{5, -1, 2, 9, 4, 0, 3, 8};
  const std::vector<double> out = smoothed(readings, 25, 7);
  EXPECT_NEAR(out[3], (-2 * 5 + 3 * -1 + 6 * 2 + 7 * 9 + 6 * 4 + 3 * 0 - 2 * 3) / 21.0, 1e-12);
}

}  // namespace
}  // namespace standwave
