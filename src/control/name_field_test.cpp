// The file-name field: prompts, padding, truncation and reuse.
#include "control/name_field.h"

#include <gtest/gtest.h>

#include <string>

namespace standwave {
namespace {

struct Entry {
  std::string field;
  std::string prompts;
};

TEST(NameField, EntryCases) {
  const struct {
    const char* name;
    std::string input;
    std::string field;
  } cases[] = {
      {"empty answer", "\r\n", std::string(30, ' ')},
      {"end of input", "", std::string(30, ' ')},
      {"short", "data.txt\r\n", "data.txt" + std::string(22, ' ')},
      {"lf line end", "data.txt\n", "data.txt" + std::string(22, ' ')},
      {"exactly 30", std::string(30, 'n') + "\r\n", std::string(30, 'n')},
      {"longer", std::string(29, 'n') + "xyz\r\n", std::string(29, 'n') + "x"},
      {"leading blanks", "  a b\r\n", "  a b" + std::string(25, ' ')},
  };
  for (const auto& c : cases) {
    std::string prompts;
    TextSource console = sourceFromMemory(c.input);
    TextSink sink = sinkToMemory(prompts);
    NameField field{};
    readFileName(console, sink, field, FileKind::kMeasurement);
    EXPECT_EQ(std::string(field.data(), field.size()), c.field) << c.name;
    EXPECT_EQ(prompts, "nome del file da caricare:") << c.name;
  }
}

TEST(NameField, SecondShorterNameLeavesNoTraceAndRestOfLongLineIsDiscarded) {
  std::string prompts;
  const std::string input = std::string(40, 'L') + "\r\nshort\r\nthird";
  TextSource console = sourceFromMemory(input);
  TextSink sink = sinkToMemory(prompts);
  NameField field{};
  readFileName(console, sink, field, FileKind::kMeasurement);
  readFileName(console, sink, field, FileKind::kReport);
  EXPECT_EQ(std::string(field.data(), field.size()), "short" + std::string(25, ' '));
  readFileName(console, sink, field, FileKind::kPlot);
  EXPECT_EQ(fileNameOf(field), "third");
  EXPECT_EQ(prompts, "nome del file da caricare:nome del file di uscita:nome del file per la grafica:");
}

TEST(NameField, FileNameDropsOnlyTrailingBlanks) {
  NameField field{};
  const std::string typed = " a\tb c  ";
  field.fill(' ');
  typed.copy(field.data(), typed.size());
  EXPECT_EQ(fileNameOf(field), " a\tb c");
  field.fill(' ');
  EXPECT_EQ(fileNameOf(field), "");
}

}  // namespace
}  // namespace standwave
