// The guide wavelength from the extremes' positions.
#include "analysis/guide_wavelength.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "analysis/uncertainty.h"

namespace standwave {

namespace {

// Derives two separate wavelength estimates from the retained periods, one from their minima and
// one from their maxima. guideWavelength runs the same template twice, and the callable it passes
// picks which position of a period is read.
template <typename Place>
WavelengthEstimate estimate(const PeriodTable& table, Real stepMm, Place place) {
  WavelengthEstimate result;
  std::array<Real, kMaxPeriods> doubled{};
  std::size_t count = 0;
  // Starts at 2 because each spacing needs its predecessor, so doubled holds at most kMaxPeriods -
  // 1 values.
  for (int i = 2; i <= table.periodCount && i <= kMaxPeriods; ++i) {
    const int spacing = place(slot(table, i)) - place(slot(table, i - 1));
    doubled[count++] = 2.0 * static_cast<Real>(spacing) * stepMm;
  }
  if (count == 0) return result;
  const MeanUncertainty spread = meanUncertainty(std::span<const Real>(doubled.data(), count));
  result.spacings = static_cast<int>(count);
  result.wavelength = spread.mean;
  result.standardDeviation = spread.standardDeviation;
  return result;
}

}  // namespace

GuideWavelength guideWavelength(const PeriodTable& table, Real stepMm) {
  return {estimate(table, stepMm, [](const PeriodRecord& period) { return period.minAt; }),
          estimate(table, stepMm, [](const PeriodRecord& period) { return period.maxAt; })};
}

}  // namespace standwave
