// The text forms of numbers in every output: the report, the plot file, the
// charts, the JSON and CSV files and the messages.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/real.h"  // fixedText and exponentText, the forms analysis shares

namespace standwave {

// The exponent form in a field of `width`: s = min(11, max(2, width - 6))
// significant digits, rounded half up on the exact binary value; a sign
// position (blank or "-"), d.ddd, "E", the exponent's sign and two digits
// (more only beyond the real type's range); blanks in front up to `width`.
// The text is never shortened, so it is longer than a width below 8.
std::string formatReal(Real value, int width);

// formatReal's text for a `width` of at most kWidestRealField, held in the
// record itself: the report and the plot file write hundreds of these on every
// run, and a std::string of 17 characters or more would take the heap.
inline constexpr int kWidestRealField = 24;
struct RealField {
  std::array<char, kWidestRealField + 8> text{};
  std::size_t length = 0;
  std::string_view view() const { return {text.data(), length}; }
};
RealField formatRealField(Real value, int width);

// Decimal digits without fill, "-" in front of a negative value.
std::string formatInteger(int value);

// A coordinate of an SVG canvas: two decimals at most, trailing zeros dropped
// ("12.5", "-3", "0.05", never "-0"), from integer arithmetic so every platform
// prints the same digits; clamped to 1e12 either way, far off any canvas. Held
// in place, not in a string: a chart has over a thousand of them.
struct CoordinateText {
  std::array<char, 24> text{};
  std::size_t size = 0;
  operator std::string_view() const { return {text.data(), size}; }  // NOLINT(google-explicit-constructor)
};
CoordinateText coordinateText(double value);

// formatReal's text without the blanks in front.
std::string trimmedReal(Real value, int width);

// The shortest text that reads back to the same double, with ".0" after an
// integral value so that it still reads as a real. The value is finite.
std::string realText(Real value);

// realText's text made with printf alone, for a C++ library without the
// floating-point to_chars (the web build's): the same fixed or exponent form,
// whichever is shorter (fixed on a tie), of the fewest digits that read back.
std::string printfRealText(Real value);

// The C library's correctly rounded fixed form ("%.*f") with `decimals`
// decimals, ties to even on the exact binary value: the batch summary chart's
// coordinates.
std::string printedFixed(double value, int decimals);

}  // namespace standwave
