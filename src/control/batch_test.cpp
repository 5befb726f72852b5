// The batch's naming: stems, and the plans it refuses before writing.
#include "control/batch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "control/memory_files.h"

namespace standwave {
namespace {

// The cases sit at the edges of the rule: a dot in the folder part starts no extension, only the
// last of several dots cuts, and a path ending in a slash gives an empty stem, which planBatch
// refuses in a test below.
TEST(Batch, AStemIsTheNameWithoutFolderAndLastExtension) {
  const struct {
    const char* path;
    const char* stem;
  } cases[] = {
      {"data/run1.txt", "run1"}, {"run1", "run1"},
      {"a.b.c", "a.b"},          {".hidden", ".hidden"},
      {"dir.d/x", "x"},          {"dir/", ""},
#ifdef _WIN32
      {"C:\\m\\w.txt", "w"},     {"m\\x/y\\back.txt", "back"},
#else
      // A backslash is part of a name here, as any other character.
      {"C:\\m\\w.txt", "C:\\m\\w"}, {"d/back\\slash.txt", "back\\slash"},
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(stemOf(c.path), c.stem) << c.path;
}

// The chart is asked for after the CSV file here, yet x.svg comes before x.csv. All of x's outputs
// precede y's, and the three summaries close the list although nothing asked for them.
TEST(Batch, PlansEachFilesOutputsThenTheSummaries) {
  // In the order the outputs are written, whatever the order they were asked for in.
  const BatchPlan plan = planBatch({"a/x.txt", "y.dat"}, {FileKind::kCsv, FileKind::kChart});
  EXPECT_EQ(plan.refusal, "");
  EXPECT_EQ(plan.outputNames,
            (std::vector<std::string>{"x.report.txt", "x.plot.txt", "x.svg", "x.csv", "y.report.txt", "y.plot.txt",
                                      "y.svg", "y.csv", "summary.csv", "summary.json", "summary.svg"}));
}

// Refusals are compared as whole texts, so a change of wording in planBatch has to be made here
// too.
TEST(Batch, RefusesPlansWhoseOutputsWouldMeet) {
  const struct {
    std::vector<std::string> inputs;
    std::vector<FileKind> asked;
    const char* refusal;
  } cases[] = {
      {{"a/x.txt", "b/x.dat"}, {}, "'a/x.txt' and 'b/x.dat' would write the same files (x.*)"},
      {{"summary.txt"}, {FileKind::kChart}, "two outputs of the batch would be 'summary.svg'"},
      {{"dir/"}, {}, "'dir/' names no file to name the outputs after"},
      // A folder that ignores case would hold one file for both.
      {{"a/A.txt", "b/a.txt"},
       {},
       "'a/A.txt' and 'b/a.txt' would write the same files in a folder that ignores case (A.*, a.*)"},
      {{"Summary.txt"}, {FileKind::kChart}, "two outputs of the batch would be 'summary.svg'"},
  };
  for (const auto& c : cases) EXPECT_EQ(planBatch(c.inputs, c.asked).refusal, c.refusal);
  // With no further output asked for, the stem "summary" gives summary.report.txt and
  // summary.plot.txt, which meet none of summary.csv, summary.json and summary.svg.
  EXPECT_EQ(planBatch({"summary.txt"}, {}).refusal, "");
  // Its JSON file would be the batch summary's.
  EXPECT_EQ(planBatch({"summary.txt"}, {FileKind::kJson}).refusal, "two outputs of the batch would be 'summary.json'");
}

TEST(Batch, AFileWhoseRunRunsOutOfMemoryIsRecordedAndTheNextRuns) {
  const CommandLine line =
      parseCommandLine(std::vector<const char*>{"batch", "--distance", "10", "--length", "20", "x"});
  MemoryFiles folder;
  std::ifstream example(std::string(STANDWAVE_SOURCE_DIR) + "/examples/waveguide.txt", std::ios::binary);
  folder.contents["w.txt"] = std::string(std::istreambuf_iterator<char>(example), {});
  RunFiles files = memoryFiles(folder);
  // A copy taken before the member is replaced: the lambda below passes every name but big.txt on
  // to it, and calling files.loadMeasurement there instead would recurse without end.
  const auto load = files.loadMeasurement;
  files.loadMeasurement = [&](const std::string& name, Measurement& measurement) {
    if (name == "big.txt") throw std::bad_alloc();
    return load(name, measurement);
  };
  const SummaryRow big = runBatchFile(line, "big.txt", "big", files, {});
  EXPECT_FALSE(big.completed);
  // The number the help text lists for running out of memory; the exception thrown while loading
  // does not leave runBatchFile.
  EXPECT_EQ(big.errorNumber, 203);
  EXPECT_EQ(big.errorText, "out of memory");
  const SummaryRow next = runBatchFile(line, "w.txt", "w", files, {});
  EXPECT_TRUE(next.completed) << next.errorText;
  // The list holds the second file's two outputs and nothing named after "big": the failed run
  // ended before creating any.
  EXPECT_EQ(folder.created, (std::vector<std::string>{"w.report.txt", "w.plot.txt"}));
}

}  // namespace
}  // namespace standwave
