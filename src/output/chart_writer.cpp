// Drawing the chart as SVG text.
#include "output/chart_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "output/axis_ticks.h"
#include "output/decimal_digits.h"
#include "output/number_format.h"
#include "output/xml_text.h"

namespace standwave {

namespace {

// The plot area inside the canvas.
constexpr double kLeft = 80.0;
constexpr double kRight = 690.0;
constexpr double kTop = 124.0;
constexpr double kBottom = 525.0;
constexpr double kPanelX = 712.0;
// The panel's lines, in characters of its monospace font, fit the canvas.
constexpr std::size_t kPanelColumns = 41;
// The subtitle's lines, in characters of 13 units, and at most how many.
constexpr std::size_t kSubtitleColumns = 116;
constexpr std::size_t kSubtitleRows = 3;
// A warning's line, in characters; longer ones go on under it.
constexpr std::size_t kFindingColumns = 136;

// `scaled` x 10^exponent in plain decimals: 25 and -1 give "2.5".
std::string scaledDecimal(long long scaled, int exponent) {
  std::string digits = std::to_string(scaled < 0 ? -scaled : scaled);
  if (exponent >= 0) {
    if (scaled != 0) digits.append(static_cast<std::size_t>(exponent), '0');
  } else {
    const auto places = static_cast<std::size_t>(-exponent);
    std::string padded(digits.size() <= places ? places + 1 - digits.size() : 0, '0');
    padded.append(digits);
    const std::size_t wholeDigits = padded.size() - places;
    digits.assign(padded, 0, wholeDigits);
    digits.push_back('.');
    digits.append(padded, wholeDigits, places);
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  if (scaled < 0) digits.insert(0, 1, '-');
  return digits;
}

// A readable short number (at most six significant digits) for the subtitle.
std::string shortNumber(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude != 0.0 && (magnitude < 1e-3 || magnitude >= 1e6)) return trimmedReal(value, 12);
  // Six significant digits: as many decimals as the whole part leaves, at most five.
  constexpr std::array<double, 6> kPowers = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5};
  int wholeDigits = 0;
  while (wholeDigits < 5 && magnitude >= kPowers[static_cast<std::size_t>(wholeDigits)]) ++wholeDigits;
  return scaledDecimal(std::llround(value * kPowers[static_cast<std::size_t>(5 - wholeDigits)]), wholeDigits - 5);
}

// `value` to `digits` significant digits in plain decimals, zeros kept (a
// table's columns stay aligned), or in the report's exponent form with as
// many digits where plain ones would be too many to read (below 1E-4 or from
// 1E6 on). From the exact digits, so every platform prints the same.
std::string significant(double value, int digits) {
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0) return "0";
  if (magnitude < 1e-4 || magnitude >= 1e6) return trimmedReal(value, digits + 6);
  const RoundedDigits rounded = roundedDecimal(magnitude, digits);
  const std::string_view shown(rounded.digits.data(), static_cast<std::size_t>(digits));
  std::string text(value < 0 ? "-" : "");
  if (rounded.exponent < 0) {
    text.append("0.").append(static_cast<std::size_t>(-rounded.exponent - 1), '0').append(shown);
  } else if (rounded.exponent + 1 >= digits) {
    text.append(shown).append(static_cast<std::size_t>(rounded.exponent + 1 - digits), '0');
  } else {
    const int wholeDigits = rounded.exponent + 1;
    const auto whole = static_cast<std::size_t>(wholeDigits);
    text.append(shown.substr(0, whole)).append(".").append(shown.substr(whole));
  }
  return text;
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Places readings on the canvas.
struct Scale {
  int n = 0;
  double low = 0.0;
  double high = 1.0;
  double x(double sample) const {
    return n < 2 ? kLeft : kLeft + (kRight - kLeft) * (sample - 1.0) / static_cast<double>(n - 1);
  }
  double x(int sample) const { return x(static_cast<double>(sample)); }
  double y(double value) const { return kBottom - (kBottom - kTop) * (value - low) / (high - low); }
};

Scale scaleFor(const SampleSeries& series) {
  Scale scale;
  scale.n = series.n;
  if (series.n == 0) return scale;
  const auto first = series.x.begin() + 1;
  const auto [least, most] = std::minmax_element(first, first + series.n);
  const double spread = *most - *least;
  const double margin = spread > 0.0 ? spread * 0.05 : 1.0;
  scale.low = *least - margin;
  scale.high = *most + margin;
  return scale;
}

// The SVG text, written piece by piece straight into the sink.
struct Svg {
  TextSink& sink;
  template <typename... Parts>
  void emit(const Parts&... parts) {
    (put(sink, std::string_view(parts)), ...);
  }
  void text(double x, double y, std::string_view attributes, std::string_view content) {
    emit("<text x=\"", coordinateText(x), "\" y=\"", coordinateText(y), "\" ", attributes, ">", content, "</text>\n");
  }
  void line(double x1, double y1, double x2, double y2, std::string_view attributes) {
    emit("<line x1=\"", coordinateText(x1), "\" y1=\"", coordinateText(y1), "\" x2=\"", coordinateText(x2), "\" y2=\"",
         coordinateText(y2), "\" ", attributes, "/>\n");
  }
  void circle(double x, double y, std::string_view attributes) {
    emit("<circle cx=\"", coordinateText(x), "\" cy=\"", coordinateText(y), "\" r=\"4\" ", attributes, "/>\n");
  }
  void rect(double x, double y, double width, double height, std::string_view attributes) {
    emit("<rect x=\"", coordinateText(x), "\" y=\"", coordinateText(y), "\" width=\"", coordinateText(width),
         "\" height=\"", coordinateText(height), "\" ", attributes, "/>\n");
  }
};

// The readings' axis title: "reading", with the unit given in brackets (cut
// to a length the axis holds).
std::string readingTitle(std::string_view unit) {
  if (unit.empty()) return "reading";
  constexpr std::size_t kUnitLength = 24;
  std::string shown(unit.substr(0, kUnitLength));
  // A cut must not split a UTF-8 character.
  while (shown.size() < unit.size() && !shown.empty() &&
         (static_cast<unsigned char>(unit[shown.size()]) & 0xC0U) == 0x80U)
    shown.pop_back();
  return "reading (" + xmlText(shown) + (shown.size() < unit.size() ? "...)" : ")");
}

void drawAxes(Svg& svg, const Scale& scale, Real stepMm, std::string_view unit) {
  svg.emit("<g class=\"axes\" font-size=\"11\" fill=\"#333\">\n");
  const AxisTicks yTicks = ticksWithin(scale.low, scale.high, 6, false);
  for (long long t = yTicks.first; t <= yTicks.last; ++t) {
    const double y = scale.y(static_cast<double>(t) * yTicks.step);
    svg.line(kLeft, y, kRight, y, "stroke=\"#e4e4e4\"");
    svg.line(kLeft - 5, y, kLeft, y, "stroke=\"#333\"");
    svg.text(kLeft - 8, y + 4, "text-anchor=\"end\"", compactTickText(yTicks, t));
  }
  if (scale.n >= 2) {
    const AxisTicks xTicks = ticksWithin(1.0, static_cast<double>(scale.n), 8, true);
    for (long long t = std::max(xTicks.first, 1LL); t <= xTicks.last; ++t) {
      const double x = scale.x(static_cast<double>(t) * xTicks.step);
      svg.line(x, kBottom, x, kBottom + 5, "stroke=\"#333\"");
      svg.text(x, kBottom + 18, "text-anchor=\"middle\"", compactTickText(xTicks, t));
    }
  }
  const bool inMm = stepMm > 0.0 && scale.n >= 2;
  if (inMm) {
    // Positions along the guide from the first reading, in grey under the sample numbers.
    const AxisTicks mmTicks = ticksWithin(0.0, static_cast<double>(scale.n - 1) * stepMm, 8, false);
    for (long long t = std::max(mmTicks.first, 0LL); t <= mmTicks.last; ++t) {
      const double x = scale.x(1.0 + static_cast<double>(t) * mmTicks.step / stepMm);
      svg.text(x, kBottom + 31, "text-anchor=\"middle\" fill=\"#888\"", compactTickText(mmTicks, t));
    }
  }
  svg.line(kLeft, kTop, kLeft, kBottom, "stroke=\"#333\"");
  svg.line(kLeft, kBottom, kRight, kBottom, "stroke=\"#333\"");
  if (inMm) {
    svg.text((kLeft + kRight) / 2, kBottom + 45, "text-anchor=\"middle\" font-size=\"12\"",
             "sample number; position in mm (grey)");
  } else {
    svg.text((kLeft + kRight) / 2, kBottom + 38, "text-anchor=\"middle\" font-size=\"12\"", "sample number");
  }
  svg.emit("<text transform=\"translate(22 ", coordinateText((kTop + kBottom) / 2),
           ") rotate(-90)\" text-anchor=\"middle\" font-size=\"12\">", readingTitle(unit), "</text>\n");
  svg.emit("</g>\n");
}

void drawPeriods(Svg& svg, const Scale& scale, const PeriodTable& table) {
  svg.emit("<g class=\"periods\">\n");
  for (int i = 1; i <= table.periodCount; ++i) {
    const PeriodRecord& period = slot(table, i);
    if (period.maxAt == 0 || period.minAt == 0) continue;
    const double from = scale.x(std::min(period.maxAt, period.minAt));
    const double to = scale.x(std::max(period.maxAt, period.minAt));
    svg.rect(from, kTop, to - from, kBottom - kTop,
             i % 2 == 1 ? "fill=\"#4e79a7\" fill-opacity=\"0.14\"" : "fill=\"#59a14f\" fill-opacity=\"0.14\"");
  }
  for (int i = 0; i < table.rejectedCount; ++i) {
    const RejectedPeriod& rejected = table.rejected[static_cast<std::size_t>(i)];
    if (rejected.maxAt == 0 || rejected.minAt == 0) continue;
    const double from = scale.x(std::min(rejected.maxAt, rejected.minAt));
    const double to = scale.x(std::max(rejected.maxAt, rejected.minAt));
    svg.rect(from, kTop, to - from, kBottom - kTop, "fill=\"none\" stroke=\"#999\" stroke-dasharray=\"4 3\"");
  }
  svg.emit("</g>\n");
}

void drawReadings(Svg& svg, const Scale& scale, const SampleSeries& series,
                  std::string_view style = "class=\"readings\" fill=\"none\" stroke=\"#222\" stroke-width=\"1.2\"") {
  if (series.n == 0) return;
  svg.emit("<polyline ", style, " points=\"");
  for (int i = 1; i <= series.n; ++i) {
    svg.emit(i > 1 ? " " : "", coordinateText(scale.x(i)), ",", coordinateText(scale.y(sampleAt(series, i))));
  }
  svg.emit("\"/>\n");
}

void drawMarks(Svg& svg, const Scale& scale, const PeriodTable& table, const SampleSeries& series) {
  svg.emit("<g class=\"marks\">\n");
  for (int i = 0; i < table.rejectedCount; ++i) {
    const RejectedPeriod& rejected = table.rejected[static_cast<std::size_t>(i)];
    for (const int sample : {rejected.maxAt, rejected.minAt})
      if (sample != 0)
        svg.circle(scale.x(sample), scale.y(sampleAt(series, sample)),
                   "fill=\"#fff\" stroke=\"#888\" stroke-width=\"1.5\"");
  }
  for (int i = 1; i <= table.periodCount; ++i) {
    const PeriodRecord& period = slot(table, i);
    if (period.maxAt != 0) svg.circle(scale.x(period.maxAt), scale.y(period.imax), "fill=\"#d62728\"");
    if (period.minAt != 0) svg.circle(scale.x(period.minAt), scale.y(period.imin), "fill=\"#1f77b4\"");
  }
  svg.emit("</g>\n");
}

// The period numbers above the plot, each over its band, in the first of
// three rows where it keeps clear of the numbers already there. Where no row
// has room over its band the number is left out (the table beside the plot
// still lists it): numbers never overlap, nor leave the plot's width.
void drawPeriodNumbers(Svg& svg, const Scale& scale, const PeriodTable& table) {
  constexpr std::array<double, 3> kRows = {kTop - 6, kTop - 18, kTop - 30};
  constexpr double kDigitWidth = 7.5;        // a bold digit of 12 units, with room to spare
  std::array<double, kRows.size()> taken{};  // right edge of the last number in each row
  taken.fill(0.0);
  svg.emit("<g class=\"period-numbers\" font-size=\"12\" font-weight=\"bold\" fill=\"#333\" text-anchor=\"middle\">\n");
  for (int i = 1; i <= table.periodCount; ++i) {
    const PeriodRecord& period = slot(table, i);
    const int left = period.maxAt != 0 && period.minAt != 0 ? std::min(period.maxAt, period.minAt)
                                                            : std::max(period.maxAt, period.minAt);
    const int right = std::max(period.maxAt, period.minAt);
    const std::string label = formatInteger(i);
    const double halfWidth = kDigitWidth * static_cast<double>(label.size()) / 2 + 1.5;
    const double centre = std::clamp((scale.x(left) + scale.x(right)) / 2, kLeft + halfWidth, kRight - halfWidth);
    std::size_t row = 0;
    while (row < kRows.size() && taken[row] > centre - halfWidth) ++row;
    if (row == kRows.size()) continue;
    taken[row] = centre + halfWidth;
    svg.text(centre, kRows[row], "", label);
  }
  svg.emit("</g>\n");
}

// The table's columns are aligned with blanks, which every text element must
// keep: browsers showing the chart inside a page do not inherit xml:space.
constexpr std::string_view kKeepBlanks = "xml:space=\"preserve\"";

// Two significant digits, for the widths of an interval.
std::string width(Real value) { return significant(value, 2); }

std::string withInterval(const MeanUncertainty& u) {
  return u.hasInterval ? std::string(" \xC2\xB1 ").append(width(u.halfWidth)) : std::string(" (no interval)");
}

std::string wavelengthLine(std::string_view label, const WavelengthEstimate& estimate) {
  std::string line(label);
  if (estimate.spacings == 0) return line.append("none");
  line.append(significant(estimate.wavelength, 5)).append(" mm");
  if (estimate.spacings >= 2) line.append(" sd ").append(significant(estimate.standardDeviation, 2));
  return line;
}

// The line cut to the panel's width, counting characters, not bytes.
std::string panelLine(std::string line) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0U) == 0x80U) continue;
    if (++characters > kPanelColumns) {
      line.erase(i);
      break;
    }
  }
  return line;
}

