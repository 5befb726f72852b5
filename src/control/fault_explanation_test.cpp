// The explanation line: its form, cut and escaped texts, and the analysis faults.
#include "control/fault_explanation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>

#include "common/sites.h"

namespace standwave {
namespace {

std::string explained(const Fault& fault) { return std::string(explainFault(fault).view()); }

TEST(FaultExplanation, AnalysisFaultsSayWhatHappened) {
  const struct {
    ErrorCode code;
    Location where;
    const char* text;
  } cases[] = {
      {ErrorCode::kDivisionByZero, site::kRelativeDeviation,
       "the mean attenuation is 0, so its relative deviation divides by zero"},
      {ErrorCode::kDivisionByZero, site::kContrastQuotient,
       "a period's maximum is minus its minimum, so its contrast divides by zero"},
      {ErrorCode::kRealOverflow, site::kContrastDifference,
       "a result of the analysis lies beyond the real range (about 1.7E+38)"},
      {ErrorCode::kInvalidRealOperation, site::kDeviation,
       "an invalid real operation in the analysis (a logarithm or root outside its domain)"},
      {ErrorCode::kHeapOverflow, site::kMemory, "out of memory"},
  };
  for (const auto& c : cases) EXPECT_EQ(explained(Fault(c.code, c.where)), "standwave: " + std::string(c.text) + "\n");
}

TEST(FaultExplanation, LongTextsAreCutAndUnprintableBytesEscaped) {
  Fault fault(ErrorCode::kFileNotFound, site::kMeasurementOpen);
  fault.systemError = ENOENT;
  assignText(fault.fileName, std::string(200, 'n'));
  EXPECT_EQ(explained(fault),
            "standwave: measurement file '" + std::string(FaultText::kCapacity, 'n') + "...' does not exist\n");
  assignText(fault.fileName, "tab\there\x7F");
  EXPECT_EQ(explained(fault), "standwave: measurement file 'tab\\x09here\\x7F' does not exist\n");
}

TEST(FaultExplanation, OutputFaultsNameTheirFile) {
  Fault fault(ErrorCode::kDeviceWriteFault, site::kPlotClose);
  fault.systemError = EIO;
  assignText(fault.fileName, "p.txt");
  EXPECT_EQ(explained(fault),
            "standwave: the plot file 'p.txt' could not be saved on its device: Input/output error\n");
  Fault cut(ErrorCode::kDiskWriteError, site::kReportWrite);
  assignText(cut.fileName, "r.txt");
  EXPECT_EQ(explained(cut), "standwave: cannot write the report 'r.txt': the device took no more data\n");
  // The two files named only on the command line, at the one site no test provokes end to end.
  for (const auto& [where, file] :
       {std::pair{site::kJsonClose, "the JSON file"}, std::pair{site::kCsvClose, "the CSV file"}}) {
    Fault unsaved(ErrorCode::kDeviceWriteFault, where);
    unsaved.systemError = EIO;
    assignText(unsaved.fileName, "out");
    EXPECT_EQ(explained(unsaved),
              std::string("standwave: ") + file + " 'out' could not be saved on its device: Input/output error\n");
  }
}

}  // namespace
}  // namespace standwave
