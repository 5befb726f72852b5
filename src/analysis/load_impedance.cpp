// The load's impedance from the pattern and a short circuit's minimum.
#include "analysis/load_impedance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "analysis/portable_math.h"
#include "analysis/uncertainty.h"

namespace standwave {

namespace {

// Recovers a load's normalized impedance from a standing-wave record and the position of a short
// circuit's minimum. Either patternMinimum, which fits a sinusoid to linearized readings, or
// patternFromFit, which converts a finished whole-pattern fit, fills a PatternMinimum.
// loadImpedance then steps to the minimum that pairs with the short's and maps reflection,
// wavelength and position to distance, phase and impedance. The covariance travels in the same
// record, so both sources share one propagation. The record's known flag has to be checked first,
// since loadImpedance divides by the wavelength without testing it.
constexpr Real kPi = std::numbers::pi;
constexpr std::size_t kParameters = 4;  // A, B, C, k
using Matrix = std::array<std::array<Real, kParameters>, kParameters>;
using Vector = std::array<Real, kParameters>;

// Solves m x = v by Gauss-Jordan elimination with partial pivoting; false
// when m is singular. `inverse`, when given, receives m^-1.
bool solve(Matrix m, Vector& v, Matrix* inverse) {
  Matrix inv{};
  for (std::size_t i = 0; i < kParameters; ++i) inv[i][i] = 1.0;
  for (std::size_t col = 0; col < kParameters; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < kParameters; ++row)
      if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
    // Written as a negated comparison so that a NaN pivot counts as singular too.
    if (!(std::fabs(m[pivot][col]) > 0.0)) return false;
    std::swap(m[pivot], m[col]);
    std::swap(inv[pivot], inv[col]);
    std::swap(v[pivot], v[col]);
    // Copied first, because the loop below turns m[col][col] itself into 1 on the way.
    const Real scale = m[col][col];
    for (std::size_t k = 0; k < kParameters; ++k) {
      m[col][k] /= scale;
      inv[col][k] /= scale;
    }
    v[col] /= scale;
    for (std::size_t row = 0; row < kParameters; ++row) {
      if (row == col) continue;
      const Real factor = m[row][col];
      if (factor == 0.0) continue;
      for (std::size_t k = 0; k < kParameters; ++k) {
        m[row][k] -= factor * m[col][k];
        inv[row][k] -= factor * inv[col][k];
      }
      v[row] -= factor * v[col];
    }
  }
  if (inverse != nullptr) *inverse = inv;
  return true;
}

// The two vectors run in parallel. Measuring from the middle keeps k and the phase from being
// strongly correlated in the fit; patternMinimum adds the middle back at the end.
struct Samples {
  std::vector<Real> u;  // positions from the record's middle, mm
  std::vector<Real> y;  // reading^(2/N)
};

// The residual sum of squares at `p`, and J^T J and J^T r.
Real normalEquations(const Samples& s, const Vector& p, Matrix& jtj, Vector& jtr) {
  jtj = {};
  jtr = {};
  Real rss = 0.0;
  for (std::size_t i = 0; i < s.u.size(); ++i) {
    const portable::SineCosine wave = portable::sincos(p[3] * s.u[i]);
    const Real c = wave.cosine;
    const Real sn = wave.sine;
    const Real r = s.y[i] - (p[0] + p[1] * c + p[2] * sn);
    // The model's derivatives by A, B, C and k. As r is reading minus model, J^T r solves directly
    // for the step to add, with no change of sign.
    const Vector j{1.0, c, sn, s.u[i] * (-p[1] * sn + p[2] * c)};
    for (std::size_t a = 0; a < kParameters; ++a) {
      jtr[a] += j[a] * r;
      for (std::size_t b = 0; b < kParameters; ++b) jtj[a][b] += j[a] * j[b];
    }
    rss += r * r;
  }
  return rss;
}

// A, B and C by linear least squares at the fixed k; their residual sum of squares.
Real linearFit(const Samples& s, Vector& p) {
  Matrix jtj{};
  Vector jtr{};
  // With A, B and C at 0 the residuals are the readings themselves, so the solution is the
  // coefficients and not a correction to them.
  Vector start = p;
  start[0] = start[1] = start[2] = 0.0;
  normalEquations(s, start, jtj, jtr);
  // The k column is 0 at B = C = 0: fix k by a unit row.
  for (std::size_t a = 0; a < kParameters; ++a) jtj[a][3] = jtj[3][a] = 0.0;
  jtj[3][3] = 1.0;
  jtr[3] = 0.0;
  // An infinite residual can never be below bestRss, so the scan passes over this k.
  if (!solve(jtj, jtr, nullptr)) return HUGE_VAL;
  p[0] = jtr[0];
  p[1] = jtr[1];
  p[2] = jtr[2];
  Matrix unused{};
  Vector unusedVector{};
  return normalEquations(s, p, unused, unusedVector);
}

Real student(Real degreesOfFreedom) {
  const int whole = degreesOfFreedom == 0.0 || degreesOfFreedom > 30.0
                        ? 31
                        : std::max(static_cast<int>(std::floor(degreesOfFreedom)), 1);
  return studentT975(whole);
}

// Rounding can leave a tiny negative variance, which the clamp turns into 0 before the root.
FitQuantity uncertain(Real value, Real variance, Real t) {
  const Real u = std::sqrt(std::max(variance, 0.0));
  return {value, u, value - t * u, value + t * u};
}

}  // namespace

