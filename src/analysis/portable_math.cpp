// Elementary functions by argument reduction and series, in basic operations only.
#include "analysis/portable_math.h"

#include <cmath>
#include <limits>

namespace standwave::portable {

namespace {

constexpr double kLn2High = 6.93147180369123816490e-01;  // ln 2 in two parts (the first exact in 33 bits)
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kPiOver2Parts[] = {1.57079632673412561417e+00, 6.07710050630396597660e-11,
                                    2.02226624871116645580e-21};  // pi/2 in three parts of 33 bits
constexpr double kPi = 3.14159265358979311600e+00;

// sum of x^k / k! for k = 0..degree, by Horner from the top.
double taylor(double x, int degree) {
  double term = 1.0;
  for (int k = degree; k >= 1; --k) term = 1.0 + x * term / static_cast<double>(k);
  return term;
}

}  // namespace

double exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.78) return std::numeric_limits<double>::infinity();
  if (x < -745.2) return 0.0;
  const double k = std::nearbyint(x / 6.93147180559945286227e-01);
  const double r = (x - k * kLn2High) - k * kLn2Low;  // |r| <= 0.35
  return std::ldexp(taylor(r, 17), static_cast<int>(k));
}

double log(double x) {
  if (!(x > 0.0)) return x == 0.0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  if (std::isinf(x)) return x;
  int e = 0;
  double m = std::frexp(x, &e);  // x = m 2^e, m in [0.5, 1)
  if (m < 0.70710678118654752440) {
    m *= 2.0;
    --e;
  }
  // ln m = 2 atanh(f), f = (m - 1) / (m + 1), |f| <= 0.172.
  const double f = (m - 1.0) / (m + 1.0);
  const double f2 = f * f;
  double series = 0.0;
  for (int k = 27; k >= 3; k -= 2) series = f2 * (1.0 / static_cast<double>(k) + series);
  const double lnM = 2.0 * f + 2.0 * f * series;
  const double scale = static_cast<double>(e);
  return scale * kLn2High + (scale * kLn2Low + lnM);
}

double pow(double x, double y) { return exp(y * log(x)); }

SineCosine sincos(double x) {
  // From 2^52 up no digit of a turn is left and the reduction below would leave
  // a huge remainder: reduce by the double nearest 2 pi first (fmod is exact).
  if (!(std::fabs(x) < 0x1p52)) x = std::fmod(x, 6.283185307179586);
  const double k = std::nearbyint(x / 1.57079632679489655800e+00);
  const double r = ((x - k * kPiOver2Parts[0]) - k * kPiOver2Parts[1]) - k * kPiOver2Parts[2];
  const double r2 = r * r;
  // sin r = r (1 - r^2/3! + ...), cos r = 1 - r^2/2! + ..., |r| <= pi/4.
  double s = 0.0;
  double c = 0.0;
  for (int n = 19; n >= 3; n -= 2) s = (1.0 - s) * r2 / static_cast<double>(n * (n - 1));
  for (int n = 20; n >= 2; n -= 2) c = (1.0 - c) * r2 / static_cast<double>(n * (n - 1));
  const double sine = r - r * s;
  const double cosine = 1.0 - c;
  // The quadrant from k modulo 4 (exact), as k may be beyond any integer type.
  const long long quadrant = static_cast<long long>(std::fmod(k, 4.0)) & 3;
  switch (quadrant) {
    case 0:
      return {sine, cosine};
    case 1:
      return {cosine, -sine};
    case 2:
      return {-sine, -cosine};
    default:
      return {-cosine, sine};
  }
}

double atan2(double y, double x) {
  if (x == 0.0 && y == 0.0) return 0.0;
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  const bool swapped = ay > ax;
  double t = swapped ? ax / ay : ay / ax;  // in [0, 1]
  // atan t = 2 atan(t / (1 + sqrt(1 + t^2))): twice, to |t| <= 0.199.
  for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
  const double t2 = t * t;
  double series = 0.0;
  for (int k = 31; k >= 3; k -= 2) series = t2 * ((k % 4 == 1 ? 1.0 : -1.0) / static_cast<double>(k) + series);
  double angle = 4.0 * (t + t * series);
  if (swapped) angle = kPi / 2.0 - angle + 6.123233995736766e-17;
  if (x < 0.0) angle = kPi - angle + 1.2246467991473532e-16;
  return y < 0.0 ? -angle : angle;
}

}  // namespace standwave::portable
