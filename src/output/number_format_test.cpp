// The exponent form and the integer form, including exact ties and carries.
#include "output/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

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
  for (const auto& c : cases) {
    EXPECT_EQ(formatReal(c.value, c.width), c.text) << c.value << " width " << c.width;
    EXPECT_EQ(formatRealField(c.value, c.width).view(), c.text) << c.value << " width " << c.width;
  }
}

TEST(FormatReal, LengthForEveryWidth) {
  for (int width = 8; width <= 40; ++width) {
    EXPECT_EQ(formatReal(-3.75, width).size(), static_cast<std::size_t>(width)) << width;
    EXPECT_EQ(formatReal(3.75, width).size(), static_cast<std::size_t>(width)) << width;
  }
  // The field form is the same text up to its widest width.
  for (int width = 0; width <= kWidestRealField; ++width)
    for (const double value : {-3.75, 1e300, -1e-300, 0.0})
      EXPECT_EQ(formatRealField(value, width).view(), formatReal(value, width)) << value << " width " << width;
}

TEST(FormatInteger, Cases) {
  EXPECT_EQ(formatInteger(7), "7");
  EXPECT_EQ(formatInteger(-15), "-15");
  EXPECT_EQ(formatInteger(30), "30");
  EXPECT_EQ(formatInteger(0), "0");
  EXPECT_EQ(formatInteger(-32768), "-32768");
}

TEST(RealText, IsTheShortestTextThatReadsBack) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {20.0, "20.0"},  // an integral real still reads as a real
      {-0.5, "-0.5"},
      {1e-05, "1e-05"},
      {1e+21, "1e+21"},
      {0.1, "0.1"},
      {6.493993761022542, "6.493993761022542"},  // nlohmann's own dump gives 17 digits here
      {0x1p-128, "2.938735877055719e-39"},
      {1.7014118346046921e+38, "1.7014118346046921e+38"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(realText(c.value), c.text);
    EXPECT_EQ(std::strtod(realText(c.value).c_str(), nullptr), c.value) << c.text;
  }
}

TEST(RealText, ThePrintfFormIsTheToCharsForm) {
  // The web build writes its reals this way: every double must come out as here.
  const double table[] = {20.0,
                          -0.5,
                          1e-05,
                          1e+21,
                          0.1,
                          0.0001,
                          0.001,
                          123456.0,
                          1e+16,
                          1.5e+16,
                          9007199254740993.0,
                          0x1p63,
                          1.2345678901234567e+20,
                          1e+22,
                          1e+23,
                          9.5,
                          0.0,
                          -0.0,
                          5e-324,
                          1.7976931348623157e+308,
                          0x1p-128,
                          0.30000000000000004,
                          100.0,
                          1e+15,
                          123.456e+5};
  for (const double value : table) EXPECT_EQ(printfRealText(value), realText(value)) << realText(value);
  // Doubles of every magnitude from their bits, subnormals, and readings as a file holds them.
  std::uint64_t state = 12345;
  for (int i = 0; i < 10000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    double value = 0.0;
    std::memcpy(&value, &state, sizeof value);
    if (!std::isfinite(value)) continue;
    const double reading = static_cast<double>(state >> 40U) / 1000.0;
    double subnormal = 0.0;
    const std::uint64_t mantissa = state >> 12U;
    std::memcpy(&subnormal, &mantissa, sizeof subnormal);
    ASSERT_EQ(printfRealText(value), realText(value));
    ASSERT_EQ(printfRealText(reading), realText(reading));
    ASSERT_EQ(printfRealText(subnormal), realText(subnormal));
  }
}

TEST(NumberText, CoordinatesHaveTwoDecimalsAtMostAndNoNegativeZero) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},   {-0.004, "0"}, {12.5, "12.5"},          {12.05, "12.05"},
      {-3.0, "-3"}, {0.996, "1"},  {1e13, "1000000000000"}, {-1e300, "-1000000000000"},  // far off the canvas
  };
  for (const auto& c : cases) EXPECT_EQ(std::string_view(coordinateText(c.value)), c.text) << c.value;
}

TEST(NumberText, TheTrimmedAndPrintedForms) {
  EXPECT_EQ(trimmedReal(0.25, 11), "2.5000E-01");
  EXPECT_EQ(trimmedReal(-12.5, 8), "-1.3E+01");
  // The C library's forms: a tie goes to the even digit.
  EXPECT_EQ(printedFixed(0.25, 1), "0.2");
  EXPECT_EQ(printedFixed(-0.75, 1), "-0.8");
  EXPECT_EQ(printedFixed(1e300, 1).size(), 303U);
}

}  // namespace
}  // namespace standwave
