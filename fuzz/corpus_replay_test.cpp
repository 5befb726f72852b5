// Replays the committed fuzz corpora through the fuzz target bodies, so every
// build (not only the clang fuzzing build) checks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace standwave {
namespace {

// Each test loads one corpus directory into memory and hands its inputs one by one to a fuzz
// target body. Those bodies return nothing: a broken invariant aborts the whole test process
// instead of failing an assertion. The files are opened in binary mode so that line ends and
// Ctrl-Z bytes arrive unchanged, and directory order is unspecified, so no input may depend on
// another.
std::vector<std::string> corpus(const std::string& target) {
  std::vector<std::string> inputs;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(STANDWAVE_SOURCE_DIR) + "/fuzz/corpus/" + target)) {
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return inputs;
}

TEST(CorpusReplay, TextRules) {
  const auto inputs = corpus("text_rules");
  // Without this an empty directory would pass with nothing checked.
  ASSERT_FALSE(inputs.empty());
  for (const std::string& input : inputs)
    fuzzTextRules(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

TEST(CorpusReplay, Run) {
  const auto inputs = corpus("run");
  ASSERT_FALSE(inputs.empty());
  for (const std::string& input : inputs) fuzzRun(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

TEST(CorpusReplay, Table) {
  const auto inputs = corpus("table");
  ASSERT_FALSE(inputs.empty());
  for (const std::string& input : inputs) fuzzTable(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

TEST(CorpusReplay, CsvTable) {
  const auto inputs = corpus("csv");
  ASSERT_FALSE(inputs.empty());
  for (const std::string& input : inputs)
    fuzzCsvTable(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace
}  // namespace standwave
