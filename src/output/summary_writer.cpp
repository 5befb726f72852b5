// Writing the batch's summary files.
#include "output/summary_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>

#include "common/utf8_text.h"
#include "output/axis_ticks.h"
#include "output/json_writer.h"
#include "output/number_format.h"
#include "output/xml_text.h"

namespace standwave {

namespace {

// A field quoted when it holds a quote, the separator or a line end, as RFC 4180 asks;
// text that is not valid UTF-8 is read by the one rule for it. Text that a
// spreadsheet would take for a formula (a first character =, +, -, @, tab or
// CR) is kept as text the way OWASP advises: quoted, after a single quote.
std::string csvField(std::string_view bytes, char separator) {
  // The text is repaired before it is looked at, so the tests below and the output see the same
  // characters.
  std::string text = toValidUtf8(bytes);
  // The test for an empty text comes first because front() needs at least one character.
  const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
  // The closing NUL ends the list for find_first_of, which reads it as a C string. The separator
  // is part of the list, so a;b is quoted only where the semicolon separates cells.
  const char special[] = {'"', separator, '\r', '\n', '\0'};
  if (!formula && text.find_first_of(special) == std::string::npos) return text;
  // A formula gets both marks: =A1 becomes "'=A1" with the double quotes around it. Other special
  // text gets the quotes alone.
  std::string quoted = formula ? "\"'" : "\"";
  for (const char c : text) {
    // A quote inside the field is doubled, so a"b is written as "a""b".
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

// Puts "; " between the parts, so a and b give a; b, and no parts give an empty text. The
// separator depends on the text so far, not on the position, so empty parts at the front leave no
// separator behind.
std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text.append(text.empty() ? "" : "; ").append(part);
  return text;
}

}  // namespace

// Header and rows are first gathered as lists of finished cells and then joined into one text. The
// rule to keep is that each row has as many cells as the header, in the same order; a new column
// therefore needs a change in the header, in the completed branch and in the count of the failed
// branch.
void writeSummaryCsv(TextSink& sink, std::span<const SummaryRow> rows, CsvDialect dialect,
                     std::span<const std::string> columns) {
  // The separator and the form of the numbers come from the same dialect, so that a decimal mark
  // and the separator are chosen together.
  const char separator = csvSeparator(dialect);
  const auto number = [dialect](double value) { return csvNumber(value, dialect); };
  // A missing value becomes an empty cell, which a reader can tell from a measured zero.
  const auto optional = [&](const std::optional<double>& value) { return value ? number(*value) : std::string(); };
  const auto field = [separator](std::string_view text) { return csvField(text, separator); };
  // Rows of a manifest may each name their own guide, or none.
  const bool guide = std::any_of(rows.begin(), rows.end(), [](const SummaryRow& row) { return row.guideGiven; });
  std::vector<std::string> header = {"file",
                                     "header",
                                     "headerNumber",
                                     "periods",
                                     "meanK",
                                     "meanA",
                                     "standardError",
                                     "interval95Low",
                                     "interval95High",
                                     "deviationPercent",
                                     "fitA",
                                     "fitStandardUncertainty",
                                     "fitInterval95Low",
                                     "fitInterval95High",
                                     "fitReflection",
                                     "fitVswr",
                                     "warnings",
                                     "errorNumber",
                                     "error"};
  if (guide)
    header.insert(header.end(), {"guideWavelengthTheoryMm", "wallAttenuationDbPerCm", "attenuationOverWallLoss"});
  // The manifest's names are free text and pass through the same quoting as the cells; the fixed
  // names above need none.
  std::transform(columns.begin(), columns.end(), std::back_inserter(header), field);
  std::vector<std::vector<std::string>> lines = {header};
  for (const SummaryRow& row : rows) {
    std::vector<std::string> cells = {field(row.file)};
    if (row.completed) {
      // The file's cell and these eighteen make the nineteen fixed columns. The last two are the
      // error's number and text, left empty for a run that completed.
      cells.insert(cells.end(),
                   {field(row.header), std::to_string(row.headerNumber), std::to_string(row.periods), number(row.meanK),
                    number(row.meanA), optional(row.standardError), optional(row.intervalLow),
                    optional(row.intervalHigh), number(row.deviationPercent), optional(row.fitAttenuation),
                    optional(row.fitStandardUncertainty), optional(row.fitIntervalLow), optional(row.fitIntervalHigh),
                    optional(row.fitReflection), optional(row.fitVswr), field(joined(row.warnings)), "", ""});
    } else {
      // The file's cell is kept and sixteen empty ones are added, which brings the error to
      // columns 18 and 19 under its own headings.
      cells.resize(17);
      cells.insert(cells.end(), {std::to_string(row.errorNumber), field(row.errorText)});
    }
    if (guide)
      cells.insert(cells.end(), {optional(row.theoryWavelengthMm), optional(row.wallAttenuation),
                                 optional(row.attenuationOverWallLoss)});
    // The loop runs over the names and not over the row's values, so a short row is filled up with
    // empty cells and values beyond the last name are left out.
    for (std::size_t i = 0; i < columns.size(); ++i)
      cells.push_back(field(i < row.columns.size() ? row.columns[i] : ""));
    lines.push_back(std::move(cells));
  }
  std::string text;
  for (const std::vector<std::string>& cells : lines) {
    // The separator goes before each cell but the first, so no line ends in one. Each line closes
    // with CR LF, the last one included.
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text.push_back(separator);
      text.append(cells[i]);
    }
    text.append("\r\n");
  }
  put(sink, text);
}

// Builds one object per file in an ordered type, so the members come out in the order in which
// they are set here. A failed row carries only its file, the completed flag, the error and its
// manifest columns; the measured members are absent, not null.
void writeSummaryJson(TextSink& sink, std::span<const SummaryRow> rows, std::span<const std::string> columns) {
  using nlohmann::ordered_json;
  ordered_json files = ordered_json::array();
  for (const SummaryRow& row : rows) {
    ordered_json entry;
    entry["file"] = row.file;
    entry["completed"] = row.completed;
    if (row.completed) {
      entry["header"] = row.header;
      entry["headerNumber"] = row.headerNumber;
      entry["periods"] = row.periods;
      entry["meanK"] = row.meanK;
      entry["meanA"] = row.meanA;
      // Both branches are turned into JSON values because the two sides of the conditional need
      // one type. An unknown error is written as null rather than dropped, so the member is there
      // for every completed file.
      entry["standardError"] = row.standardError ? ordered_json(*row.standardError) : ordered_json(nullptr);
      // The interval is written only as a pair; with one bound missing the whole member is null.
      entry["interval95"] = row.intervalLow && row.intervalHigh
                                ? ordered_json::array({*row.intervalLow, *row.intervalHigh})
                                : ordered_json(nullptr);
      entry["deviationPercent"] = row.deviationPercent;
      // The attenuation stands for the whole fit. Once it is set, the uncertainty, both bounds,
      // the reflection and the VSWR are read without a test, so whoever fills the row must set
      // them all together.
      if (row.fitAttenuation) {
        entry["fit"] = {{"converged", true},
                        {"attenuation", *row.fitAttenuation},
                        {"standardUncertainty", *row.fitStandardUncertainty},
                        {"interval95", ordered_json::array({*row.fitIntervalLow, *row.fitIntervalHigh})},
                        {"reflection", *row.fitReflection},
                        {"vswr", *row.fitVswr}};
      } else {
        entry["fit"] = {{"converged", false}, {"reason", row.fitReason}};
      }
      entry["warnings"] = row.warnings;
      // This goes by the row's own guide, unlike the CSV, where one guide in the batch adds the
      // columns for all. Within the object a figure that could not be had is null.
      if (row.guideGiven) {
        const auto number = [](const std::optional<double>& value) {
          return value ? ordered_json(*value) : ordered_json(nullptr);
        };
        entry["theory"] = {{"guideWavelengthMm", number(row.theoryWavelengthMm)},
                           {"wallAttenuationDbPerCm", number(row.wallAttenuation)},
                           {"attenuationOverWallLoss", number(row.attenuationOverWallLoss)}};
      }
      // Set to null so that the error member exists in completed and failed entries alike.
      entry["error"] = nullptr;
    } else {
      entry["error"] = {{"number", row.errorNumber}, {"text", row.errorText}};
    }
    if (!columns.empty()) {
      // The names are distinct (the manifest refuses two of one name), so
      // each member is appended: a lookup per name would make a wide
      // manifest cost the square of its columns.
      ordered_json own = ordered_json::object();
      // The reference reaches the ordered object's underlying sequence of pairs, where
      // emplace_back adds a member without looking for an equal key. Names that repeat would end
      // up as repeated members.
      auto& members = own.get_ref<ordered_json::object_t&>();
      members.reserve(columns.size());
      // The values stay text, even where they look like numbers, and a row with fewer values than
      // names gets empty strings for the rest.
      for (std::size_t i = 0; i < columns.size(); ++i)
        members.emplace_back(columns[i], i < row.columns.size() ? row.columns[i] : "");
      entry["columns"] = std::move(own);
    }
    files.push_back(std::move(entry));
  }
  const ordered_json document = {{"program", "standwave"}, {"version", STANDWAVE_VERSION}, {"files", files}};
  // Names and headers are bytes as found, read by the one rule for text that
  // is not valid UTF-8; reals in their shortest text.
  put(sink, jsonText(document));
  put(sink, "\n");
}

// Works in two passes: the first finds the ranges and fixes both scales, the second draws from
// back to front: grid, axes, joining lines, each file's marks, and the fit's squares last.
// Completed files are placed by value, failed ones in a band below the plot.
void writeSummarySvg(TextSink& sink, std::span<const SummaryRow> rows, std::string_view xColumn) {
  const bool against = !xColumn.empty();  // against the column's values, not the file order
  constexpr double kWidth = 1000;
  constexpr double kHeight = 600;
  constexpr double kLeft = 100;
  constexpr double kRight = 30;
  constexpr double kTop = 70;       // the title and the legend
  constexpr double kFailBand = 24;  // below the plot: the failed files' crosses
  constexpr double kBottom = 160;   // the band, the files' names and the axis title
  // The first completed row sets the range and later ones widen it. Starting from the zeros
  // instead would draw zero into every axis. When no file completed, the range stays 0 to 0.
  bool anyValue = false;
  double low = 0.0;
  double high = 0.0;
  for (const SummaryRow& row : rows) {
    if (!row.completed) continue;
    // A missing bound is replaced by the mean itself, which leaves the range as it was.
    double rowLow = std::min(row.meanA, row.intervalLow.value_or(row.meanA));
    double rowHigh = std::max(row.meanA, row.intervalHigh.value_or(row.meanA));
    // The fit's attenuation is drawn in either mode, the wall loss against a column.
    for (const std::optional<double>& also : {row.fitAttenuation, against ? row.wallAttenuation : std::nullopt})
      if (also) {
        rowLow = std::min(rowLow, *also);
        rowHigh = std::max(rowHigh, *also);
      }
    low = anyValue ? std::min(low, rowLow) : rowLow;
    high = anyValue ? std::max(high, rowHigh) : rowHigh;
    anyValue = true;
  }
  // A margin of a twentieth each side, so that no point sits on the plot's edge.
  const double margin = (high - low) * 0.05;
  // Attenuations of one sign keep the axis on that side of zero.
  const double from = low >= 0.0 ? std::max(0.0, low - margin) : low - margin;
  // The range is widened before the ticks are chosen. For values from 0.1 to 4.1 the margin is
  // 0.2; the lower end would be -0.1 and is held at 0, and the upper one becomes 4.3.
  const AxisTicks ticks = ticksAround(from, high + margin, 6);
  // The axis runs from tick to tick, not from value to value, so the outermost gridlines are the
  // edges of the plot.
  const double axisLow = tickValue(ticks, ticks.first);
  const double axisHigh = tickValue(ticks, ticks.last);
  const double plotWidth = kWidth - kLeft - kRight;
  const double plotHeight = kHeight - kTop - kBottom;
  const double plotBottom = kTop + plotHeight;
  // Each file gets an equal share of the 870 units: ten files get 87 each. An empty batch counts
  // as one, so that the width is not divided by zero.
  const double column = plotWidth / static_cast<double>(std::max<std::size_t>(rows.size(), 1));
  // Ten files would give a radius of about 30, which is held at 4. 2,000 files have 0.435 units
  // each and get the least radius, 1.5.
  const double mark = std::clamp(column * 0.35, 1.5, 4.0);  // a point's radius: points of 2,000 files stay apart
  // Against a column: its values on a scale of their own, from tick to tick.
  double xLow = 0.0;
  double xHigh = 0.0;
  // Failed files count here as well, since their crosses need a place along the same axis. A row
  // without a value is placed at 0 and widens the range to it.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double value = rows[i].x.value_or(0.0);
    xLow = i == 0 ? value : std::min(xLow, value);
    xHigh = i == 0 ? value : std::max(xHigh, value);
  }
  const double xMargin = (xHigh - xLow) * 0.03;
  const AxisTicks xTicks = ticksAround(xLow - xMargin, xHigh + xMargin, 8);
  const double xAxisLow = tickValue(xTicks, xTicks.first);
  const double xAxisHigh = tickValue(xTicks, xTicks.last);
  const auto xAt = [&](double value) { return kLeft + plotWidth * (value - xAxisLow) / (xAxisHigh - xAxisLow); };
  // In file order the mark stands in the middle of its share: with ten files the first is at 100 +
  // 43.5 = 143.5.
  const auto x = [&](std::size_t i) {
    return against ? xAt(rows[i].x.value_or(0.0)) : kLeft + column * (static_cast<double>(i) + 0.5);
  };
  // The scale is turned over because the canvas counts downwards: the top of the axis lands on 70
  // and its bottom on 440.
  const auto y = [&](double value) { return kTop + plotHeight * (axisHigh - value) / (axisHigh - axisLow); };
  // The title is put in as finished markup, so the caller escapes any label in it. The legend
  // passes an empty one.
  const auto cross = [&](double cx, double cy, double r, const std::string& title) {
    return "<path d=\"M" + printedFixed(cx - r, 1) + " " + printedFixed(cy - r, 1) + " L" + printedFixed(cx + r, 1) +
           " " + printedFixed(cy + r, 1) + " M" + printedFixed(cx - r, 1) + " " + printedFixed(cy + r, 1) + " L" +
           printedFixed(cx + r, 1) + " " + printedFixed(cy - r, 1) + "\" stroke=\"#d62728\" stroke-width=\"2\">" +
           title + "</path>\n";
  };
  // A warned file is drawn hollow in orange and not only in another colour, so the two kinds
  // differ in shape as well. The title is inserted as it comes, as in the cross above.
  const auto point = [&](double cx, double cy, double r, bool warned, const std::string& title) {
    return "<circle cx=\"" + printedFixed(cx, 1) + "\" cy=\"" + printedFixed(cy, 1) + "\" r=\"" + printedFixed(r, 1) +
           (warned ? "\" fill=\"white\" stroke=\"#ff7f0e\" stroke-width=\"2\">" : "\" fill=\"#1f77b4\">") + title +
           "</circle>\n";
  };

