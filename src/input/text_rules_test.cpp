// Line test, line skip, end-of-data test and number reads over in-memory text.
#include "input/text_rules.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace standwave {
namespace {

constexpr Location kHere{0x00AA, 0x0001};

// What a line skip leaves: the rest of the input as text.
std::string restAfterSkip(const std::string& text) {
  TextSource source = sourceFromMemory(text);
  skipLine(source);
  std::string rest;
  for (int c = peekByte(source); c != kEndOfInput; c = peekByte(source)) {
    rest.push_back(static_cast<char>(c));
    consumeByte(source);
  }
  return rest;
}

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
    EXPECT_TRUE(lineTest(source)) << static_cast<int>(text.empty() ? -1 : text[0]);
  }
  for (const std::string& text : {std::string("a"), std::string(" "), std::string("\t"), std::string(1, '\0')}) {
    TextSource source = sourceFromMemory(text);
    EXPECT_FALSE(lineTest(source));
  }
}

TEST(TextRules, LfAfterSkippedCrIsDroppedOnlyDirectlyAfterIt) {
  TextSource source = sourceFromMemory("a\r\nb\r\r\nc");
  std::array<char, 3> field{};
  readTextField(source, field);
  skipLine(source);
  readTextField(source, field);
  EXPECT_EQ(std::string(field.data(), 3), "b  ");
  skipLine(source);
  readTextField(source, field);  // the line after "b\r" is empty
  EXPECT_EQ(std::string(field.data(), 3), "   ");
}

TEST(TextRules, TextFieldStopsAtWidthAndKeepsBlanksAndTabs) {
  TextSource source = sourceFromMemory("  a\tb c d e\r\nnext");
  std::array<char, 8> field{};
  readTextField(source, field);
  EXPECT_EQ(std::string(field.data(), 8), "  a\tb c ");
  skipLine(source);
  readTextField(source, field);
  EXPECT_EQ(std::string(field.data(), 8), "next    ");
}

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
    TextSource again = sourceFromMemory(text);
    EXPECT_EQ(readReal(again, kHere), 0.0);
  }
}

TEST(TextRules, MalformedNumberRaises106AtTheGivenLocation) {
  for (const std::string text : {"12,5", "abc", "1.5"}) {
    TextSource source = sourceFromMemory(text);
    try {
      readInteger(source, kHere);
      FAIL() << text;
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.code, ErrorCode::kInvalidNumericFormat);
      EXPECT_EQ(fault.where.subsystem, kHere.subsystem);
      EXPECT_EQ(fault.where.site, kHere.site);
    }
  }
}

TEST(TextRules, RunLimitsLeaveTheRestUnread) {
  // 32 characters make an integer run; the 33rd stays for the line skip.
  const std::string integerRun = std::string(32, '0') + "9\r\n";
  TextSource integers = sourceFromMemory(integerRun);
  EXPECT_EQ(readInteger(integers, kHere), 0);
  EXPECT_EQ(peekByte(integers), '9');
  // 64 characters make a real run.
  const std::string realRun = "1." + std::string(62, '0') + "5";
  TextSource reals = sourceFromMemory(realRun);
  EXPECT_EQ(readReal(reals, kHere), 1.0);
  EXPECT_EQ(peekByte(reals), '5');
  // A run of 33 that is malformed within its first 32 fails.
  const std::string badRun = std::string(31, '1') + "x1";
  TextSource bad = sourceFromMemory(badRun);
  EXPECT_THROW(readInteger(bad, kHere), Fault);
}

TEST(TextSource, ReadsFromADescriptorAsDataArrivesAndStaysEnded) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "12\n", 3), 3);
  TextSource source = sourceFromFd(fds[0], kHere);
  // Only what has arrived is needed: this must not wait for more input.
  EXPECT_EQ(readInteger(source, kHere), 12);
  skipLine(source);
  ::close(fds[1]);
  EXPECT_TRUE(lineTest(source));
  EXPECT_TRUE(source.ended);
  EXPECT_EQ(peekByte(source), kEndOfInput);
  ::close(fds[0]);
}

TEST(TextSource, CrAtTheEndOfAChunkDoesNotWaitForAnLf) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "a\r", 2), 2);
  TextSource source = sourceFromFd(fds[0], kHere);
  std::array<char, 4> field{};
  readTextField(source, field);
  skipLine(source);  // returns without reading past the CR
  ASSERT_EQ(::write(fds[1], "\nb", 2), 2);
  ::close(fds[1]);
  readTextField(source, field);
  EXPECT_EQ(std::string(field.data(), 4), "b   ");
  ::close(fds[0]);
}

TEST(TextSource, ReadingADirectoryRaises5) {
  const int fd = ::open("/", O_RDONLY);
  ASSERT_GE(fd, 0);
  TextSource source = sourceFromFd(fd, kHere);
  try {
    peekByte(source);
    FAIL();
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code, ErrorCode::kAccessDenied);
  }
  ::close(fd);
}

}  // namespace
}  // namespace standwave