constexpr std::string_view kFitColour = "#9467bd";

// The fitted pattern at every reading, over the readings.
void drawFit(Svg& svg, const Scale& scale, const PatternFit& fit) {
  if (scale.n == 0) return;
  svg.emit("<polyline class=\"fit\" fill=\"none\" stroke=\"", kFitColour,
           "\" stroke-width=\"1.2\" stroke-dasharray=\"5,3\" points=\"");
  for (int i = 1; i <= scale.n; ++i) {
    const double value = fittedReading(fit, static_cast<Real>(i - 1));
    svg.emit(i > 1 ? " " : "", coordinateText(scale.x(i)), ",", coordinateText(scale.y(value)));
  }
  svg.emit("\"/>\n");
}

// The fit's lines of the table: its attenuation with the expanded interval,
// |G|, VSWR, the guide wavelength and the budget's contributions.
std::vector<std::string> fitLines(const PatternFit& fit, Real stepMm) {
  if (!fit.converged) return {"fit: no result (see the warning)"};
  std::vector<std::string> lines;
  const FitQuantity& a = fit.attenuation;
  lines.push_back(std::string("fit a           ").append(significant(a.value, 5)).append(" dB/cm"));
  lines.push_back(std::string("95 % expanded   \xC2\xB1 ").append(width(a.high - a.value)).append(" dB/cm"));
  lines.push_back(std::string("fit |G|         ").append(significant(fit.reflection.value, 5)));
  lines.push_back(std::string("fit VSWR        ").append(significant(fit.vswr.value, 5)));
  lines.push_back(
      stepMm > 0.0 ? std::string("fit wavelength  ").append(significant(fit.guideWavelengthMm.value, 5)).append(" mm")
                   : std::string("fit wavelength  ")
                         .append(significant(fit.guideWavelengthSamples.value, 5))
                         .append(" samples"));
  lines.push_back(std::string("u: fit ")
                      .append(width(fit.budget[0].contribution))
                      .append(" L ")
                      .append(width(fit.budget[1].contribution))
                      .append(" G_L ")
                      .append(width(fit.budget[2].contribution)));
  return lines;
}

