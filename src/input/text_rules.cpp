// Text reading rules.
#include "input/text_rules.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "input/number_text.h"

namespace standwave {

namespace {

bool isSkippedBlank(int c) { return c != kEndOfInput && c != kCtrlZ && c <= ' '; }

// Skips blanks and line ends, then collects the number's run of text into
// `run`; returns its length, or 0 when the data ended first.
std::size_t readNumberRun(TextSource& source, std::span<char> run) {
  while (isSkippedBlank(peekByte(source))) consumeByte(source);
  std::size_t length = 0;
  for (int c = peekByte(source); length < run.size() && c > ' '; c = peekByte(source)) {
    run[length++] = static_cast<char>(c);
    consumeByte(source);
  }
  return length;
}

}  // namespace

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
  for (;;) {
    const int c = peekByte(source);
    if (c == kEndOfInput || c == kCtrlZ) return;
    consumeByte(source);
    if (c == '\r') {
      source.dropLfAfterCr = true;
      return;
    }
    if (c == '\n') return;
  }
}

bool endOfData(TextSource& source) {
  while (isSkippedBlank(peekByte(source))) consumeByte(source);
  const int c = peekByte(source);
  return c == kEndOfInput || c == kCtrlZ;
}

void readTextField(TextSource& source, std::span<char> field) {
  std::ranges::fill(field, ' ');
  for (char& position : field) {
    if (lineTest(source)) return;
    position = readChar(source);
  }
}

std::int16_t readInteger(TextSource& source, Location where) {
  std::array<char, kIntegerRunLimit> run{};
  const std::size_t length = readNumberRun(source, run);
  if (length == 0) return 0;
  const auto value = parseIntegerText(std::string_view(run.data(), length));
  if (!value) raiseFault(ErrorCode::kInvalidNumericFormat, where);
  return *value;
}

Real readReal(TextSource& source, Location where) {
  std::array<char, kRealRunLimit> run{};
  const std::size_t length = readNumberRun(source, run);
  if (length == 0) return 0.0;
  const auto value = parseRealText(std::string_view(run.data(), length));
  if (!value) raiseFault(ErrorCode::kInvalidNumericFormat, where);
  return *value;
}

}  // namespace standwave
