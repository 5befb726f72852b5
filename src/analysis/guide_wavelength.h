// The guide wavelength from where the periods' minima and maxima were read:
// successive minima (and maxima) of a standing wave lie half a wavelength apart.
#pragma once

#include "analysis/period_table.h"

namespace standwave {

// One estimate: twice the mean spacing of successive extremes, in mm.
struct WavelengthEstimate {
  int spacings = 0;              // pairs of successive extremes; 0: no estimate
  Real wavelength = 0.0;         // 2 x the mean spacing
  Real standardDeviation = 0.0;  // of 2 x one spacing, sample form (n - 1); 0 with one spacing
};

struct GuideWavelength {
  WavelengthEstimate fromMinima;
  WavelengthEstimate fromMaxima;
};

// From the sample numbers of the retained periods' minima and maxima, with
// `stepMm` between successive readings. A dropped candidate between two
// periods is skipped, so its two neighbours' spacing counts as one.
GuideWavelength guideWavelength(const PeriodTable& table, Real stepMm);

}  // namespace standwave
