// The batch's naming: stems, and the plans it refuses before writing.
#include "control/batch.h"

#include <gtest/gtest.h>

namespace standwave {
namespace {

TEST(Batch, AStemIsTheNameWithoutFolderAndLastExtension) {
  const struct {
    const char* path;
    const char* stem;
  } cases[] = {
      {"data/run1.txt", "run1"}, {"run1", "run1"},      {"a.b.c", "a.b"}, {".hidden", ".hidden"},
      {"dir.d/x", "x"},          {"C:\\m\\w.txt", "w"}, {"dir/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(stemOf(c.path), c.stem) << c.path;
}

TEST(Batch, PlansEachFilesOutputsThenTheSummaries) {
  const BatchPlan plan = planBatch({"a/x.txt", "y.dat"}, {.chart = true});
  EXPECT_EQ(plan.refusal, "");
  EXPECT_EQ(plan.outputNames,
            (std::vector<std::string>{"x.report.txt", "x.plot.txt", "x.svg", "y.report.txt", "y.plot.txt", "y.svg",
                                      "summary.csv", "summary.json", "summary.svg"}));
}

TEST(Batch, RefusesPlansWhoseOutputsWouldMeet) {
  const struct {
    std::vector<std::string> inputs;
    bool chart;
    const char* refusal;
  } cases[] = {
      {{"a/x.txt", "b/x.dat"}, false, "'a/x.txt' and 'b/x.dat' would write the same files (x.*)"},
      {{"summary.txt"}, true, "two outputs of the batch would be 'summary.svg'"},
      {{"dir/"}, false, "'dir/' names no file to name the outputs after"},
  };
  for (const auto& c : cases) EXPECT_EQ(planBatch(c.inputs, {.chart = c.chart}).refusal, c.refusal);
  EXPECT_EQ(planBatch({"summary.txt"}, {}).refusal, "");
  // Its JSON file would be the batch summary's.
  EXPECT_EQ(planBatch({"summary.txt"}, {.json = true}).refusal, "two outputs of the batch would be 'summary.json'");
}

}  // namespace
}  // namespace standwave
