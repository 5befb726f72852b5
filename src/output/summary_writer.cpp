// Writing the batch's summary files.
#include "output/summary_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "common/utf8_text.h"
#include "output/json_writer.h"
#include "output/xml_text.h"

namespace standwave {

namespace {

// A field quoted when it holds a quote, the separator or a line end, as RFC 4180 asks;
// text that is not valid UTF-8 is read by the one rule for it. Text that a
// spreadsheet would take for a formula (a first character =, +, -, @, tab or
// CR) is kept as text the way OWASP advises: quoted, after a single quote.
std::string csvField(std::string_view bytes, char separator) {
  std::string text = toValidUtf8(bytes);
  const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
  const char special[] = {'"', separator, '\r', '\n', '\0'};
  if (!formula && text.find_first_of(special) == std::string::npos) return text;
  std::string quoted = formula ? "\"'" : "\"";
  for (const char c : text) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text.append(text.empty() ? "" : "; ").append(part);
  return text;
}

std::string fixed(double value) {
  std::array<char, 32> text{};
  const int size = std::snprintf(text.data(), text.size(), "%.1f", value);
  return {text.data(), static_cast<std::size_t>(std::max(size, 0))};
}

std::string tickLabel(double value) {
  std::array<char, 32> text{};
  const int size = std::snprintf(text.data(), text.size(), "%.4g", value);
  return {text.data(), static_cast<std::size_t>(std::max(size, 0))};
}

}  // namespace

void writeSummaryCsv(TextSink& sink, std::span<const SummaryRow> rows, CsvDialect dialect) {
  const char separator = csvSeparator(dialect);
  const auto number = [dialect](double value) { return csvNumber(value, dialect); };
  const auto optional = [&](const std::optional<double>& value) { return value ? number(*value) : std::string(); };
  const auto field = [separator](std::string_view text) { return csvField(text, separator); };
  const bool guide = !rows.empty() && rows.front().guideGiven;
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
  std::vector<std::vector<std::string>> lines = {header};
  for (const SummaryRow& row : rows) {
    std::vector<std::string> cells = {field(row.file)};
    if (row.completed) {
      cells.insert(cells.end(),
                   {field(row.header), std::to_string(row.headerNumber), std::to_string(row.periods), number(row.meanK),
                    number(row.meanA), optional(row.standardError), optional(row.intervalLow),
                    optional(row.intervalHigh), number(row.deviationPercent), optional(row.fitAttenuation),
                    optional(row.fitStandardUncertainty), optional(row.fitIntervalLow), optional(row.fitIntervalHigh),
                    optional(row.fitReflection), optional(row.fitVswr), field(joined(row.warnings)), "", ""});
    } else {
      cells.resize(17);
      cells.insert(cells.end(), {std::to_string(row.errorNumber), field(row.errorText)});
    }
    if (guide)
      cells.insert(cells.end(), {optional(row.theoryWavelengthMm), optional(row.wallAttenuation),
                                 optional(row.attenuationOverWallLoss)});
    lines.push_back(std::move(cells));
  }
  std::string text;
  for (const std::vector<std::string>& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text.push_back(separator);
      text.append(cells[i]);
    }
    text.append("\r\n");
  }
  put(sink, text);
}

void writeSummaryJson(TextSink& sink, std::span<const SummaryRow> rows) {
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
      entry["standardError"] = row.standardError ? ordered_json(*row.standardError) : ordered_json(nullptr);
      entry["interval95"] = row.intervalLow && row.intervalHigh
                                ? ordered_json::array({*row.intervalLow, *row.intervalHigh})
                                : ordered_json(nullptr);
      entry["deviationPercent"] = row.deviationPercent;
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
      if (row.guideGiven) {
        const auto number = [](const std::optional<double>& value) {
          return value ? ordered_json(*value) : ordered_json(nullptr);
        };
        entry["theory"] = {{"guideWavelengthMm", number(row.theoryWavelengthMm)},
                           {"wallAttenuationDbPerCm", number(row.wallAttenuation)},
                           {"attenuationOverWallLoss", number(row.attenuationOverWallLoss)}};
      }
      entry["error"] = nullptr;
    } else {
      entry["error"] = {{"number", row.errorNumber}, {"text", row.errorText}};
    }
    files.push_back(std::move(entry));
  }
  const ordered_json document = {{"program", "standwave"}, {"version", STANDWAVE_VERSION}, {"files", files}};
  // Names and headers are bytes as found, read by the one rule for text that
  // is not valid UTF-8; reals in their shortest text.
  put(sink, jsonText(document));
  put(sink, "\n");
}

