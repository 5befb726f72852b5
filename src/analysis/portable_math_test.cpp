// The portable functions against the C library, which rounds within an ulp.
#include "analysis/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace standwave {
namespace {

// |a - b| in units of b's last place.
double ulps(double a, double b) { return std::fabs(a - b) / std::fabs(std::nextafter(b, INFINITY) - b); }

TEST(PortableMath, AgreesWithTheCLibraryToAFewUlp) {
  for (double x = -700.0; x < 700.0; x += 0.37) EXPECT_LE(ulps(portable::exp(x), std::exp(x)), 3.0) << x;
  for (double x = 1e-300; x < 1e300; x *= 1.7) EXPECT_LE(ulps(portable::log(x), std::log(x)), 3.0) << x;
  for (double x = 0.5; x < 2.0; x += 0.001)
    if (x != 1.0) {
      EXPECT_LE(ulps(portable::log(x), std::log(x)), 3.0) << x;
    }
  for (double x = -2000.0; x < 2000.0; x += 0.0137) {
    const portable::SineCosine sc = portable::sincos(x);
    EXPECT_NEAR(sc.sine, std::sin(x), 4e-16) << x;
    EXPECT_NEAR(sc.cosine, std::cos(x), 4e-16) << x;
  }
  for (double y = -3.0; y <= 3.0; y += 0.113)
    for (double x = -3.0; x <= 3.0; x += 0.173) EXPECT_NEAR(portable::atan2(y, x), std::atan2(y, x), 1e-15) << y << x;
  EXPECT_EQ(portable::exp(0.0), 1.0);
  EXPECT_EQ(portable::log(1.0), 0.0);
  EXPECT_EQ(portable::atan2(0.0, 0.0), 0.0);
  EXPECT_NEAR(portable::pow(2.0, 0.5), std::sqrt(2.0), 1e-15);
}

TEST(PortableMath, ASineOfAHugeArgumentStaysOnTheUnitCircle) {
  // Beyond 2^63 quarter turns the quadrant once came from a cast that overflowed.
  for (const double x : {1e19, -1e19, 1.7e38, -1.7e38, 1e300}) {
    const auto sc = portable::sincos(x);
    EXPECT_NEAR(sc.sine * sc.sine + sc.cosine * sc.cosine, 1.0, 1e-12) << x;
  }
}

}  // namespace
}  // namespace standwave
