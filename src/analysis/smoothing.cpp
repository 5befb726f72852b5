// The quadratic Savitzky-Golay filter, with its ends fitted.
#include "analysis/smoothing.h"

#include <cstddef>

namespace standwave {

namespace {

// The parabola fitted to the readings centre-half .. centre+half, as the
// three sums of the readings against the orthogonal polynomials 1, j and
// j^2 - half(half+1)/3 over j = -half .. half.
struct WindowFit {
  Real s0 = 0.0;
  Real s1 = 0.0;
  Real s2 = 0.0;
};

WindowFit fitAround(const SampleSeries& series, int centre, int half, Real shift) {
  WindowFit fit;
  for (int j = -half; j <= half; ++j) {
    const Real y = sampleAt(series, centre + j);
    const Real t = static_cast<Real>(j);
    fit.s0 += y;
    fit.s1 += t * y;
    fit.s2 += (t * t - shift) * y;
  }
  return fit;
}

}  // namespace

int usableWindow(int window, int n) {
  int used = window <= n ? window : (n % 2 == 1 ? n : n - 1);
  if (used < 3) used = kNoSmoothing;
  return used;
}

int smoothReadings(const SampleSeries& series, int window, SampleSeries& smoothed) {
  const int n = series.n;
  const int used = usableWindow(window, n);
  smoothed = SampleSeries{};
  smoothed.n = n;
  if (used == kNoSmoothing) {
    smoothed.x = series.x;
    return used;
  }
  const int half = used / 2;
  const Real m = static_cast<Real>(half);
  const Real count = static_cast<Real>(used);
  // j^2's mean over the window, and the sums of squares of the two polynomials.
  const Real shift = m * (m + 1.0) / 3.0;
  Real norm1 = 0.0;
  Real norm2 = 0.0;
  for (int j = -half; j <= half; ++j) {
    const Real t = static_cast<Real>(j);
    norm1 += t * t;
    norm2 += (t * t - shift) * (t * t - shift);
  }
  const auto valueAt = [&](const WindowFit& fit, Real t) {
    return fit.s0 / count + t * (fit.s1 / norm1) + (t * t - shift) * (fit.s2 / norm2);
  };
  for (int i = 1 + half; i <= n - half; ++i)
    smoothed.x[static_cast<std::size_t>(i)] = valueAt(fitAround(series, i, half, shift), 0.0);
  const WindowFit first = fitAround(series, 1 + half, half, shift);
  const WindowFit last = fitAround(series, n - half, half, shift);
  for (int j = 1; j <= half; ++j) {
    const Real t = static_cast<Real>(j);
    const int before = 1 + half - j;
    const int after = n - half + j;
    smoothed.x[static_cast<std::size_t>(before)] = valueAt(first, -t);
    smoothed.x[static_cast<std::size_t>(after)] = valueAt(last, t);
  }
  return used;
}

}  // namespace standwave
