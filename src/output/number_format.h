// The text forms of numbers in the report and the plot file.
#pragma once

#include <string>

#include "common/real.h"

namespace standwave {

// The exponent form in a field of `width`: s = min(11, max(2, width - 6))
// significant digits, rounded half up on the exact binary value; a sign
// position (blank or "-"), d.ddd, "E", the exponent's sign and two digits
// (more only beyond the real type's range); blanks in front up to `width`.
// The text is never shortened, so it is longer than a width below 8.
std::string formatReal(Real value, int width);

// Decimal digits without fill, "-" in front of a negative value.
std::string formatInteger(int value);

}  // namespace standwave