void drawPanel(Svg& svg, const RunResult& input) {
  const PeriodTable& table = input.table;
  const SeriesSummary& summary = input.summary;
  const Real stepMm = input.settings.stepMm;
  std::vector<std::string> lines;
  const AttenuationUncertainty& u = input.uncertainty;
  lines.push_back(std::string("mean k          ").append(significant(summary.meanK, 5)));
  lines.push_back(std::string("mean a          ").append(significant(summary.meanA, 5)).append(" dB/cm"));
  lines.push_back(std::string("deviation of a  ").append(significant(summary.devA * 100.0, 2)).append(" %"));
  if (u.a.hasInterval) {
    lines.push_back(std::string("std. error of a ").append(width(u.a.standardError)).append(" dB/cm"));
    lines.push_back(std::string("scatter, 95 %   \xC2\xB1 ").append(width(u.a.halfWidth)).append(" dB/cm"));
  } else {
    lines.push_back("scatter, 95 %   none: 1 period");
  }
  lines.push_back(
      std::string("mean alt. a     ").append(significant(summary.meanAAlt, 5)).append(withInterval(u.aAlt)));
  lines.push_back(summary.altAbandoned ? "alternative k   abandoned, k used" : "alternative k   from neighbours");
  if (stepMm > 0.0) {
    const GuideWavelength& wavelength = input.wavelength;
    lines.push_back(wavelengthLine("wavelength, minima ", wavelength.fromMinima));
    lines.push_back(wavelengthLine("wavelength, maxima ", wavelength.fromMaxima));
  }
  const std::size_t fitFrom = lines.size();
  if (input.fit) {
    const std::vector<std::string> fitResults = fitLines(*input.fit, stepMm);
    lines.insert(lines.end(), fitResults.begin(), fitResults.end());
  }

  svg.emit("<g class=\"table\" font-family=\"monospace\" font-size=\"11\" fill=\"#222\">\n");
  double y = kTop + 13.0;
  svg.text(kPanelX, y, "font-weight=\"bold\" xml:space=\"preserve\"", "period     k     a (dB/cm)");
  y += 16.0;
  // Rows close up when many periods leave too little room for the summary,
  // down to the font's height; past that the last rows give way to one line
  // that points to the report.
  constexpr double kLeastRow = 11.0;
  const double room = kChartHeight - 12.0 - y - 10.0 - 14.0 * static_cast<double>(lines.size());
  const double row = table.periodCount > 0 ? std::clamp(room / table.periodCount, kLeastRow, 13.0) : 13.0;
  const int fits = std::max(1, static_cast<int>(room / kLeastRow));
  const int shown = table.periodCount <= fits ? table.periodCount : fits - 1;
  for (int i = 1; i <= shown; ++i) {
    std::string index = formatInteger(i);
    index.insert(0, 6 - std::min<std::size_t>(6, index.size()), ' ');
    index.append("  ").append(significant(slot(table, i).k, 5)).append("  ").append(significant(slot(table, i).a, 5));
    svg.text(kPanelX, y, kKeepBlanks, panelLine(index));
    y += row;
  }
  if (shown < table.periodCount) {
    svg.text(kPanelX, y, kKeepBlanks,
             "  " + formatInteger(shown + 1) + " to " + formatInteger(table.periodCount) + ": in the report");
    y += row;
  }
  y += 10.0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The fit's lines in the colour of its curve.
    svg.text(kPanelX, y, i < fitFrom ? kKeepBlanks : "xml:space=\"preserve\" fill=\"#6b3fa0\"", panelLine(lines[i]));
    y += 14.0;
  }
  svg.emit("</g>\n");
}

