// Line test, line skip, end-of-data test and number reads over in-memory text.
#include "input/text_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fault_test_support.h"
#include "support/source_test_support.h"

namespace standwave {
namespace {

// The values themselves carry no meaning here; they only have to come back unchanged in the fault.
constexpr Location kHere{0x00AA, 0x0001};

// What a line skip leaves: the rest of the input as text.
std::string restAfterSkip(const std::string& text) {
  TextSource source = sourceFromMemory(text);
  skipLine(source);
  std::string rest;
  // Reading on through peekByte is needed: after a CR, skipLine only marks a following LF to be
  // dropped and does not take it. A Ctrl-Z is not kEndOfInput, so it shows up in the rest.
  for (int c = peekByte(source); c != kEndOfInput; c = peekByte(source)) {
    rest.push_back(static_cast<char>(c));
    consumeByte(source);
  }
  return rest;
}

// In "ab\r\r\ncd" the first CR ends the line, and the next byte is another CR, not an LF, so
// "\r\ncd" remains. The pairing works one way only: in "\n\r" the LF ends the line and the CR
// stays as a line of its own.
TEST(TextRules, LineSkipEndsAtCrLfCrOrLf) {
  const struct {
    const char* text;
    const char* rest;
  } cases[] = {
      {"ab\r\ncd", "cd"},
      {"ab\rcd", "cd"},
      {"ab\ncd", "cd"},
      {"ab\n\ncd", "\ncd"},
      {"ab\r\r\ncd", "\r\ncd"},
      {"ab\x1a"
       "cd",
       "\x1a"
       "cd"},
      {"ab", ""},
      {"", ""},
      {"\r\n", ""},
      {"\n\r", "\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(restAfterSkip(c.text), c.rest) << c.text;
}

TEST(TextRules, LineTestAtEachLineEndAndTheEnd) {
  for (const std::string text : {"\r", "\n", "\x1a", ""}) {
    TextSource source = sourceFromMemory(text);
    // Prints the character's code, since these characters are unreadable in a message; -1 stands
    // for the empty text.
    EXPECT_TRUE(lineTest(source)) << static_cast<int>(text.empty() ? -1 : text[0]);
  }
  // The NUL is built by count because the literal "\0" would give an empty string, which is the
  // end of input and makes the line test true.
  for (const std::string& text : {std::string("a"), std::string(" "), std::string("\t"), std::string(1, '\0')}) {
    TextSource source = sourceFromMemory(text);
    EXPECT_FALSE(lineTest(source));
  }
}

// The first skip takes the CR after "a" and the LF is dropped at the next read. The second takes
// the CR after "b", and the CR that follows cancels nothing: it is the end of an empty line.
TEST(TextRules, LfAfterSkippedCrIsDroppedOnlyDirectlyAfterIt) {
  TextSource source = sourceFromMemory("a\r\nb\r\r\nc");
  std::array<char, 3> field{};
  readTextField(source, field);
  skipLine(source);
  readTextField(source, field);
  // Had the LF stayed, the line test would have been true at once and the field would be all
  // blanks.
  EXPECT_EQ(std::string(field.data(), 3), "b  ");
  skipLine(source);
  readTextField(source, field);  // the line after "b\r" is empty
  EXPECT_EQ(std::string(field.data(), 3), "   ");
}

// The field takes eight characters, the tab counting as one, and leaves "d e" for the skip. "next"
// then shows that the blank fill clears what the longer line had left behind.
TEST(TextRules, TextFieldStopsAtWidthAndKeepsBlanksAndTabs) {
  TextSource source = sourceFromMemory("  a\tb c d e\r\nnext");
  std::array<char, 8> field{};
  readTextField(source, field);
  EXPECT_EQ(std::string(field.data(), 8), "  a\tb c ");
  skipLine(source);
  readTextField(source, field);
  EXPECT_EQ(std::string(field.data(), 8), "next    ");
}

// Data means any character above code 32, or a NUL, number or not: "-" and "\x7f" both count. A
// Ctrl-Z ends the data whatever follows it. Its literal is split from the "5" because the hex
// escape would otherwise take in that digit.
TEST(TextRules, EndOfDataIgnoresTrailingBlankLines) {
  const struct {
    const char* text;
    bool atEnd;
  } cases[] = {{"", true},
               {"\x1a", true},
               {"  \r\n\r\n\t", true},
               {"\r\n\x1a"
                "5",
                true},
               {" 5", false},
               {"\r\n-", false},
               {"\x01\x02", true},
               {"\x7f", false}};
  for (const auto& c : cases) {
    TextSource source = sourceFromMemory(c.text);
    EXPECT_EQ(endOfData(source), c.atEnd) << c.text;
  }
}

TEST(TextRules, NumberReadSkipsLineEndsAndStopsAtRun) {
  TextSource source = sourceFromMemory(" \t\r\n\r\n  42 mV\r\n7");
  EXPECT_EQ(readInteger(source, kHere), 42);
  // The blank that ended the run is still unread, so the skip below starts on the same line and
  // passes over " mV" to reach the 7.
  EXPECT_EQ(peekByte(source), ' ');
  skipLine(source);
  EXPECT_EQ(readReal(source, kHere), 7.0);
}

TEST(TextRules, NumberReadAtEndOrCtrlZIsZero) {
  for (const std::string text : {"", "   \r\n",
                                 "\x1a"
                                 "5",
                                 "  \x1a"}) {
    TextSource source = sourceFromMemory(text);
    EXPECT_EQ(readInteger(source, kHere), 0);
    // A fresh source, because the first read has already consumed the blanks.
    TextSource again = sourceFromMemory(text);
    EXPECT_EQ(readReal(again, kHere), 0.0);
  }
}

// These runs are far below 32 characters, so it is the parsing that refuses them, not the length.
// "1.5" is refused only because an integer is asked for.
TEST(TextRules, MalformedNumberRaises106AtTheGivenLocation) {
  for (const std::string text : {"12,5", "abc", "1.5"}) {
    TextSource source = sourceFromMemory(text);
    try {
      readInteger(source, kHere);
      // Reached only when no fault was raised; without it a read that accepted the text would pass
      // unnoticed.
      FAIL() << text;
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.code, ErrorCode::kInvalidNumericFormat);
      EXPECT_EQ(fault.where.subsystem, kHere.subsystem);
      EXPECT_EQ(fault.where.site, kHere.site);
    }
  }
}

TEST(TextRules, RunsUpToTheirLimitAreReadAndLongerOnesAreMalformed) {
  const auto integerFault = [](const std::string& text) {
    return faultCodeOf([&] {
      TextSource source = sourceFromMemory(text);
      readInteger(source, kHere);
    });
  };
  const auto realOf = [](const std::string& text, Real& value) {
    return faultCodeOf([&] {
      TextSource source = sourceFromMemory(text);
      value = readReal(source, kHere);
    });
  };
  // 31 zeros and the 7 make exactly 32 characters, the most an integer's run may have.
  EXPECT_EQ(integerFault(std::string(31, '0') + "7 x"), 0);
  EXPECT_EQ(integerFault(std::string(32, '0') + " x"), 0);
  // The buffer is full after 32 characters and the next is still above a blank, so the fault comes
  // before any parsing, although the value would be 0.
  EXPECT_EQ(integerFault(std::string(33, '0') + " x"), 106);
  std::string signed33(33, '0');
  // A sign counts towards the limit like a digit: '+' and 32 zeros are 33 characters.
  signed33[0] = '+';
  EXPECT_EQ(integerFault(signed33), 106);
  Real value = 0.0;
  // The length is the zeros plus 4, for "2." and "e1", and the value stays 20 however many zeros
  // there are.
  const auto twoTimesTen = [](std::size_t zeros) { return std::string("2.").append(zeros, '0').append("e1"); };
  EXPECT_EQ(realOf(twoTimesTen(61), value), 106);  // 65 characters
  EXPECT_EQ(realOf(twoTimesTen(60), value), 0);    // 64
  EXPECT_EQ(value, 20.0);
  EXPECT_EQ(realOf(twoTimesTen(59) + "\r", value), 0);  // 63
  EXPECT_EQ(value, 20.0);
}

TEST(TextRules, NumberReadsAreTheSameHoweverTheReadsCutTheText) {
  // A number's run may be cut by any refill of the buffer: a byte at a time,
  // a few, or a page that ends inside it.
  const std::string page(kFirstReadBlock - 3, ' ');
  // The texts behind `page` start three characters before kFirstReadBlock, so "12.25" is cut after
  // "12." and "1e99999" after "1e9". The two long runs lie on either side of the limit, at 64 and
  // 65 characters.
  for (const std::string& text :
       {std::string(" \r\n 42.5e1 x\r\n7"), std::string("-0.001\r\n"),
        std::string("2.").append(60, '0').append("e1\r\n"), std::string("2.").append(61, '0').append("e1\r\n"),
        page + "12.25\r\n", page + "1e99999", std::string("1.5\0")}) {
    // The read from memory is the reference. A refused text leaves this at 0.0, as it does `value`
    // below, so the comparison holds for faults too.
    Real expected = 0.0;
    const int expectedFault = faultCodeOf([&] {
      TextSource source = sourceFromMemory(text);
      expected = readReal(source, kHere);
    });
    for (const std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{7}, kFirstReadBlock}) {
      SteppedFile file(text, step);
      Real value = 0.0;
      const int fault = faultCodeOf([&] {
        TextSource source = sourceFromFile(file, kHere);
        value = readReal(source, kHere);
      });
      EXPECT_EQ(fault, expectedFault) << text.size() << " bytes by " << step;
      EXPECT_EQ(value, expected) << text.size() << " bytes by " << step;
    }
  }
}

// The NUL stands in turn before the number, after blanks with no number, and at the end of a run.
// In the second case the run is empty, and the NUL must be noticed before an empty run is taken as
// the end of data with value 0.
TEST(TextRules, ANulIsNoBlankForNumberReads) {
  for (const std::string& text : {std::string("\0"
                                              "5",
                                              2),
                                  std::string(" \r\n\0", 4), std::string("5\0", 2), std::string("5\0 ", 3)}) {
    EXPECT_EQ(faultCodeOf([&] {
                TextSource source = sourceFromMemory(text);
                readReal(source, kHere);
              }),
              106)
        << text.size();
  }
  // The end-of-data test counts a NUL as data; other control codes stay blanks.
  const std::string tailBytes(" \r\n\x01\0", 5);
  TextSource tail = sourceFromMemory(tailBytes);
  EXPECT_FALSE(endOfData(tail));
  TextSource blanks = sourceFromMemory("\x01\x1f \t\r\n");
  EXPECT_TRUE(endOfData(blanks));
}

TEST(TextRules, AMalformedNumberKeepsItsTextForTheExplanation) {
  TextSource source = sourceFromMemory(" 12,5 mV");
  try {
    readReal(source, kHere);
    FAIL();
  } catch (const Fault& fault) {
    // Just the run that failed to parse: neither the blank before it nor the unit after it belongs
    // to the text.
    EXPECT_EQ(keptText(fault.numberText), "12,5");
  }
}

}  // namespace
}  // namespace standwave
