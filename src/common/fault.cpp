// Throwing faults and spelling the termination message.
#include "common/fault.h"

#include <array>
#include <cstdio>

namespace standwave {

void raiseFault(ErrorCode code, Location where) { throw Fault(code, where); }

std::string terminationMessage(const Fault& fault) {
  std::array<char, 64> text{};
  const int length =
      std::snprintf(text.data(), text.size(), "Runtime error %03d at %04X:%04X.\r\n", static_cast<int>(fault.code),
                    static_cast<unsigned>(fault.where.subsystem), static_cast<unsigned>(fault.where.site));
  return std::string(text.data(), static_cast<std::size_t>(length));
}

}  // namespace standwave