// Each early return hands back the default record with known false. The minimum of 8 readings
// leaves at least 4 degrees of freedom for the variance.
PatternMinimum patternMinimum(const SampleSeries& series, Real stepMm, Real wavelengthGuessMm, Real law) {
  PatternMinimum result;
  const int n = series.n;
  if (n < 8 || !(stepMm > 0.0) || !(wavelengthGuessMm > 0.0)) return result;
  Samples s;
  const Real middle = static_cast<Real>(n - 1) * stepMm / 2.0;
  for (int i = 1; i <= n; ++i) {
    const Real x = series.x[static_cast<std::size_t>(i)];
    s.u.push_back(static_cast<Real>(i - 1) * stepMm - middle);
    // Linear and square law, the common ones, by exact operations.
    s.y.push_back(law == 1.0 ? x * x : law == 2.0 ? std::fabs(x) : portable::pow(std::fabs(x), 2.0 / law));
  }
  // The wavenumber of the least residual within 30 % of the guess, on a grid
  // of steps of 0.25 %, then Gauss-Newton on all four parameters.
  Vector best{};
  Real bestRss = HUGE_VAL;
  // The pattern repeats every half wavelength, hence 4 pi and not 2 pi. A guess 4 % too long puts
  // the true k at 1.04 k0, which is grid step g = 16.
  const Real k0 = 4.0 * kPi / wavelengthGuessMm;
  for (int g = -120; g <= 120; ++g) {
    Vector p{0.0, 0.0, 0.0, k0 * (1.0 + 0.0025 * static_cast<Real>(g))};
    const Real rss = linearFit(s, p);
    if (rss < bestRss) {
      bestRss = rss;
      best = p;
    }
  }
  Matrix jtj{};
  Vector jtr{};
  Real rss = normalEquations(s, best, jtj, jtr);
  for (int iteration = 0; iteration < 50; ++iteration) {
    // solve overwrites its right side with the solution, so it works on a copy.
    Vector delta = jtr;
    if (!solve(jtj, delta, nullptr)) return result;
    Vector trial = best;
    for (std::size_t a = 0; a < kParameters; ++a) trial[a] += delta[a];
    Matrix trialJtj{};
    Vector trialJtr{};
    const Real trialRss = normalEquations(s, trial, trialJtj, trialJtr);
    // A trial that raises the residual, or gives NaN, is dropped; best, rss and jtj still belong
    // to the last accepted point, where the covariance is taken.
    if (!(trialRss <= rss)) break;
    const bool settled = rss - trialRss <= 1e-13 * rss;
    best = trial;
    rss = trialRss;
    jtj = trialJtj;
    jtr = trialJtr;
    if (settled) break;
  }
  Matrix inverse{};
  Vector unused = jtr;
  if (!solve(jtj, unused, &inverse)) return result;
  const Real dof = static_cast<Real>(n) - static_cast<Real>(kParameters);
  const Real variance = rss / dof;
  const auto [a, b, c, k] = best;
  const Real m = std::sqrt(b * b + c * c);
  const Real r = m / a;
  // At r = 0 there is no phase and the formula for |G| divides by 0; at r = 1 the derivative dGdr
  // does.
  if (!(a > 0.0) || !(r > 0.0) || !(r < 1.0) || !(k > 0.0)) return result;
  const Real root = std::sqrt(1.0 - r * r);
  // The squared field has the mean 1 + |G|^2 and the amplitude 2 |G|, so r = 2 |G| / (1 + |G|^2),
  // and this is its root below 1. For r = 0.8 the root is 0.6 and |G| is 0.5.
  const Real g = (1.0 - root) / r;
  // The minimum nearest the middle: k u - psi = pi, moved by whole periods.
  const Real psi = portable::atan2(c, b);
  const Real half = 2.0 * kPi / k;  // lambda_g / 2
  Real u0 = (psi + kPi) / k;
  // Leaves u0 within a quarter wavelength of the middle: with half = 22 and u0 = 50, two periods
  // come off and 6 remains.
  const Real turns = std::nearbyint(u0 / half);
  u0 -= turns * half;
  // d(G, lambda, z0) / d(A, B, C, k).
  const Real dGdr = (1.0 - root) / (root * r * r);
  // The last entry uses u0 after the shift, because the periods taken off are themselves
  // proportional to 1 / k.
  const std::array<Vector, 3> jacobian{
      Vector{dGdr * (-m / (a * a)), dGdr * b / (m * a), dGdr * c / (m * a), 0.0},
      Vector{0.0, 0.0, 0.0, -4.0 * kPi / (k * k)},
      Vector{0.0, -c / (m * m) / k, b / (m * m) / k, -u0 / k},
  };
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) {
      Real sum = 0.0;
      for (std::size_t p = 0; p < kParameters; ++p)
        for (std::size_t q = 0; q < kParameters; ++q) sum += jacobian[i][p] * inverse[p][q] * jacobian[j][q];
      result.covariance[i][j] = variance * sum;
    }
  result.known = g > 0.0 && g < 1.0;
  result.source = "sinusoid";
  result.reflection = g;
  result.wavelengthMm = 4.0 * kPi / k;
  result.minimumMm = middle + u0;
  result.degreesOfFreedom = dof;
  return result;
}