void writeSummarySvg(TextSink& sink, std::span<const SummaryRow> rows) {
  constexpr double kWidth = 1000;
  constexpr double kHeight = 600;
  constexpr double kLeft = 90;
  constexpr double kRight = 30;
  constexpr double kTop = 50;
  constexpr double kBottom = 160;  // room for the files' names
  double low = 0.0;
  double high = 0.0;
  for (const SummaryRow& row : rows) {
    if (!row.completed) continue;
    low = std::min({low, row.meanA, row.intervalLow.value_or(row.meanA)});
    high = std::max({high, row.meanA, row.intervalHigh.value_or(row.meanA)});
  }
  if (!(high > low)) high = low + 1.0;
  high += (high - low) * 0.1;
  const double plotWidth = kWidth - kLeft - kRight;
  const double plotHeight = kHeight - kTop - kBottom;
  const double column = plotWidth / static_cast<double>(std::max<std::size_t>(rows.size(), 1));
  const auto x = [&](std::size_t i) { return kLeft + column * (static_cast<double>(i) + 0.5); };
  const auto y = [&](double value) { return kTop + plotHeight * (high - value) / (high - low); };

  put(sink,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"1000\" height=\"600\" "
      "viewBox=\"0 0 1000 600\" font-family=\"sans-serif\" font-size=\"12\">\n"
      "<rect width=\"1000\" height=\"600\" fill=\"white\"/>\n"
      "<text x=\"500\" y=\"28\" text-anchor=\"middle\" font-size=\"16\">Mean attenuation per measurement "
      "file</text>\n");
  put(sink, "<text x=\"20\" y=\"" + fixed(kTop + plotHeight / 2) + "\" transform=\"rotate(-90 20 " +
                fixed(kTop + plotHeight / 2) + ")\" text-anchor=\"middle\">mean attenuation (dB/cm)</text>\n");
  // Five ticks of the value axis and the zero line.
  for (int tick = 0; tick <= 4; ++tick) {
    const double value = low + (high - low) * tick / 4.0;
    put(sink, "<line x1=\"" + fixed(kLeft - 5) + "\" y1=\"" + fixed(y(value)) + "\" x2=\"" + fixed(kLeft + plotWidth) +
                  "\" y2=\"" + fixed(y(value)) + "\" stroke=\"#dddddd\"/>\n");
    put(sink, "<text x=\"" + fixed(kLeft - 8) + "\" y=\"" + fixed(y(value) + 4) + "\" text-anchor=\"end\">" +
                  tickLabel(value) + "</text>\n");
  }
  put(sink, "<line x1=\"" + fixed(kLeft) + "\" y1=\"" + fixed(y(0.0)) + "\" x2=\"" + fixed(kLeft + plotWidth) +
                "\" y2=\"" + fixed(y(0.0)) + "\" stroke=\"black\"/>\n");
  put(sink, "<line x1=\"" + fixed(kLeft) + "\" y1=\"" + fixed(kTop) + "\" x2=\"" + fixed(kLeft) + "\" y2=\"" +
                fixed(kTop + plotHeight) + "\" stroke=\"black\"/>\n");
  // The names only while they can be read: one every column of at least 12 px.
  const std::size_t every = static_cast<std::size_t>(std::ceil(12.0 / column));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SummaryRow& row = rows[i];
    if (row.completed) {
      if (row.intervalLow && row.intervalHigh)
        put(sink, "<line x1=\"" + fixed(x(i)) + "\" y1=\"" + fixed(y(*row.intervalLow)) + "\" x2=\"" + fixed(x(i)) +
                      "\" y2=\"" + fixed(y(*row.intervalHigh)) + "\" stroke=\"#1f77b4\"/>\n");
      put(sink, "<circle cx=\"" + fixed(x(i)) + "\" cy=\"" + fixed(y(row.meanA)) +
                    "\" r=\"4\" fill=\"#1f77b4\"><title>" + xmlText(row.label) + ": " + tickLabel(row.meanA) +
                    " dB/cm</title></circle>\n");
    } else {
      const double cx = x(i);
      const double cy = kTop + plotHeight;
      put(sink, "<path d=\"M" + fixed(cx - 4) + " " + fixed(cy - 4) + " L" + fixed(cx + 4) + " " + fixed(cy + 4) +
                    " M" + fixed(cx - 4) + " " + fixed(cy + 4) + " L" + fixed(cx + 4) + " " + fixed(cy - 4) +
                    "\" stroke=\"#d62728\" stroke-width=\"2\"><title>" + xmlText(row.label) + ": error " +
                    std::to_string(row.errorNumber) + "</title></path>\n");
    }
    if (i % every == 0) {
      const std::string at = fixed(x(i)) + " " + fixed(kTop + plotHeight + 14);
      put(sink, "<text x=\"" + fixed(x(i)) + "\" y=\"" + fixed(kTop + plotHeight + 14) + "\" transform=\"rotate(-45 " +
                    at + ")\" text-anchor=\"end\"" + (row.completed ? "" : " fill=\"#d62728\"") + ">" +
                    xmlText(row.label) + "</text>\n");
    }
  }
  put(sink, "<text x=\"" + fixed(kLeft + plotWidth) + "\" y=\"" + fixed(kHeight - 10) +
                "\" text-anchor=\"end\" fill=\"#d62728\">x: the run of that file failed</text>\n");
  put(sink, "</svg>\n");
}

}  // namespace standwave
