// The Smith chart of the load: an SVG picture of the impedance plane with the
// load's point, its uncertainty and the VSWR circle, read as on paper.
#pragma once

#include <string_view>

#include "analysis/run_result.h"
#include "output/text_sink.h"

namespace standwave {

// Canvas size in SVG user units (pixels).
inline constexpr int kSmithWidth = 640;
inline constexpr int kSmithHeight = 800;

// Writes, from the result's measurement (its header line is the title), its
// impedance and the pattern it was read from, and the impedance's settings
// (the short's minimum, the axis), one SVG 1.1 document of kSmithWidth x kSmithHeight: the unit circle
// with the circles of constant resistance (0.2, 0.5, 1, 2, 5) and the arcs of
// constant reactance (+-0.2, +-0.5, +-1, +-2, +-5), labelled; around the rim
// the scale of wavelengths towards the generator (0 at the short's point on
// the left, clockwise, ticks every 0.01 and labels every 0.05); the VSWR
// circle |G| dashed; the voltage minimum's point; the load's point with the
// ellipse that holds it at 95 % and the radius from the centre through it to
// the scale; the title, the load's figures and a legend. Without an impedance
// the chart says so and shows no point. The same input gives the same bytes
// on every platform. A failed write raises its error number.
void writeSmithChart(TextSink& sink, const RunResult& input);

}  // namespace standwave
