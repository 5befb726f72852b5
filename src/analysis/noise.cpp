// The noise of the readings from the median of their third differences.
#include "analysis/noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace standwave {

Real noiseOf(const SampleSeries& series) {
  const int count = series.n - 3;
  if (count < 2) return 0.0;
  std::array<Real, kMaxSamples> differences{};
  for (int i = 1; i <= count; ++i)
    differences[static_cast<std::size_t>(i - 1)] = std::fabs(sampleAt(series, i + 3) - 3.0 * sampleAt(series, i + 2) +
                                                             3.0 * sampleAt(series, i + 1) - sampleAt(series, i));
  const auto middle = differences.begin() + count / 2;
  std::nth_element(differences.begin(), middle, differences.begin() + count);
  // 0.6745: the median of |x| for a standard normal x.
  return *middle / (0.6744897501960817 * std::sqrt(20.0));
}

}  // namespace standwave