void drawLegend(Svg& svg, int rejectedCount, bool startsOnFall, bool smoothed, bool withFit) {
  const double y = 590.0;
  svg.emit("<g class=\"legend\" font-size=\"11\" fill=\"#333\">\n");
  svg.circle(kLeft, y - 4, "fill=\"#d62728\"");
  svg.text(kLeft + 8, y, "", "maximum");
  svg.circle(kLeft + 80, y - 4, "fill=\"#1f77b4\"");
  svg.text(kLeft + 88, y, "", "minimum");
  // The bands' two colours, as they alternate from period to period.
  svg.rect(kLeft + 155, y - 10, 12, 12, "fill=\"#4e79a7\" fill-opacity=\"0.3\"");
  svg.rect(kLeft + 169, y - 10, 12, 12, "fill=\"#59a14f\" fill-opacity=\"0.3\"");
  svg.text(kLeft + 186, y, "", startsOnFall ? "periods, minimum to maximum" : "periods, maximum to minimum");
  if (rejectedCount > 0) {
    svg.circle(kLeft + 375, y - 4, "fill=\"#fff\" stroke=\"#888\" stroke-width=\"1.5\"");
    svg.text(kLeft + 383, y, "", "rejected: contrast outside (0, 1)");
  }
  if (smoothed) {
    svg.line(kLeft + 570, y - 4, kLeft + 590, y - 4, "stroke=\"#e8730c\" stroke-width=\"2\"");
    svg.text(kLeft + 596, y, "", "smoothed readings, as the periods were cut");
  }
  if (withFit) {
    // The first free place of the row, or under it when both others are taken.
    const double x = kLeft + (rejectedCount == 0 ? 375.0 : smoothed ? 375.0 : 570.0);
    const double fitY = rejectedCount > 0 && smoothed ? y + 14.0 : y;
    svg.line(x - 5, fitY - 4, x + 15, fitY - 4, "stroke=\"#9467bd\" stroke-width=\"1.5\" stroke-dasharray=\"5,3\"");
    svg.text(x + 21, fitY, "", "fit of the whole pattern");
  }
  svg.emit("</g>\n");
}