// The fit gives minima in samples from 0, so value and uncertainty are both scaled by stepMm; the
// covariance entries not set here stay 0.
PatternMinimum patternFromFit(const PatternFit& fit, Real stepMm, Real shortMinimumMm) {
  PatternMinimum result;
  if (!fit.converged || fit.minima.empty() || !(stepMm > 0.0)) return result;
  const auto distance = [&](const FitQuantity& minimum) { return std::fabs(minimum.value * stepMm - shortMinimumMm); };
  const auto nearest =
      std::min_element(fit.minima.begin(), fit.minima.end(),
                       [&](const FitQuantity& a, const FitQuantity& b) { return distance(a) < distance(b); });
  const Real uMinimum = nearest->standardUncertainty * stepMm;
  result.known = fit.reflection.value > 0.0 && fit.reflection.value < 1.0;
  result.reflection = fit.reflection.value;
  result.wavelengthMm = fit.guideWavelengthMm.value;
  result.minimumMm = nearest->value * stepMm;
  result.covariance[0][0] = fit.reflection.standardUncertainty * fit.reflection.standardUncertainty;
  result.covariance[1][1] = fit.guideWavelengthMm.standardUncertainty * fit.guideWavelengthMm.standardUncertainty;
  result.covariance[2][2] = uMinimum * uMinimum;
  result.degreesOfFreedom = static_cast<Real>(fit.degreesOfFreedom);
  result.source = "fit";
  return result;
}

