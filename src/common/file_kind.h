// The run's files, by the part each plays.
#pragma once

namespace standwave {

// 1 to 3 are the files named at the prompts, in the order asked; the chart,
// the JSON and the CSV file are named on the command line. The standard
// streams count when they lead to a file that an output must not replace, or
// (input) that the measurement must not be read from. kNone: no file of the run.
enum class FileKind : int {
  kNone = 0,
  kMeasurement = 1,
  kReport = 2,
  kPlot = 3,
  kChart = 4,
  kJson = 5,
  kCsv = 6,
  kStandardInput = 7,
  kStandardOutput = 8,
  kStandardError = 9,
  // A batch's: any of its measurement files, and an output of another of its runs.
  kBatchMeasurement = 10,
  kBatchOutput = 11,
  kTable = 12,          // the table standwave convert reads
  kConverted = 13,      // the measurement file it writes
  kSmith = 14,          // the Smith chart, named on the command line
  kBatchManifest = 15,  // the manifest that names a batch's files
};

// One past the last kind, for tables indexed by kind (control/outputs.cpp
// checks that every output's kind is below it).
inline constexpr int kFileKindCount = 16;

}  // namespace standwave