// The warnings' lines: "warning: " and each finding's text, cut at blanks
// into lines of at most kFindingColumns characters; a line that goes on under
// another starts with blanks.
std::vector<std::string> findingLines(std::span<const Finding> findings) {
  std::vector<std::string> lines;
  for (const Finding& finding : findings) {
    std::string_view rest = finding.text;
    std::string line = "warning: ";
    while (!rest.empty()) {
      std::size_t room = kFindingColumns - line.size();
      std::size_t cut = rest.size();
      if (cut > room) {
        cut = rest.rfind(' ', room);
        if (cut == std::string_view::npos || cut == 0) cut = room;  // a word longer than a line
        while (cut > 0 && cut < rest.size() && (static_cast<unsigned char>(rest[cut]) & 0xC0U) == 0x80U) --cut;
      }
      line.append(rest.substr(0, cut));
      lines.push_back(line);
      rest.remove_prefix(cut);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      line = "    ";
    }
    if (finding.text.empty()) lines.push_back(line);
  }
  return lines;
}

void drawFindings(Svg& svg, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  svg.emit("<g class=\"warnings\" font-size=\"11\" fill=\"#8a4b00\">\n");
  double y = kChartHeight + 6.0;
  for (const std::string& line : lines) {
    svg.text(20, y, kKeepBlanks, xmlText(line));
    y += kFindingLine;
  }
  svg.emit("</g>\n");
}

