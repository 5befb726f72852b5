// The chart: an SVG picture of the readings and the periods cut from them,
// with each period's contrast and attenuation and the summary beside it.
#pragma once

#include "analysis/period_table.h"
#include "common/measurement.h"
#include "output/text_sink.h"

namespace standwave {

// What the chart is drawn from: the same run state the report is written from.
struct ChartInput {
  const Measurement& measurement;
  const PeriodTable& table;
  const SeriesSummary& summary;
  Real guideLengthCm = 0.0;
  int extremumDistance = 0;
};

// Chart canvas size in SVG user units (pixels).
inline constexpr int kChartWidth = 1000;
inline constexpr int kChartHeight = 600;

// Writes one SVG 1.1 document of kChartWidth x kChartHeight: the readings as a
// line over their sample numbers with ticked axes, each retained period shaded
// from its maximum to its minimum, marked and numbered, the rejected candidates
// marked apart, a table of k and a per period with the means, the deviation and
// whether the alternative series was abandoned, the header line as the title.
// The same input gives the same bytes on every platform. A series of fewer than
// two readings draws empty axes. A failed write raises its error number.
void writeChart(TextSink& chart, const ChartInput& input);

}  // namespace standwave