  // The canvas size is written out in this text and does not follow kWidth and kHeight, so a
  // change of size has to be made in both places.
  put(sink,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"1000\" height=\"600\" "
      "viewBox=\"0 0 1000 600\" font-family=\"sans-serif\" font-size=\"12\">\n"
      "<rect width=\"1000\" height=\"600\" fill=\"white\"/>\n"
      "<text x=\"500\" y=\"26\" text-anchor=\"middle\" font-size=\"16\">Mean attenuation per measurement "
      "file</text>\n");
  // The legend, one row under the title.
  std::string legend;
  // The entries stand at fixed offsets from the left edge and are built with the same functions as
  // the marks, so that they look alike. An optional entry has its own place and does not move the
  // others.
  legend += point(kLeft + 6, 50, 4, false, "") + "<text x=\"" + printedFixed(kLeft + 16, 1) +
            "\" y=\"54\">mean attenuation</text>\n";
  legend += point(kLeft + 156, 50, 4, true, "") + "<text x=\"" + printedFixed(kLeft + 166, 1) +
            "\" y=\"54\">with warnings (see summary.csv)</text>\n";
  legend += "<line x1=\"" + printedFixed(kLeft + 396, 1) + "\" y1=\"42\" x2=\"" + printedFixed(kLeft + 396, 1) +
            "\" y2=\"58\" stroke=\"#1f77b4\"/><text x=\"" + printedFixed(kLeft + 404, 1) +
            "\" y=\"54\">95 % interval</text>\n";
  legend +=
      cross(kLeft + 510, 50, 4, "") + "<text x=\"" + printedFixed(kLeft + 520, 1) + "\" y=\"54\">run failed</text>\n";
  bool anyFit = false;
  bool anyWall = false;
  // The two flags look at completed rows only, as the drawing below does, so the legend names no
  // mark that is missing from the plot.
  for (const SummaryRow& row : rows) {
    anyFit = anyFit || (row.completed && row.fitAttenuation);
    anyWall = anyWall || (row.completed && row.wallAttenuation);
  }
  if (anyFit)
    legend += "<rect x=\"" + printedFixed(kLeft + 597, 1) +
              "\" y=\"47\" width=\"6\" height=\"6\" fill=\"#2ca02c\"/><text x=\"" + printedFixed(kLeft + 610, 1) +
              "\" y=\"54\">the fit's attenuation</text>\n";
  // The wall loss is drawn only as a line against a column, so in file order its entry is left out
  // even when the values exist.
  if (against && anyWall)
    legend += "<line x1=\"" + printedFixed(kLeft + 760, 1) + "\" y1=\"50\" x2=\"" + printedFixed(kLeft + 780, 1) +
              "\" y2=\"50\" stroke=\"#7f7f7f\" stroke-dasharray=\"4 3\"/><text x=\"" + printedFixed(kLeft + 786, 1) +
              "\" y=\"54\">TE10 wall loss</text>\n";
  put(sink, legend);
  put(sink, "<text x=\"20\" y=\"" + printedFixed(kTop + plotHeight / 2, 1) + "\" transform=\"rotate(-90 20 " +
                printedFixed(kTop + plotHeight / 2, 1) +
                ")\" text-anchor=\"middle\">mean attenuation a (dB/cm)</text>\n");
  // The loop counts whole tick numbers and takes the value from each, so no rounding builds up and
  // the last tick is not missed.
  for (long long t = ticks.first; t <= ticks.last; ++t) {
    const double at = y(tickValue(ticks, t));
    put(sink, "<line x1=\"" + printedFixed(kLeft - 5, 1) + "\" y1=\"" + printedFixed(at, 1) + "\" x2=\"" +
                  printedFixed(kLeft + plotWidth, 1) + "\" y2=\"" + printedFixed(at, 1) + "\" stroke=\"" +
                  (t == 0 ? "#888888" : "#dddddd") + "\"/>\n");
    // The 4 units below the gridline bring the middle of the digits, not their baseline, level
    // with it.
    put(sink, "<text x=\"" + printedFixed(kLeft - 8, 1) + "\" y=\"" + printedFixed(at + 4, 1) +
                  "\" text-anchor=\"end\">" + tickText(ticks, t) + "</text>\n");
  }
  // The two axes are drawn after the gridlines and so cover them where they meet.
  put(sink, "<line x1=\"" + printedFixed(kLeft, 1) + "\" y1=\"" + printedFixed(plotBottom, 1) + "\" x2=\"" +
                printedFixed(kLeft + plotWidth, 1) + "\" y2=\"" + printedFixed(plotBottom, 1) +
                "\" stroke=\"black\"/>\n");
  put(sink, "<line x1=\"" + printedFixed(kLeft, 1) + "\" y1=\"" + printedFixed(kTop, 1) + "\" x2=\"" +
                printedFixed(kLeft, 1) + "\" y2=\"" + printedFixed(plotBottom, 1) + "\" stroke=\"black\"/>\n");
  if (against) {
    // Joined in the column's order: the mean, the fit's and the walls' attenuation.
    std::vector<std::size_t> order;
    // The row numbers are sorted, not the rows, because x and the marks below find a file by its
    // place in the original list.
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].completed) order.push_back(i);
    // The stable sort leaves files of equal value in the order given, so the same input draws the
    // same line.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t l, std::size_t r) { return rows[l].x.value_or(0.0) < rows[r].x.value_or(0.0); });
    // A row without the value is passed over and its neighbours are joined directly, so a gap does
    // not break the line. When no row has a value, no element is written.
    const auto polyline = [&](const auto& valueOf, const std::string& style) {
      std::string points;
      for (const std::size_t i : order)
        if (const std::optional<double> value = valueOf(rows[i]))
          points.append(points.empty() ? "" : " ")
              .append(printedFixed(x(i), 1))
              .append(",")
              .append(printedFixed(y(*value), 1));
      if (!points.empty()) put(sink, "<polyline points=\"" + points + "\" fill=\"none\" " + style + "/>\n");
    };
    // The mean is always there for a completed row; it is wrapped as an optional only because the
    // function tests what it gets.
    polyline([](const SummaryRow& row) { return std::optional<double>(row.meanA); }, "stroke=\"#1f77b4\"");
    polyline([](const SummaryRow& row) { return row.fitAttenuation; }, "stroke=\"#2ca02c\"");
    polyline([](const SummaryRow& row) { return row.wallAttenuation; }, "stroke=\"#7f7f7f\" stroke-dasharray=\"4 3\"");
    // These labels stand at 440 + 24 + 16 = 480, below the band of the failed files, so the
    // crosses do not run into them.
    for (long long t = xTicks.first; t <= xTicks.last; ++t) {
      const double at = xAt(tickValue(xTicks, t));
      put(sink, "<line x1=\"" + printedFixed(at, 1) + "\" y1=\"" + printedFixed(plotBottom, 1) + "\" x2=\"" +
                    printedFixed(at, 1) + "\" y2=\"" + printedFixed(plotBottom + 5, 1) + "\" stroke=\"black\"/>\n");
      put(sink, "<text x=\"" + printedFixed(at, 1) + "\" y=\"" + printedFixed(plotBottom + kFailBand + 16, 1) +
                    "\" text-anchor=\"middle\">" + tickText(xTicks, t) + "</text>\n");
    }
  }
  // The names only while they can be read: one every 18 px, as they stand at 45 degrees.
  const std::size_t every = static_cast<std::size_t>(std::ceil(18.0 / column));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SummaryRow& row = rows[i];
    if (row.completed) {
      // The interval's line goes out before the point, so that the circle covers its middle and a
      // hollow one stays hollow.
      if (row.intervalLow && row.intervalHigh)
        put(sink, "<line x1=\"" + printedFixed(x(i), 1) + "\" y1=\"" + printedFixed(y(*row.intervalLow), 1) +
                      "\" x2=\"" + printedFixed(x(i), 1) + "\" y2=\"" + printedFixed(y(*row.intervalHigh), 1) +
                      "\" stroke=\"#1f77b4\"/>\n");
      // The title element is what a browser shows when the pointer rests on the mark. Labels and
      // warnings are free text and are escaped here, since the point takes them unchanged.
      std::string title = "<title>" + xmlText(row.label) + ": " + printedSignificant(row.meanA, 4) + " dB/cm";
      if (!row.warnings.empty()) title += " (" + xmlText(joined(row.warnings)) + ")";
      put(sink, point(x(i), y(row.meanA), mark, !row.warnings.empty(), title + "</title>"));
    } else {
      // The cross sits in the middle of the band, at 452, whatever the scale is. It is never
      // smaller than 2.5, so a failure can still be seen among thousands of files.
      put(sink, cross(x(i), plotBottom + kFailBand / 2, std::max(mark, 2.5),
                      "<title>" + xmlText(row.label) + ": error " + std::to_string(row.errorNumber) + "</title>"));
    }
    // Names belong to the file order only; against a column the ticks label the axis. The text
    // ends at the point it is turned about, so it rises towards its file's place, and a failed
    // file's name is red.
    if (!against && i % every == 0) {
      const std::string at = printedFixed(x(i), 1) + " " + printedFixed(plotBottom + kFailBand + 12, 1);
      put(sink, "<text x=\"" + printedFixed(x(i), 1) + "\" y=\"" + printedFixed(plotBottom + kFailBand + 12, 1) +
                    "\" transform=\"rotate(-45 " + at + ")\" text-anchor=\"end\"" +
                    (row.completed ? "" : " fill=\"#d62728\"") + ">" + xmlText(row.label) + "</text>\n");
    }
  }
  // The fit's attenuation of each file, drawn over its mean (inside
  // the circle where they agree, so that neither hides the other).
  const double square = std::min(2.5, mark * 0.7);
  // A loop of its own puts the squares over the circles of all files, so where marks crowd
  // together a neighbour's circle cannot cover one.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].completed && rows[i].fitAttenuation)
      put(sink, "<rect x=\"" + printedFixed(x(i) - square, 1) + "\" y=\"" +
                    printedFixed(y(*rows[i].fitAttenuation) - square, 1) + "\" width=\"" + printedFixed(2 * square, 1) +
                    "\" height=\"" + printedFixed(2 * square, 1) + "\" fill=\"#2ca02c\"/>\n");
  const auto failed = std::count_if(rows.begin(), rows.end(), [](const SummaryRow& row) { return !row.completed; });
  // The failures are mentioned only when there are some, as in (12 files, 2 failed).
  const std::string failedNote = failed == 0 ? "" : ", " + std::to_string(failed) + " failed";
  // A unit is added for the two column names whose unit is known here. Another column is shown
  // under its bare name, which is escaped because it is free text.
  put(sink, "<text x=\"" + printedFixed(kLeft + plotWidth / 2, 1) + "\" y=\"" + printedFixed(kHeight - 12, 1) +
                "\" text-anchor=\"middle\">" +
                (against ? xmlText(xColumn) + (xColumn == "frequency" ? " (GHz)"
                                               : xColumn == "step"    ? " (mm)"
                                                                      : "")
                         : std::string("measurement file, in the order given")) +
                " (" + std::to_string(rows.size()) + (rows.size() == 1 ? " file" : " files") + failedNote +
                ")</text>\n");
  put(sink, "</svg>\n");
}

}  // namespace standwave
