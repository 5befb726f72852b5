// The in-memory folder follows the file system's name rules: each row is what
// the console program gives on disk for the same names.
#include "control/memory_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/memory_run.h"

namespace standwave {
namespace {

// One row of the rules table: three names as typed at the file prompts, and what the run must make
// of them. The folder holds a single file, m.txt, at the start of each row.
struct NameCase {
  std::string measurement;
  std::string report;
  std::string plot;
  int exitCode;
  // Names as the folder holds them, in the order created, not as typed: './/r.txt' is listed as
  // 'r.txt'. A row that ends with a fault still lists what was created before it, as where the
  // report exists when the plot name is refused.
  std::vector<std::string> created;
  // An empty string is compared too, and asserts that a complete run explains nothing.
  const char* explanation;  // checked when not null
};

// A small measurement file with two periods; the rows differ only in names.
const std::string kMeasurement = "header\r\n0\r\n1\r\n3\r\n1\r\n3\r\n1\r\n3\r\n1\r\n";

class MemoryNames : public testing::TestWithParam<NameCase> {};

TEST_P(MemoryNames, LeadWhereTheSystemsPathsLead) {
  const NameCase& row = GetParam();
  // The answers 1 and 20 are the extremum distance and the guide length, the same in each row, so
  // that the names alone decide the outcome.
  const MemoryResult result =
      runInMemory({"1\n20\n" + row.measurement + "\n" + row.report + "\n" + row.plot + "\n", "m.txt", kMeasurement});
  EXPECT_EQ(result.exitCode, row.exitCode) << result.explanation;
  std::vector<std::string> created;
  for (const WrittenFile& file : result.files) created.push_back(file.name);
  EXPECT_EQ(created, row.created);
  // Comparing a string with a null pointer is undefined, so rows without a text must skip this.
  if (row.explanation != nullptr) {
    EXPECT_EQ(result.explanation, row.explanation);
  }
}

// Paths are followed step by step, not shortened as text: 'none/../m.txt' gives 3 because 'none'
// does not exist, while '../m.txt' leads back to the measurement file and gives 5.
INSTANTIATE_TEST_SUITE_P(
    Rules, MemoryNames,
    testing::Values(
        NameCase{"m.txt", "r.txt", "p.txt", 0, {"r.txt", "p.txt"}, ""},
        NameCase{"./m.txt", ".//r.txt", "/p.txt", 0, {"r.txt", "p.txt"}, ""},
        NameCase{"m.txt", "", "", 2, {}, "standwave: no name was given for the report\n"},
        NameCase{"", "r.txt", "p.txt", 2, {}, "standwave: no name was given for the measurement file\n"},
        NameCase{
            "m.txt", "r.txt", "./r.txt", 5, {"r.txt"}, "standwave: the plot file './r.txt' would replace the report\n"},
        NameCase{"m.txt", "../m.txt", "p.txt", 5, {}, nullptr},
        NameCase{"m.txt",
                 "none/r.txt",
                 "p.txt",
                 3,
                 {},
                 "standwave: a folder in the path of the report 'none/r.txt' does not exist\n"},
        NameCase{"m.txt", "a/../r.txt", "p.txt", 3, {}, nullptr},
        NameCase{
            "m.txt", "m.txt/x", "p.txt", 3, {}, "standwave: cannot create the report 'm.txt/x': Not a directory\n"},
        NameCase{"m.txt",
                 "r.txt/",
                 "p.txt",
                 3,
                 {},
                 "standwave: a folder in the path of the report 'r.txt/' does not exist\n"},
        NameCase{"m.txt", ".", "p.txt", 5, {}, nullptr},
        NameCase{"m.txt", std::string(256, 'a'), "p.txt", 3, {}, nullptr},
        NameCase{".", "r.txt", "p.txt", 5, {}, "standwave: measurement file '.' is a directory\n"},
        NameCase{"m.txt/", "r.txt", "p.txt", 3, {}, nullptr}, NameCase{"w.txt/", "r.txt", "p.txt", 3, {}, nullptr},
        NameCase{"./w.txt", "r.txt", "p.txt", 2, {}, nullptr},
        NameCase{"none/../m.txt", "r.txt", "p.txt", 3, {}, nullptr}));

}  // namespace
}  // namespace standwave
