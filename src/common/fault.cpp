// Throwing faults and spelling the termination message.
#include "common/fault.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace standwave {

void assignText(FaultText& into, std::string_view text) {
  into.length = text.size();
  into.kept = text.size() < FaultText::kCapacity ? text.size() : FaultText::kCapacity;
  text.copy(into.bytes.data(), into.kept);
}

void raiseFault(ErrorCode code, Location where) { throw Fault(code, where); }

void raiseSystemFault(ErrorCode code, Location where, int systemError, std::string_view fileName) {
  Fault fault(code, where);
  fault.systemError = systemError;
  assignText(fault.fileName, fileName);
  throw fault;
}

void raiseNumberFault(Location where, std::string_view text) {
  Fault fault(ErrorCode::kInvalidNumericFormat, where);
  assignText(fault.numberText, text);
  throw fault;
}

namespace {

// `value` in `base` (10 or 16, capital letters), zero-padded to `width`
// digits, into `text` at its end. By hand rather than by snprintf, which a
// fault run would otherwise page in for this one line.
void appendPadded(TerminationText& text, unsigned value, unsigned base, int width) {
  std::array<char, 12> digits{};
  std::size_t count = 0;
  do {
    digits[count++] = "0123456789ABCDEF"[value % base];
    value /= base;
  } while (value != 0);
  for (std::size_t i = count; i < static_cast<std::size_t>(width); ++i) text.bytes[text.size++] = '0';
  while (count > 0) text.bytes[text.size++] = digits[--count];
}

void append(TerminationText& text, std::string_view part) {
  part.copy(text.bytes.data() + text.size, part.size());
  text.size += part.size();
}

}  // namespace

TerminationText terminationMessage(const Fault& fault) {
  // "Runtime error %03d at %04X:%04X.\r\n": at most 33 characters, an error
  // number being below 1000.
  TerminationText text;
  append(text, "Runtime error ");
  appendPadded(text, static_cast<unsigned>(fault.code), 10, 3);
  append(text, " at ");
  appendPadded(text, fault.where.subsystem, 16, 4);
  append(text, ":");
  appendPadded(text, fault.where.site, 16, 4);
  append(text, ".\r\n");
  return text;
}

}  // namespace standwave
