// Every place a fault can be found, as printed in the termination message.
// One list, so that the explanation of a fault and its throw site agree.
#pragma once

#include "common/fault.h"

namespace standwave::site {

// Run control: the dialogue, the console and the output files.
inline constexpr Location kExtremumDistance{subsystem::kControl, 0x0001};
// Must stay distinct from kExtremumDistance: when a manifest's number is malformed, readManifest
// compares the fault's location with that one to tell whether the distance or the length was
// refused.
inline constexpr Location kGuideLength{subsystem::kControl, 0x0002};
inline constexpr Location kConsoleRead{subsystem::kControl, 0x0010};
inline constexpr Location kConsoleWrite{subsystem::kControl, 0x0011};
// An output takes three consecutive numbers, in the order create, write, close, as here 0x0020,
// 0x0021 and 0x0022.
inline constexpr Location kReportCreate{subsystem::kControl, 0x0020};
inline constexpr Location kReportWrite{subsystem::kControl, 0x0021};
inline constexpr Location kReportClose{subsystem::kControl, 0x0022};
inline constexpr Location kPlotCreate{subsystem::kControl, 0x0030};
inline constexpr Location kPlotWrite{subsystem::kControl, 0x0031};
inline constexpr Location kPlotClose{subsystem::kControl, 0x0032};
// The batch reports running out of memory in a file's run here, as a heap overflow that ends that
// run only.
inline constexpr Location kMemory{subsystem::kControl, 0x0040};
inline constexpr Location kUnexpected{subsystem::kControl, 0x0041};
inline constexpr Location kChartCreate{subsystem::kControl, 0x0050};
inline constexpr Location kChartWrite{subsystem::kControl, 0x0051};
inline constexpr Location kChartClose{subsystem::kControl, 0x0052};
inline constexpr Location kJsonCreate{subsystem::kControl, 0x0060};
inline constexpr Location kJsonWrite{subsystem::kControl, 0x0061};
inline constexpr Location kJsonClose{subsystem::kControl, 0x0062};
inline constexpr Location kCsvCreate{subsystem::kControl, 0x0070};
inline constexpr Location kCsvWrite{subsystem::kControl, 0x0071};
inline constexpr Location kCsvClose{subsystem::kControl, 0x0072};
// 0x0080 to 0x0083 belong to the batch, so these numbers go on at 0x0090.
inline constexpr Location kSmithCreate{subsystem::kControl, 0x0090};
inline constexpr Location kSmithWrite{subsystem::kControl, 0x0091};
inline constexpr Location kSmithClose{subsystem::kControl, 0x0092};
// The batch: its summary files, and the sync of every file it wrote.
inline constexpr Location kSummaryCreate{subsystem::kControl, 0x0080};
inline constexpr Location kSummaryWrite{subsystem::kControl, 0x0081};
inline constexpr Location kSummaryClose{subsystem::kControl, 0x0082};
// Covers syncing the batch's new files, renaming them over their names and syncing the folder. It
// belongs to no OutputSites, so isSiteOf is false for it whichever output is asked about.
inline constexpr Location kBatchSync{subsystem::kControl, 0x0083};
// standwave convert: the measurement file it writes.
inline constexpr Location kConvertedCreate{subsystem::kControl, 0x00C0};
inline constexpr Location kConvertedWrite{subsystem::kControl, 0x00C1};
inline constexpr Location kConvertedClose{subsystem::kControl, 0x00C2};

// The three sites of an output file's faults.
struct OutputSites {
  // Also where an output is refused because it would replace a guarded file, before anything is
  // created.
  Location create;
  Location write;  // also a failed flush of what is buffered
  // For a summary, a failed rename into place is reported here too.
  Location close;  // syncing to the device and closing
};

// The members are filled by position and share one type, so two swapped sites would still compile
// and faults would then name the wrong step.
inline constexpr OutputSites kReportSites{kReportCreate, kReportWrite, kReportClose};
inline constexpr OutputSites kPlotSites{kPlotCreate, kPlotWrite, kPlotClose};
inline constexpr OutputSites kChartSites{kChartCreate, kChartWrite, kChartClose};
inline constexpr OutputSites kJsonSites{kJsonCreate, kJsonWrite, kJsonClose};
inline constexpr OutputSites kCsvSites{kCsvCreate, kCsvWrite, kCsvClose};
inline constexpr OutputSites kSmithSites{kSmithCreate, kSmithWrite, kSmithClose};
// Shared by the three summary files, so the location alone does not tell which one failed;
// writeSummary puts the path into the fault for that.
inline constexpr OutputSites kSummarySites{kSummaryCreate, kSummaryWrite, kSummaryClose};
inline constexpr OutputSites kConvertedSites{kConvertedCreate, kConvertedWrite, kConvertedClose};

// Compares whole locations, not bare numbers: 0x0020 is kReportCreate under kControl but
// kHeaderNumber under kInput. writeSummary relies on this to give its path only to faults raised
// at a summary's own sites.
inline constexpr bool isSiteOf(const OutputSites& sites, Location where) {
  return where == sites.create || where == sites.write || where == sites.close;
}

// Measurement input.
inline constexpr Location kMeasurementOpen{subsystem::kInput, 0x0010};
// The manifest of a batch is read through the measurement sites as well, so a fault here need not
// concern a measurement file. A manifest over 64 MiB raises its range check here.
inline constexpr Location kMeasurementRead{subsystem::kInput, 0x0011};
inline constexpr Location kMeasurementClose{subsystem::kInput, 0x0012};
inline constexpr Location kHeaderNumber{subsystem::kInput, 0x0020};
inline constexpr Location kReading{subsystem::kInput, 0x0021};
inline constexpr Location kTooManyReadings{subsystem::kInput, 0x0022};
// standwave convert: the table it reads.
inline constexpr Location kTableOpen{subsystem::kInput, 0x0030};
inline constexpr Location kTableRead{subsystem::kInput, 0x0031};
inline constexpr Location kTableClose{subsystem::kInput, 0x0032};

// Standing-wave analysis.
inline constexpr Location kContrastDifference{subsystem::kAnalysis, 0x0001};
// Steps of one calculation have numbers of their own. The checked operations of common/real.h take
// the location from their caller, so the site passed in is what tells a failed sum from a failed
// quotient.
inline constexpr Location kContrastSum{subsystem::kAnalysis, 0x0002};
inline constexpr Location kContrastQuotient{subsystem::kAnalysis, 0x0003};
inline constexpr Location kAttenuationLog{subsystem::kAnalysis, 0x0010};
inline constexpr Location kAttenuationLogDifference{subsystem::kAnalysis, 0x0011};
inline constexpr Location kAttenuationFactor{subsystem::kAnalysis, 0x0012};
inline constexpr Location kAttenuationProduct{subsystem::kAnalysis, 0x0013};
inline constexpr Location kNeighbourMean{subsystem::kAnalysis, 0x0020};
inline constexpr Location kAltContrast{subsystem::kAnalysis, 0x0021};
inline constexpr Location kSums{subsystem::kAnalysis, 0x0022};
inline constexpr Location kMeans{subsystem::kAnalysis, 0x0023};
inline constexpr Location kDeviation{subsystem::kAnalysis, 0x0024};
inline constexpr Location kRelativeDeviation{subsystem::kAnalysis, 0x0025};
inline constexpr Location kMeanAttenuation{subsystem::kAnalysis, 0x0026};
inline constexpr Location kTooManyPeriods{subsystem::kAnalysis, 0x0030};
// A number is unique only within its subsystem: 0x0040 is also kMemory's under kControl. A new
// site needs a number not yet used in its own group.
inline constexpr Location kAutoDistance{subsystem::kAnalysis, 0x0040};

}  // namespace standwave::site
