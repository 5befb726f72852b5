// The exponent form and the integer form, including exact ties and carries.
#include "output/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace standwave {
namespace {

TEST(FormatReal, Cases) {
  const struct {
    double value;
    int width;
    const char* text;
  } cases[] = {
      {0.25, 17, " 2.5000000000E-01"},
      {0.25, 18, "  2.5000000000E-01"},
      {0.25, 20, "    2.5000000000E-01"},
      {-12.5, 17, "-1.2500000000E+01"},
      {-12.5, 18, " -1.2500000000E+01"},
      {-12.5, 20, "   -1.2500000000E+01"},
      {0.0, 17, " 0.0000000000E+00"},
      {-0.0, 17, " 0.0000000000E+00"},
      {0.0, 20, "    0.0000000000E+00"},
      {1.0 + 0x1p-20, 17, " 1.0000009537E+00"},
      {12345678902.5, 17, " 1.2345678903E+10"},   // an exact tie rounds up
      {-12345678902.5, 17, "-1.2345678903E+10"},  // on the magnitude
      {std::nextafter(12345678902.5, 0.0), 17, " 1.2345678902E+10"},
      {1.23456789015, 17, " 1.2345678901E+00"},      // just below its 17-digit tie
      {0.000123456789015, 17, " 1.2345678901E-04"},  // the same
      {1.00000000005, 17, " 1.0000000001E+00"},      // just above
      {99999999999.5, 17, " 1.0000000000E+11"},      // nines carry into a new exponent
      {9.99999999995, 17, " 1.0000000000E+01"},
      {-99999999999.5, 18, " -1.0000000000E+11"},
      {9.9999999999, 17, " 9.9999999999E+00"},
      {0x1p-128, 17, " 2.9387358771E-39"},
      {std::nextafter(0x1p127, 0.0), 17, " 1.7014118346E+38"},
      {-std::nextafter(0x1p127, 0.0), 18, " -1.7014118346E+38"},
      {1e-5, 17, " 1.0000000000E-05"},
      {0.25, 10, " 2.500E-01"},
      {0.25, 8, " 2.5E-01"},
      {0.25, 7, " 2.5E-01"},  // never shortened
      {-0.96, 8, "-9.6E-01"},
      {0.96, 8, " 9.6E-01"},
      {0.996, 8, " 1.0E+00"},
      {1e300, 17, " 1.0000000000E+300"},  // beyond the real type: three digits
  };
  for (const auto& c : cases) EXPECT_EQ(formatReal(c.value, c.width), c.text) << c.value << " width " << c.width;
}

TEST(FormatReal, LengthForEveryWidth) {
  for (int width = 8; width <= 40; ++width) {
    EXPECT_EQ(formatReal(-3.75, width).size(), static_cast<std::size_t>(width)) << width;
    EXPECT_EQ(formatReal(3.75, width).size(), static_cast<std::size_t>(width)) << width;
  }
}

TEST(FormatInteger, Cases) {
  EXPECT_EQ(formatInteger(7), "7");
  EXPECT_EQ(formatInteger(-15), "-15");
  EXPECT_EQ(formatInteger(30), "30");
  EXPECT_EQ(formatInteger(0), "0");
  EXPECT_EQ(formatInteger(-32768), "-32768");
}

}  // namespace
}  // namespace standwave
