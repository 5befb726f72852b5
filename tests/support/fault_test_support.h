// Test helper: the error number an operation raises.
#pragma once

#include "common/fault.h"

namespace standwave {

// The error number `operation` raises as a Fault, or 0 when it raises none.
template <typename Operation>
int faultCodeOf(Operation operation) {
  try {
    operation();
  } catch (const Fault& fault) {
    return static_cast<int>(fault.code);
  }
  return 0;
}

}  // namespace standwave
