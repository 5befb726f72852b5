// The batch's summary: one row per measurement file, as a CSV table, a JSON
// document and an SVG chart of the mean attenuations.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/csv_writer.h"
#include "output/text_sink.h"

namespace standwave {

struct SummaryRow {
  std::string file;   // the measurement file as named
  std::string label;  // its stem as the chart shows it: printable, as messages quote it
  bool completed = false;
  // Of a completed run:
  std::string header;  // the header line without its trailing blanks
  int headerNumber = 0;
  int periods = 0;
  double meanK = 0.0;
  double meanA = 0.0;
  double deviationPercent = 0.0;  // the report's relative deviation of the attenuations x 100
  // Room for the uncertainty of the mean attenuation and the run's warnings;
  // left empty until the run computes them.
  std::optional<double> standardError;
  std::optional<double> intervalLow;  // the 95 % interval of the mean attenuation
  std::optional<double> intervalHigh;
  std::vector<std::string> warnings;
  // The manifest's own columns for this file, in the order of `columns` below.
  std::vector<std::string> columns;
  std::optional<double> x;  // with --x: this file's value of that column
  // The fit of the whole pattern: its attenuation with the combined standard
  // uncertainty and the expanded interval, |G| and VSWR; empty when it gave no
  // result (fitReason says why).
  std::optional<double> fitAttenuation;
  std::optional<double> fitStandardUncertainty;
  std::optional<double> fitIntervalLow;
  std::optional<double> fitIntervalHigh;
  std::optional<double> fitReflection;
  std::optional<double> fitVswr;
  std::string fitReason;
  // With a guide given (by the command line or the row): its TE10 figures where the
  // settings give them (the wavelength with a frequency, the wall loss and
  // the measured attenuation over it with a wall too).
  bool guideGiven = false;
  std::optional<double> theoryWavelengthMm;
  std::optional<double> wallAttenuation;
  std::optional<double> attenuationOverWallLoss;
  // Of a failed run: the termination message's number and the explanation.
  int errorNumber = 0;
  std::string errorText;
};

// CSV of `dialect` (RFC 4180 unless told): a header row, then one row per
// file, CR LF line ends; numbers in the shortest text that reads back to the
// same double. After deviationPercent come the fit's columns: fitA,
// fitStandardUncertainty, fitInterval95Low, fitInterval95High, fitReflection,
// fitVswr. With a guide in any row, three
// columns more at the end: guideWavelengthTheoryMm, wallAttenuationDbPerCm,
// attenuationOverWallLoss. Then the manifest's own `columns`, under their names.
void writeSummaryCsv(TextSink& sink, std::span<const SummaryRow> rows, CsvDialect dialect = CsvDialect::kRfc4180,
                     std::span<const std::string> columns = {});
// One JSON document (RFC 8259): the program, its version and the rows; with
// `columns`, each file's member "columns" holds its cells by their names.
void writeSummaryJson(TextSink& sink, std::span<const SummaryRow> rows, std::span<const std::string> columns = {});
// An SVG 1.1 chart: each file's mean attenuation and the fit's (where the
// row holds one) in the order given, a failed file marked below the axis.
// With `xColumn`, against each row's x instead, joined in the order of x, with
// the walls' TE10 loss too where the rows hold it.
void writeSummarySvg(TextSink& sink, std::span<const SummaryRow> rows, std::string_view xColumn = {});

}  // namespace standwave
