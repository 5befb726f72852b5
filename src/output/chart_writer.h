// The chart: an SVG picture of the readings and the periods cut from them,
// with each period's contrast and attenuation and the summary beside it.
#pragma once

#include "analysis/run_result.h"
#include "output/text_sink.h"

namespace standwave {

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
// The suggestion is the result's when it was asked for (none otherwise), the
// fit's curve and lines are drawn when the result holds a fit. The same
// result gives the same bytes on every platform. A series of fewer than two
// readings draws empty axes. A failed write raises its error number.
void writeChart(TextSink& chart, const RunResult& run);

// After a fault: the chart of the readings alone (no periods, marks, table,
// legend or fit), with the reading where the fault was found marked (0 for
// none; one past the last reading for a reading that could not be read).
void writeReadingsChart(TextSink& chart, const RunResult& run, int faultAt);

}  // namespace standwave
