// Writing the report.
#include "output/report_writer.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "output/number_format.h"

namespace standwave {

namespace {

// One line of the report: its items one after another, then CR LF.
void line(TextSink& report, std::initializer_list<std::string_view> items) {
  for (const std::string_view item : items) put(report, item);
  put(report, "\r\n");
}

void summaryLine(TextSink& report, std::string_view label, Real value, std::string_view unit) {
  // Eleven digits fill the width of 17 exactly, so a positive value has one blank after the label
  // and a negative one its minus sign.
  line(report, {label, formatRealField(value, 17).view(), unit});
}

}  // namespace

// Writes the report in one pass, from top to bottom. The numbers are passed as views into
// temporaries that live until the end of each line() call, so such a view must not be kept in a
// variable for later.
void writeReport(TextSink& report, std::span<const char> nameField, const Measurement& measurement,
                 const PeriodTable& table, const SeriesSummary& summary) {
  const int count = table.periodCount;
  line(report, {std::string_view(nameField.data(), nameField.size())});
  // The header line goes out at its full length, with its padding.
  line(report, {std::string_view(measurement.headerLine.data(), measurement.headerLine.size())});
  line(report, {formatInteger(measurement.headerNumber)});
  line(report, {"numere periodice: ", formatInteger(count)});
  // No items leaves just the CR LF, an empty line.
  line(report, {});
  for (int i = 1; i <= count; ++i) {
    // Held in a named string because the line uses it twice.
    const std::string index = formatInteger(i);
    line(report, {"imax[", index, "]=", formatRealField(slot(table, i).imax, 18).view(), "imin[", index,
                  "]=", formatRealField(slot(table, i).imin, 18).view()});
  }
  line(report, {});
  // The labels here have blanks that those of the alternative list below lack, so sharing one loop
  // would change the report's text.
  for (int i = 1; i <= count; ++i) {
    const std::string index = formatInteger(i);
    line(report, {"k[ ", index, " ]=", formatRealField(slot(table, i).k, 18).view(), " a[ ", index,
                  " ]=", formatRealField(slot(table, i).a, 18).view()});
  }
  line(report, {});
  summaryLine(report, "valoarea contrastului mediu k:", summary.meanK, "");
  summaryLine(report, "valoarea atenuarii medii:", summary.meanA, "db/cm");
  summaryLine(report, "valoarea atenuarii,functie de k mediu:", summary.aOfMeanK, "db/cm");
  summaryLine(report, "valoarea deviatiei in procente:", summary.devA, "");
  line(report, {});
  // The flag chooses only this heading; the alternative values and their summary follow in either
  // case.
  line(report, {summary.altAbandoned ? "n.b.i valorile lui k au fost calculate cu formula lui k ..."
                                     : "valori obtinute prin calcul alternativ al lui k"});
  line(report, {});
  for (int i = 1; i <= count; ++i) {
    const std::string index = formatInteger(i);
    line(report, {"k[ ", index, "]=", formatRealField(slot(table, i).kAlt, 18).view(), "a[", index,
                  "]=", formatRealField(slot(table, i).aAlt, 18).view(), "db/cm"});
  }
  line(report, {});
  summaryLine(report, "valoarea contrastului mediu k:", summary.meanKAlt, "");
  summaryLine(report, "valoarea atenuarii medii:", summary.meanAAlt, "db/cm");
  summaryLine(report, "valoarea atenuarii functie de k mediu:", summary.aOfMeanKAlt, "db/cm");
  summaryLine(report, "valoarea procentuala a deviatiei:", summary.devAAlt, "");
}

}  // namespace standwave
