// Throwing faults and spelling the termination message.
#include "common/fault.h"

#include <cstdio>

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

TerminationText terminationMessage(const Fault& fault) {
  TerminationText text;
  const int length = std::snprintf(text.bytes.data(), text.bytes.size(), "Runtime error %03d at %04X:%04X.\r\n",
                                   static_cast<int>(fault.code), static_cast<unsigned>(fault.where.subsystem),
                                   static_cast<unsigned>(fault.where.site));
  text.size = length > 0 ? static_cast<std::size_t>(length) : 0;
  return text;
}

}  // namespace standwave
