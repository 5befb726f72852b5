// Text reading rules.
#include "input/text_rules.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "input/number_text.h"

namespace standwave {

namespace {

// A NUL is never a blank: it is what a UTF-16 file or a zero-filled tail
// holds, and reading past it would turn such a file into plausible numbers.
bool isSkippedBlank(int c) { return c != kEndOfInput && c != kCtrlZ && c != 0 && c <= ' '; }

// Skips blanks and line ends, then collects the number's run of text into
// `run`; returns its length, or 0 when the data ended first. A run longer than
// `run`, or one that meets a NUL, raises 106 at `where`.
std::size_t readNumberRun(TextSource& source, std::span<char> run, Location where) {
  while (isSkippedBlank(peekByte(source))) consumeByte(source);
  const std::size_t length = takeRun(source, run);
  const int c = peekByte(source);
  if (c > ' ' || c == 0) {
    std::array<char, kRealRunLimit + 1> shown{};
    std::copy_n(run.begin(), length, shown.begin());
    shown[length] = static_cast<char>(c);
    raiseNumberFault(where, std::string_view(shown.data(), length + 1));
  }
  return length;
}

}  // namespace

std::size_t takeRun(TextSource& source, std::span<char> run) {
  std::size_t length = 0;
  while (length < run.size() && peekByte(source) > ' ') {
    // The bytes already in the buffer are taken in one loop over local
    // copies; peekByte refills the buffer between them.
    const unsigned char* const bytes = source.bytes;
    const std::size_t end = source.len;
    std::size_t pos = source.pos;
    while (pos < end && length < run.size() && bytes[pos] > ' ') run[length++] = static_cast<char>(bytes[pos++]);
    source.pos = pos;
  }
  return length;
}

bool lineTest(TextSource& source) {
  const int c = peekByte(source);
  return c == kEndOfInput || c == '\r' || c == '\n' || c == kCtrlZ;
}

char readChar(TextSource& source) {
  const int c = peekByte(source);
  consumeByte(source);
  return static_cast<char>(c);
}

void skipLine(TextSource& source) {
  skipToLineEnd(source);
  const int c = peekByte(source);
  if (c == kEndOfInput || c == kCtrlZ) return;
  consumeByte(source);
  if (c == '\r') source.dropLfAfterCr = true;
}

bool endOfData(TextSource& source) {
  while (isSkippedBlank(peekByte(source))) consumeByte(source);
  const int c = peekByte(source);
  return c == kEndOfInput || c == kCtrlZ;
}

void readTextField(TextSource& source, std::span<char> field) {
  std::fill(field.begin(), field.end(), ' ');
  for (char& position : field) {
    if (lineTest(source)) return;
    position = readChar(source);
  }
}

std::int16_t readInteger(TextSource& source, Location where) {
  std::array<char, kIntegerRunLimit> run{};
  const std::size_t length = readNumberRun(source, run, where);
  if (length == 0) return 0;
  const std::string_view text(run.data(), length);
  const auto value = parseIntegerText(text);
  if (!value) raiseNumberFault(where, text);
  return *value;
}

Real readReal(TextSource& source, Location where) {
  std::array<char, kRealRunLimit> run{};
  const std::size_t length = readNumberRun(source, run, where);
  if (length == 0) return 0.0;
  const std::string_view text(run.data(), length);
  const auto value = parseRealText(text);
  if (!value) raiseNumberFault(where, text);
  return *value;
}

}  // namespace standwave
