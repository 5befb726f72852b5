// The file-name entry: prompts, names used whole, bounds and reuse.
#include "control/name_field.h"

#include <gtest/gtest.h>

#include <string>

#include "common/file_system.h"
#include "input/text_rules.h"

namespace standwave {
namespace {

// What one call of the entry leaves behind: the stored name, the prompt written, and the place in
// the input where reading stopped.
struct Entry {
  std::string name;
  std::string prompts;
  int next = kEndOfInput;  // the byte left for the next read
};

// Runs the entry once on a fresh console with an empty field, always as the measurement file's
// name.
Entry enter(const std::string& input) {
  Entry entry;
  TextSource console = sourceFromMemory(input);
  TextSink sink = sinkToMemory(entry.prompts);
  std::string field;
  readFileName(console, sink, field, FileKind::kMeasurement);
  entry.name = field;
  // Looking without taking the byte tells whether the line end was discarded or the rest of the
  // line left unread.
  entry.next = peekByte(console);
  return entry;
}

TEST(NameField, NamesAreTakenWholeWithTrailingBlanksDropped) {
  const std::string long34 = "lab3_waveguide_sample_A_run_01.txt";
  // Lengths 30 and 31 show that the report row's width does not cut the stored name. The 9000
  // blanks after a longest name show that blanks count towards the limit only once another
  // character follows them.
  const struct {
    const char* what;
    std::string input;
    std::string name;
  } cases[] = {
      {"empty answer", "\r\n", ""},
      {"end of input", "", ""},
      {"short", "data.txt\r\n", "data.txt"},
      {"lf line end", "data.txt\n", "data.txt"},
      {"exactly 30", std::string(30, 'n') + "\r\n", std::string(30, 'n')},
      {"31", std::string(31, 'n') + "\r\n", std::string(31, 'n')},
      {"34, the same up to 30 as another", long34 + "\r\n", long34},
      {"leading and inner blanks kept", "  a b\r\n", "  a b"},
      {"trailing blanks dropped", " a\tb c   \r\n", " a\tb c"},
      {"only blanks", "     \r\n", ""},
      {"exactly the longest", std::string(kMaxNameBytes, 'x') + "\r\n", std::string(kMaxNameBytes, 'x')},
      {"longest, then blanks", std::string(kMaxNameBytes, 'x') + std::string(9000, ' ') + "\r\n",
       std::string(kMaxNameBytes, 'x')},
  };
  for (const auto& c : cases) {
    const Entry entry = enter(c.input);
    EXPECT_EQ(entry.name, c.name) << c.what;
    EXPECT_EQ(entry.prompts, "nome del file da caricare:") << c.what;
    // Each input is a single line at most, so reaching the end of input proves that its whole line
    // end was taken.
    EXPECT_EQ(entry.next, kEndOfInput) << c.what;
  }
}

TEST(NameField, AnAnswerThatCannotBeOpenedIsKeptOnlyAsFarAsThatShows) {
  // One byte over the limit, however it is reached, keeps exactly limit + 1 bytes.
  for (const std::string& input : {std::string(kMaxNameBytes + 1, 'x') + "tail\r\n",
                                   std::string(10'000'000, 'y') + "\r\n", "a" + std::string(20'000, ' ') + "b\r\n"}) {
    const Entry entry = enter(input);
    // In the input with inner blanks, 'a' is followed by as many held blanks as still fit in limit
    // + 1 bytes, so the final 'b' is not stored.
    EXPECT_EQ(entry.name.size(), kMaxNameBytes + 1);
    EXPECT_EQ(entry.name.front(), input.front());
  }
  // The length is given because a string built from the literal alone would end at the NUL.
  const Entry nul = enter(std::string("ab\0cd\r\n", 7));
  EXPECT_EQ(nul.name, std::string("ab\0", 3));
  // The NUL is stored and ends the entry at once, leaving 'c' as the next byte.
  EXPECT_EQ(nul.next, 'c');
}

// One field serves three entries in turn, so each must clear it first; otherwise 'short' would
// keep part of the 40 letters. The last answer has no line end and is ended by the input itself.
TEST(NameField, ASecondShorterNameLeavesNoTrace) {
  std::string prompts;
  const std::string input = std::string(40, 'L') + "\r\nshort\r\nthird";
  TextSource console = sourceFromMemory(input);
  TextSink sink = sinkToMemory(prompts);
  std::string field;
  readFileName(console, sink, field, FileKind::kMeasurement);
  EXPECT_EQ(field, std::string(40, 'L'));
  readFileName(console, sink, field, FileKind::kReport);
  EXPECT_EQ(field, "short");
  readFileName(console, sink, field, FileKind::kPlot);
  EXPECT_EQ(field, "third");
  EXPECT_EQ(prompts, "nome del file da caricare:nome del file di uscita:nome del file per la grafica:");
}

TEST(NameField, TheReportRowIsTheFirst30CharactersBlankFilled) {
  // The row is a fixed array without a terminating NUL, so the string is built from its size.
  const auto row = [](const std::string& name) {
    const auto text = nameRow(name);
    return std::string(text.data(), text.size());
  };
  EXPECT_EQ(row(""), std::string(30, ' '));
  EXPECT_EQ(row("r.txt"), "r.txt" + std::string(25, ' '));
  // The name has 41 characters; the first 30 fill the row and '_report.txt' is dropped.
  EXPECT_EQ(row("lab3_waveguide_sample_A_run_01_report.txt"), "lab3_waveguide_sample_A_run_01");
}

}  // namespace
}  // namespace standwave