LoadImpedance loadImpedance(const PatternMinimum& pattern, const ImpedanceSettings& settings) {
  const bool towardGenerator = settings.axis == AxisToward::kGenerator;
  const Real half = pattern.wavelengthMm / 2.0;
  // The load's minimum next to the short's towards the generator: the first
  // at or above it on an axis that grows that way, else at or below.
  const Real offset = (settings.shortMinimumMm - pattern.minimumMm) / half;
  // Keeps d from 0 up to half a wavelength. With the short at 60, a minimum at 49.5 and half =
  // 22.25, the offset is 0.47: towards the generator m = 1, z_m = 71.75 and d = 11.75; towards the
  // load m = 0 and d = 10.5.
  const Real m = towardGenerator ? std::ceil(offset) : std::floor(offset);
  const Real zm = pattern.minimumMm + m * half;
  // The wave crosses the length twice, out and back, which gives the factor 2.
  const Real gain =
      settings.lengthMm > 0.0 ? portable::exp(2.0 * settings.attenuationNpPerMm * settings.lengthMm) : 1.0;
  // Every result as a function of (|G|, lambda_g, z_m), m held.
  constexpr std::size_t kResults = 9;
  // theta is left unwrapped here, so that the differences below never straddle a jump of 360
  // degrees. At d = 0 it is pi, the phase of a short.
  const auto results = [&](Real g, Real lambda, Real z) {
    const Real d = towardGenerator ? z - settings.shortMinimumMm : settings.shortMinimumMm - z;
    const Real theta = kPi + 4.0 * kPi * d / lambda;
    const Real magnitude = g * gain;
    const portable::SineCosine turn = portable::sincos(theta);
    const Real re = magnitude * turn.cosine;
    const Real im = magnitude * turn.sine;
    // z = (1 + G) / (1 - G) = (1 - |G|^2 + 2 j Im G) / |1 - G|^2.
    const Real denominator = (1.0 - re) * (1.0 - re) + im * im;
    const Real zr = (1.0 - re * re - im * im) / denominator;
    const Real zi = 2.0 * im / denominator;
    // The order matters: the indices 0 to 8 are used by number for the values and variances below.
    return std::array<Real, kResults>{
        d, magnitude, theta * 180.0 / kPi, zr, zi, zr * settings.referenceOhm, zi * settings.referenceOhm, re, im};
  };
  // The covariance of (|G|, lambda_g, z_m): z_m = z_0 + m lambda_g / 2.
  const std::array<std::array<Real, 3>, 3> t{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, m / 2.0, 1.0}}};
  // z_m inherits the wavelength's error m / 2 times over: with m = 4, an error of 0.01 mm in
  // lambda_g moves it by 0.02 mm.
  std::array<std::array<Real, 3>, 3> covariance{};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      for (std::size_t p = 0; p < 3; ++p)
        for (std::size_t q = 0; q < 3; ++q) covariance[i][j] += t[i][p] * pattern.covariance[p][q] * t[j][q];
  const std::array<Real, 3> x{pattern.reflection, pattern.wavelengthMm, zm};
  const std::array<Real, kResults> value = results(x[0], x[1], x[2]);
  // Central differences, each input moved by a millionth of its scale.
  std::array<std::array<Real, 3>, kResults> jacobian{};
  for (std::size_t j = 0; j < 3; ++j) {
    // z_m may lie near 0, so the wavelength sets the scale for both lengths.
    const Real h = 1e-6 * (j == 0 ? 1.0 : pattern.wavelengthMm);
    std::array<Real, 3> up = x;
    std::array<Real, 3> down = x;
    up[j] += h;
    down[j] -= h;
    const std::array<Real, kResults> high = results(up[0], up[1], up[2]);
    const std::array<Real, kResults> low = results(down[0], down[1], down[2]);
    for (std::size_t i = 0; i < kResults; ++i) jacobian[i][j] = (high[i] - low[i]) / (2.0 * h);
  }
  // With a equal to b this is a variance, otherwise the covariance of two results, as
  // gammaCovariance needs.
  const auto varianceOf = [&](std::size_t a, std::size_t b) {
    Real sum = 0.0;
    for (std::size_t p = 0; p < 3; ++p)
      for (std::size_t q = 0; q < 3; ++q) sum += jacobian[a][p] * covariance[p][q] * jacobian[b][q];
    return sum;
  };
  const Real tq = student(pattern.degreesOfFreedom);
  LoadImpedance load;
  load.distanceMm = uncertain(value[0], varianceOf(0, 0), tq);
  load.reflection = uncertain(value[1], varianceOf(1, 1), tq);
  // A distance of an eighth of a wavelength gives 270 degrees, reported as -90. The interval is
  // built around the wrapped value, so its ends can pass 180.
  Real degrees = std::fmod(value[2], 360.0);
  if (degrees > 180.0) degrees -= 360.0;
  if (degrees <= -180.0) degrees += 360.0;
  load.phaseDeg = uncertain(degrees, varianceOf(2, 2), tq);
  load.real = uncertain(value[3], varianceOf(3, 3), tq);
  load.imag = uncertain(value[4], varianceOf(4, 4), tq);
  load.inOhms = settings.referenceOhm > 0.0;
  load.referenceOhm = settings.referenceOhm;
  if (load.inOhms) {
    load.realOhm = uncertain(value[5], varianceOf(5, 5), tq);
    load.imagOhm = uncertain(value[6], varianceOf(6, 6), tq);
  }
  load.gammaRe = value[7];
  load.gammaIm = value[8];
  load.gammaCovariance = {{{varianceOf(7, 7), varianceOf(7, 8)}, {varianceOf(8, 7), varianceOf(8, 8)}}};
  return load;
}

}  // namespace standwave
