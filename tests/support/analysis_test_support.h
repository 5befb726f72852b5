// Small builders shared by the analysis tests.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "analysis/contrast.h"
#include "analysis/period_table.h"
#include "common/measurement.h"
#include "support/fault_test_support.h"

namespace standwave {

inline SampleSeries seriesFrom(const std::vector<double>& readings) {
  SampleSeries series;
  for (const double reading : readings) series.x[static_cast<std::size_t>(++series.n)] = reading;
  return series;
}

// A table whose periods have the given (imax, imin) readings, each computed
// (and possibly dropped) as extraction would.
inline PeriodTable tableOf(std::initializer_list<std::pair<double, double>> periods, double guideLengthCm) {
  PeriodTable table;
  for (const auto& [imax, imin] : periods) {
    ++table.periodCount;
    slot(table, table.periodCount).imax = imax;
    slot(table, table.periodCount).imin = imin;
    computePeriodContrast(table, guideLengthCm);
  }
  return table;
}

}  // namespace standwave
