// The chart: an SVG picture of the readings and the periods cut from them,
// with each period's contrast and attenuation and the summary beside it.
#pragma once

#include <span>
#include <string_view>

#include "analysis/distance_suggestion.h"
#include "analysis/findings.h"
#include "analysis/pattern_fit.h"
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
  std::span<const Finding> findings = {};  // listed under the legend
  DistanceSuggestion suggestion = {};      // named in the subtitle
  Real stepMm = 0.0;                       // mm between readings; 0: the x axis in samples only
  // The readings as the walk took them when they were smoothed (drawn over
  // the readings, with the periods' marks on them); null when they were not.
  const SampleSeries* smoothed = nullptr;
  int smoothWindow = 1;  // the window used, named in the subtitle when above 1
  // Whether the distance was the suggestion's (--distance auto), and the window too.
  bool suggested = false;
  bool windowSuggested = false;
  const PatternFit* fit = nullptr;  // the fit of the whole pattern: its curve and results; null for none
  std::string_view unit = {};       // the readings' unit, for their axis; empty for none
  // After a fault: the readings alone (no periods, marks, table or legend),
  // with the reading where the fault was found marked (0 for none; one past
  // the last reading drawn for a reading that could not be read).
  bool readingsOnly = false;
  int faultAt = 0;
};

// Chart canvas size in SVG user units (pixels); each line of the findings
// (a finding takes one line per 136 characters or so) adds kFindingLine at the foot.
inline constexpr int kChartWidth = 1000;
inline constexpr int kChartHeight = 600;
inline constexpr int kFindingLine = 18;

// Writes one SVG 1.1 document of kChartWidth x kChartHeight (and a line per
// finding): the readings as a line over their sample numbers (and mm, with a
// step) with ticked axes, each retained period shaded between its maximum and
// its minimum, marked and numbered, the rejected candidates marked apart, a
// table of k and a per period with the means, the deviation in %, the standard
// error and 95 % interval of both mean attenuations, whether the alternative
// series was abandoned and (with a step) the guide wavelength; the header line
// as the title, the suggested extremum distance in the subtitle, the findings
// under the legend. Smoothed readings are drawn over the readings in orange and
// the subtitle names their window (and that the distance and window were
// suggested, when they were). With a fit, its curve is drawn over the
// readings and its results and budget stand in the table.
// The same input gives the same bytes on every platform. A series of fewer than
// two readings draws empty axes. A failed write raises its error number.
void writeChart(TextSink& chart, const ChartInput& input);

}  // namespace standwave
