// The termination message's exact form.
#include "common/fault.h"

#include <gtest/gtest.h>

namespace standwave {
namespace {

// Pins the termination message byte for byte, with the code padded to three decimal digits and
// both location halves to four capital hex digits, and checks that raiseFault throws its code and
// site unchanged.
TEST(Fault, TerminationMessageForm) {
  EXPECT_EQ(terminationMessage(Fault(ErrorCode::kFileNotFound, {0x0002, 0x0010})).view(),
            "Runtime error 002 at 0002:0010.\r\n");
  EXPECT_EQ(terminationMessage(Fault(ErrorCode::kInvalidNumericFormat, {0x00AB, 0xCDEF})).view(),
            "Runtime error 106 at 00AB:CDEF.\r\n");
  EXPECT_EQ(terminationMessage(Fault(ErrorCode::kRealOverflow, {0xFFFF, 0x0000})).view(),
            "Runtime error 205 at FFFF:0000.\r\n");
}

TEST(Fault, RaiseThrowsWithCodeAndLocation) {
  try {
    raiseFault(ErrorCode::kDivisionByZero, {3, 4});
    // Reached only if raiseFault returns instead of throwing.
    FAIL();
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code, ErrorCode::kDivisionByZero);
    EXPECT_EQ(fault.where.subsystem, 3);
    EXPECT_EQ(fault.where.site, 4);
  }
}

}  // namespace
}  // namespace standwave