// The place of a fault among the readings: a dashed red line and the reading's number.
void drawFaultMark(Svg& svg, const Scale& scale, int faultAt) {
  if (faultAt <= 0 || scale.n == 0) return;
  const double x = faultAt <= scale.n ? scale.x(faultAt) : kRight;
  svg.emit("<g class=\"fault-mark\" font-size=\"12\" font-weight=\"bold\" fill=\"#c00\">\n");
  svg.line(x, kTop, x, kBottom, "stroke=\"#c00\" stroke-width=\"2\" stroke-dasharray=\"6 4\"");
  svg.text(std::clamp(x, kLeft + 60, kRight - 60), kTop - 8, "text-anchor=\"middle\"",
           "reading " + formatInteger(faultAt) + (faultAt > scale.n ? ": not read" : ""));
  svg.emit("</g>\n");
}

// The whole chart, or with `readingsOnly` the readings alone and the mark at `faultAt`.
void drawChart(TextSink& chart, const RunResult& input, bool readingsOnly, int faultAt) {
  Svg svg{chart};
  const SampleSeries& series = input.measurement.series;
  // What the walk went over: the smoothed readings when they were smoothed.
  const SampleSeries& walked = walkedSeries(input);
  const bool smoothed = input.smoothWindowUsed > 1;
  const bool fitted = !readingsOnly && input.fit && input.fit->converged;
  const Real stepMm = input.settings.stepMm;
  const DistanceSuggestion shown = input.suggestion.value_or(DistanceSuggestion{});
  const Scale scale = scaleFor(series);
  svg.emit("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  const std::string canvasWidth = formatInteger(kChartWidth);
  const std::vector<std::string> warnings = findingLines(input.findings);
  const std::string height =
      formatInteger(kChartHeight + (warnings.empty() ? 0 : 10 + kFindingLine * static_cast<int>(warnings.size())));
  svg.emit("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"", canvasWidth, "\" height=\"", height,
           "\" viewBox=\"0 0 ", canvasWidth, " ", height, "\" font-family=\"sans-serif\">\n");
  svg.emit("<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
  const std::string header =
      trimmed(std::string_view(input.measurement.headerLine.data(), input.measurement.headerLine.size()));
  // A long header line in a smaller size, to keep inside the canvas.
  svg.text(20, 30,
           header.size() > 56 ? "font-size=\"14\" font-weight=\"bold\" fill=\"#111\""
                              : "font-size=\"18\" font-weight=\"bold\" fill=\"#111\"",
           header.empty() ? "standwave" : xmlText(header));
  // The subtitle's facts, packed into lines that keep inside the canvas; a
  // line that goes on ends with its separator, so the lines joined by blanks
  // read as one text.
  std::vector<std::string> facts = {
      "guide length " + shortNumber(input.guideLengthCm) + " cm",
      "extremum distance " + formatInteger(input.extremumDistance), formatInteger(series.n) + " readings",
      formatInteger(input.table.periodCount) + (input.table.periodCount == 1 ? " period" : " periods")};
  if (readingsOnly) facts.pop_back();  // no period was kept
  if (input.table.rejectedCount > 0) facts.push_back(formatInteger(input.table.rejectedCount) + " rejected");
  if (stepMm > 0.0) facts.push_back("step " + shortNumber(stepMm) + " mm");
  const char* const suggested = !input.suggested        ? ""
                                : input.windowSuggested ? " (distance and window suggested)"
                                                        : " (distance suggested)";
  if (smoothed)
    facts.push_back("smoothed over " + formatInteger(input.smoothWindowUsed) + " readings" + suggested);
  else
    facts.back().append(suggested);
  std::string suggestion;
  if (shown.found) {
    suggestion.append("suggested distance ")
        .append(formatInteger(shown.distance))
        .append(" (period ")
        .append(shortNumber(std::round(shown.dominantPeriod * 10.0) / 10.0))
        .append(" samples)");
    if (shown.window > 1)
      suggestion.append(" with smoothing over ").append(formatInteger(shown.window)).append(" readings");
  } else {
    suggestion = "no distance to suggest";
  }
  if (readingsOnly) suggestion = "the run ended before its periods";
  std::vector<std::string> subtitle{facts.front()};
  for (std::size_t i = 1; i <= facts.size(); ++i) {
    const std::string& fact = i < facts.size() ? facts[i] : suggestion;
    const char* separator = i < facts.size() ? "," : ";";
    if (subtitle.back().size() + 2 + fact.size() <= kSubtitleColumns) {
      subtitle.back().append(separator).append(" ").append(fact);
    } else {
      subtitle.back().append(separator);
      subtitle.push_back(fact);
    }
  }
  subtitle.resize(std::min(subtitle.size(), kSubtitleRows));
  for (std::size_t i = 0; i < subtitle.size(); ++i)
    svg.text(20, 50 + 16 * static_cast<double>(i), "font-size=\"13\" fill=\"#444\"", subtitle[i]);
  if (!readingsOnly) drawPeriods(svg, scale, input.table);
  drawAxes(svg, scale, stepMm, input.settings.unit);
  if (!smoothed)
    drawReadings(svg, scale, series);
  else  // The readings in grey under what the walk went over.
    drawReadings(svg, scale, series, "class=\"readings\" fill=\"none\" stroke=\"#9a9a9a\" stroke-width=\"1\"");
  if (smoothed)
    drawReadings(svg, scale, walked, "class=\"smoothed\" fill=\"none\" stroke=\"#e8730c\" stroke-width=\"1.6\"");
  if (fitted) drawFit(svg, scale, *input.fit);
  if (readingsOnly) {
    drawFaultMark(svg, scale, faultAt);
    svg.emit("</svg>\n");
    return;
  }
  drawMarks(svg, scale, input.table, walked);
  drawPeriodNumbers(svg, scale, input.table);
  drawPanel(svg, input);
  drawLegend(svg, input.table.rejectedCount, input.walk.found && !input.walk.rising, smoothed, fitted);
  drawFindings(svg, warnings);
  svg.emit("</svg>\n");
}

}  // namespace

void writeChart(TextSink& chart, const RunResult& run) { drawChart(chart, run, false, 0); }

void writeReadingsChart(TextSink& chart, const RunResult& run, int faultAt) { drawChart(chart, run, true, faultAt); }

}  // namespace standwave
