// The table of the run's outputs: each row whole, and what reads it.
#include "control/outputs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "control/fault_explanation.h"

namespace standwave {
namespace {

TEST(Outputs, EveryOutputIsOneRowInTheOrderWritten) {
  std::vector<FileKind> kinds;
  std::set<std::string_view> suffixes;
  for (const OutputRow& output : runOutputs()) {
    kinds.push_back(output.kind);
    // Comparing addresses also proves that no kind has two rows: the search would return the first
    // for both, and the second would fail.
    EXPECT_EQ(outputOfKind(output.kind), &output);
    if (!output.batchSuffix.empty()) {
      // Two equal suffixes would give two outputs of a batch the same file name; `second` is false
      // for a repeat.
      EXPECT_TRUE(suffixes.insert(output.batchSuffix).second) << output.shownAs;
    }
    EXPECT_NE(output.write, nullptr);
  }
  EXPECT_EQ(kinds, (std::vector<FileKind>{FileKind::kReport, FileKind::kPlot, FileKind::kChart, FileKind::kJson,
                                          FileKind::kCsv, FileKind::kSmith}));
  EXPECT_EQ(outputOfKind(FileKind::kMeasurement), nullptr);
}

// The explanations name each output as its row does, at each of its sites.
TEST(Outputs, TheExplanationsNameEachOutputByItsRow) {
  for (const OutputRow& output : runOutputs()) {
    // No system error is set, so the explanation must end with the general text for the code
    // instead of an errno's.
    Fault fault(ErrorCode::kDiskWriteError, output.sites.write);
    assignText(fault.fileName, "o");
    EXPECT_EQ(std::string(explainFault(fault).view()),
              "standwave: cannot write " + std::string(output.shownAs) + " 'o': the device took no more data\n");
    // The fault is at the report's create, but `guardedFile` says which file would be lost, so the
    // second name must follow each row while the first stays the report.
    Fault replacing(ErrorCode::kAccessDenied, site::kReportCreate);
    replacing.guardedFile = output.kind;
    assignText(replacing.fileName, "r");
    EXPECT_EQ(std::string(explainFault(replacing).view()),
              "standwave: the report 'r' would replace " + std::string(output.shownAs) + "\n");
  }
}

}  // namespace
}  // namespace standwave
