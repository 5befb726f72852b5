// The fit of the whole pattern: start values from a scan of the guide
// wavelength, Levenberg-Marquardt steps solved by Eigen's LDLT, the
// covariance from the Jacobian.
#include "analysis/pattern_fit.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <cmath>
#include <cstddef>
#include <limits>

#include "analysis/portable_math.h"
#include "analysis/uncertainty.h"
#include "common/message.h"

namespace standwave {

namespace {

constexpr int kParameters = 5;  // c, p = G cos phi, q = G sin phi, beta, alphaS
constexpr Real kPi = 3.14159265358979311600e+00;
constexpr Real kDbPerNeper = 8.68588963806503655302;  // 20 / ln 10
constexpr Real kDbFactor = 4.34294481903251827651;    // 10 / ln 10
// Readings between fresh evaluations of the rotation and the decay, which are
// otherwise carried from one reading to the next by a multiplication (whose
// rounding errors add up to some 1e-14 over that many).
constexpr int kReseed = 128;

using Parameters = Eigen::Matrix<Real, kParameters, 1>;
using Square = Eigen::Matrix<Real, kParameters, kParameters>;

// cos and sin of 2 beta z and exp(-2 alphaS z) along the readings z = 0, 1,
// ..., each z from the previous one by a rotation and a product, afresh every
// `reseed` readings (0: only at z = 0). Without a loss the decay stays 1.
struct Walk {
  Real beta;
  Real decayRate;
  int reseed;
  portable::SineCosine rotation;
  Real decay;
  Real c = 1.0;
  Real s = 0.0;
  Real e = 1.0;
  Walk(Real phaseRate, Real loss, int every)
      : beta(phaseRate),
        decayRate(loss),
        reseed(every),
        rotation(portable::sincos(2.0 * phaseRate)),
        decay(loss != 0.0 ? portable::exp(-2.0 * loss) : 1.0) {}
  void moveTo(int z) {
    if (z == 0) return;  // cos 0, sin 0 and exp 0 as constructed
    if (reseed > 0 && z % reseed == 0) {
      const portable::SineCosine fresh = portable::sincos(2.0 * beta * static_cast<Real>(z));
      c = fresh.cosine;
      s = fresh.sine;
      if (decayRate != 0.0) e = portable::exp(-2.0 * decayRate * static_cast<Real>(z));
      return;
    }
    const Real nextC = c * rotation.cosine - s * rotation.sine;
    s = s * rotation.cosine + c * rotation.sine;
    c = nextC;
    e *= decay;
  }
};

// |V|^N of u = |V|^2.
Real power(Real u, Real law) {
  if (law == 1.0) return std::sqrt(u);
  if (law == 2.0) return u;
  return portable::pow(u, law / 2.0);
}

// The least-squares sums at x: the residual sum of squares, and with
// `derivatives` J'J and J'r of the residuals (model - reading), summed over
// the readings in order so that every build adds alike.
struct Sums {
  Real rss = 0.0;
  Square normal = Square::Zero();
  Parameters gradient = Parameters::Zero();
};

Sums sumsAt(const SampleSeries& series, Real law, const Parameters& x, bool derivatives) {
  Sums sums;
  const Real scale = x[0];
  const Real p = x[1];
  const Real q = x[2];
  const Real g2 = p * p + q * q;
  Walk walk(x[3], x[4], kReseed);
  for (int i = 0; i < series.n; ++i) {
    walk.moveTo(i);
    const Real z = static_cast<Real>(i);
    const Real a = p * walk.c - q * walk.s;
    const Real e2 = walk.e * walk.e;
    const Real u = 1.0 + 2.0 * walk.e * a + e2 * g2;
    const Real field = power(u, law);
    const Real residual = scale * field - sampleAt(series, i + 1);
    sums.rss += residual * residual;
    if (!derivatives) continue;
    const Real b = p * walk.s + q * walk.c;
    const Real perU = u > 0.0 ? scale * (law / 2.0) * field / u : 0.0;
    const Real d[kParameters] = {field, perU * (2.0 * walk.e * walk.c + 2.0 * e2 * p),
                                 perU * (-2.0 * walk.e * walk.s + 2.0 * e2 * q), perU * (-4.0 * z * walk.e * b),
                                 perU * (-4.0 * z * walk.e * a - 4.0 * z * e2 * g2)};
    for (int r = 0; r < kParameters; ++r) {
      sums.gradient[r] += d[r] * residual;
      for (int c = r; c < kParameters; ++c) sums.normal(r, c) += d[r] * d[c];
    }
  }
  for (int r = 0; r < kParameters; ++r)
    for (int c = 0; c < r; ++c) sums.normal(r, c) = sums.normal(c, r);
  return sums;
}

// Levenberg-Marquardt from x (Marquardt's scaling by the diagonal of J'J,
// Nielsen's update of the damping), each step solved by Eigen's LDLT of the
// five normal equations. Returns whether it converged within the iterations
// allowed; x is the last point accepted and `solution` the sums there.
bool minimize(const SampleSeries& series, Real law, Parameters& x, int& iterations, Sums& solution) {
  constexpr int kMostIterations = 200;
  Sums sums = sumsAt(series, law, x, true);
  Real damping = 1e-3;  // relative to the diagonal of J'J
  Real growth = 2.0;
  for (iterations = 1; iterations <= kMostIterations; ++iterations) {
    Square damped = sums.normal;
    for (int k = 0; k < kParameters; ++k) damped(k, k) += damping * sums.normal(k, k);
    const Eigen::LDLT<Square> solver(damped);
    if (solver.info() != Eigen::Success) return false;
    const Parameters step = solver.solve(-sums.gradient);
    if (!step.allFinite()) return false;
    const Parameters trial = x + step;
    const Real trialRss = sumsAt(series, law, trial, false).rss;
    // The reduction the quadratic model predicts, and the one found.
    Real predicted = 0.0;
    for (int k = 0; k < kParameters; ++k)
      predicted += step[k] * (damping * sums.normal(k, k) * step[k] - sums.gradient[k]);
    const Real actual = sums.rss - trialRss;
    // Converged when the model promises, or a step gains, less than this share of the RSS.
    const Real enough = 1e-10 * sums.rss;
    if (!(predicted > enough)) {
      solution = sums;
      return true;
    }
    if (actual > 0.0) {
      x = trial;
      const Real rho = actual / predicted;
      const Real shrink = 1.0 - (2.0 * rho - 1.0) * (2.0 * rho - 1.0) * (2.0 * rho - 1.0);
      damping *= shrink > 1.0 / 3.0 ? shrink : 1.0 / 3.0;
      growth = 2.0;
      sums = sumsAt(series, law, x, true);
      if (actual <= enough) {
        solution = sums;
        return true;
      }
    } else {
      damping *= growth;
      growth *= 2.0;
    }
  }
  return false;
}

// The best of a scan of beta around the start period: for each beta the
// readings' least-squares line in 1, cos 2 beta z, sin 2 beta z, whose
// coefficients give c, p and q to first order in G.
bool startValues(const FitInput& input, Parameters& start) {
  const int n = input.series.n;
  const Real centre = kPi / input.startPeriod;
  // Apart by this much, the nearest beta of the scan is out of phase by at
  // most half a radian at the last reading, and the solver finds the rest.
  const Real spacing = 1.0 / static_cast<Real>(n);
  // The dominant period is known to a per cent or so: 5 % each side.
  const int half = static_cast<int>(0.05 * centre / spacing) + 1;
  Real bestRss = std::numeric_limits<Real>::infinity();
  for (int k = -half; k <= half; ++k) {
    const Real beta = centre + static_cast<Real>(k) * spacing;
    if (!(beta > 0.0 && beta < kPi / 2.0)) continue;
    // The sums of the normal equations (symmetric: six of them) and the right side.
    Real sc = 0.0, ss = 0.0, scc = 0.0, scs = 0.0, sss = 0.0, sy = 0.0, syc = 0.0, sys = 0.0, squares = 0.0;
    Walk walk(beta, 0.0, 0);  // for start values the rotation alone is close enough
    for (int i = 0; i < n; ++i) {
      walk.moveTo(i);
      const Real y = sampleAt(input.series, i + 1);
      sc += walk.c;
      ss += walk.s;
      scc += walk.c * walk.c;
      scs += walk.c * walk.s;
      sss += walk.s * walk.s;
      sy += y;
      syc += y * walk.c;
      sys += y * walk.s;
      squares += y * y;
    }
    Eigen::Matrix<Real, 3, 3> normal;
    normal << static_cast<Real>(n), sc, ss, sc, scc, scs, ss, scs, sss;
    Eigen::Matrix<Real, 3, 1> right;
    right << sy, syc, sys;
    const Eigen::LDLT<Eigen::Matrix<Real, 3, 3>> solved(normal);
    if (solved.info() != Eigen::Success) continue;
    const Eigen::Matrix<Real, 3, 1> coefficients = solved.solve(right);
    const Real rss = squares - coefficients.dot(right);
    if (!(rss < bestRss) || !(coefficients[0] > 0.0)) continue;
    bestRss = rss;
    const Real level = coefficients[0];
    Real p = coefficients[1] / (level * input.law);
    Real q = -coefficients[2] / (level * input.law);
    const Real g = std::sqrt(p * p + q * q);
    if (g > 0.9) {
      p *= 0.9 / g;
      q *= 0.9 / g;
    }
    start << level, p, q, beta, 0.0;
  }
  return bestRss < std::numeric_limits<Real>::infinity();
}

// value +- t u.
FitQuantity quantity(Real value, Real u, Real t) { return {value, u, value - t * u, value + t * u}; }

// sqrt(gradient' covariance gradient).
Real propagated(const Square& covariance, const Parameters& gradient) {
  Real sum = 0.0;
  for (int r = 0; r < kParameters; ++r)
    for (int c = 0; c < kParameters; ++c) sum += gradient[r] * covariance(r, c) * gradient[c];
  return sum > 0.0 ? std::sqrt(sum) : 0.0;
}

PatternFit failed(PatternFit fit, const char* reason) {
  fit.converged = false;
  fit.reason = reason;
  return fit;
}

}  // namespace

Real fittedReading(const PatternFit& fit, Real z) {
  const auto& [c, p, q, beta, loss] = fit.parameters;
  const portable::SineCosine turn = portable::sincos(2.0 * beta * z);
  const Real e = portable::exp(-2.0 * loss * z);
  const Real u = 1.0 + 2.0 * e * (p * turn.cosine - q * turn.sine) + e * e * (p * p + q * q);
  return c * power(u, fit.law);
}

PatternFit fitPattern(const FitInput& input) {
  PatternFit fit;
  const int n = input.series.n;
  fit.readings = n;
  fit.degreesOfFreedom = n - kParameters;
  if (n < 10) return failed(fit, marked("fewer than 10 readings"));
  if (!(input.startPeriod >= 2.0)) return failed(fit, marked("the readings show no period to start from"));
  Parameters x;
  if (!startValues(input, x)) return failed(fit, marked("the readings show no pattern to start from"));

  // J'J and the residuals at the solution.
  Sums final;
  if (!minimize(input.series, input.law, x, fit.iterations, final))
    return failed(fit, marked("the solver did not converge"));
  const Real rss = final.rss;
  const Square& normal = final.normal;
  // Whether the readings determine every parameter, judged on J'J scaled to a
  // unit diagonal (the correlations), so that the readings' unit does not matter.
  // A parameter the readings do not move at all has a diagonal of 0; each
  // diagonal's root is taken alone, as their product can underflow to 0.
  const char* const undetermined = marked("the readings do not determine the pattern's parameters");
  for (int r = 0; r < kParameters; ++r)
    if (!(normal(r, r) > 0.0)) return failed(fit, undetermined);
  Square correlation;
  for (int r = 0; r < kParameters; ++r)
    for (int c2 = 0; c2 < kParameters; ++c2)
      correlation(r, c2) = normal(r, c2) / std::sqrt(normal(r, r)) / std::sqrt(normal(c2, c2));
  const Eigen::LDLT<Square> determined(correlation);
  const Eigen::LDLT<Square> factored(normal);
  if (!correlation.allFinite() || determined.info() != Eigen::Success || !determined.isPositive() ||
      !(determined.vectorD().minCoeff() > 1e-12) || factored.info() != Eigen::Success)
    return failed(fit, undetermined);
  const Real variance = rss / static_cast<Real>(fit.degreesOfFreedom);
  // Column by column: a solve for a matrix would go through Eigen's blocked
  // kernels, which ask the processor for its cache sizes (slow in a virtual
  // machine) and are not needed for five unknowns.
  Square covariance;
  for (int c = 0; c < kParameters; ++c) covariance.col(c) = variance * factored.solve(Parameters::Unit(c));

  const Real c = x[0];
  const Real p = x[1];
  const Real q = x[2];
  const Real beta = x[3];
  const Real loss = x[4];
  const Real g = std::sqrt(p * p + q * q);
  if (!(c > 0.0)) return failed(fit, marked("the fitted level is not above 0"));
  if (!(g > 0.0 && g < 1.0)) return failed(fit, marked("the fitted reflection is not inside (0, 1)"));
  if (!(beta > 0.0 && beta < kPi / 2.0)) return failed(fit, marked("the fitted guide wavelength is below 4 samples"));
  fit.residualRms = std::sqrt(variance);
  const Real ripple = c * (power((1.0 + g) * (1.0 + g), input.law) - power((1.0 - g) * (1.0 - g), input.law)) / 2.0;
  if (!(ripple > 0.0)) return failed(fit, marked("the fitted pattern has no ripple"));
  fit.noiseToRipple = fit.residualRms / ripple;
  if (!(fit.noiseToRipple < 1.0)) return failed(fit, marked("the residuals are as large as the ripple"));

  const Real t = studentQuantile975(static_cast<Real>(fit.degreesOfFreedom));
  const auto gradient = [](Real dc, Real dp, Real dq, Real db, Real ds) {
    Parameters v;
    v << dc, dp, dq, db, ds;
    return v;
  };
  const Real uG = propagated(covariance, gradient(0, p / g, q / g, 0, 0));
  fit.scale = quantity(c, std::sqrt(covariance(0, 0)), t);
  fit.reflection = quantity(g, uG, t);
  fit.vswr = quantity((1.0 + g) / (1.0 - g), 2.0 / ((1.0 - g) * (1.0 - g)) * uG, t);
  fit.returnLossDb = quantity(-kDbPerNeper * portable::log(g), kDbPerNeper / g * uG, t);
  const Real wavelength = 2.0 * kPi / beta;
  const Real uWavelength = 2.0 * kPi / (beta * beta) * std::sqrt(covariance(3, 3));
  fit.guideWavelengthSamples = quantity(wavelength, uWavelength, t);
  const Real phase = portable::atan2(q, p);
  const Parameters phaseGradient = gradient(0, -q / (g * g), p / (g * g), 0, 0);
  fit.phase = quantity(phase, propagated(covariance, phaseGradient), t);
  fit.slotPerSample = quantity(loss, std::sqrt(covariance(4, 4)), t);
  if (input.stepMm > 0.0) {
    fit.guideWavelengthMm = quantity(wavelength * input.stepMm, uWavelength * input.stepMm, t);
    const Real perCm = kDbPerNeper * 10.0 / input.stepMm;
    fit.slotDbPerCm = quantity(loss * perCm, fit.slotPerSample.standardUncertainty * perCm, t);
  }
  // Minima where 2 beta z + phi is an odd multiple of pi.
  for (int k = 0;; ++k) {
    const Real z = (kPi * static_cast<Real>(2 * k + 1) - phase) / (2.0 * beta);
    if (z > static_cast<Real>(n - 1)) break;
    if (z < 0.0) continue;
    Parameters dz = phaseGradient * (-1.0 / (2.0 * beta));
    dz[3] = -z / beta;
    fit.minima.push_back(quantity(z, propagated(covariance, dz), t));
  }

  // The attenuation and its budget.
  const Real length = input.guideLengthCm;
  if (length == 0.0) return failed(fit, marked("the guide length is 0"));
  const Real loadG = input.loadReflection;
  const Real a = kDbFactor / length * (portable::log(loadG) - portable::log(g));
  const Real sensitivities[3] = {-kDbFactor / (length * g), -a / length, kDbFactor / (length * loadG)};
  const Real inputs[3] = {uG, input.lengthUncertaintyCm, input.loadUncertainty};
  const char* const sources[3] = {"fit (Type A): |G|", "guide length (Type B): L", "load reflection (Type B): G_L"};
  Real combined = 0.0;
  for (std::size_t i = 0; i < 3; ++i) {
    const Real contribution = std::fabs(sensitivities[i]) * inputs[i];
    fit.budget[i] = {sources[i], inputs[i], sensitivities[i], contribution,
                     i == 0 ? static_cast<Real>(fit.degreesOfFreedom) : 0.0};
    combined += contribution * contribution;
  }
  const Real uc = std::sqrt(combined);
  const Real typeA = fit.budget[0].contribution;
  // Welch-Satterthwaite; Type B inputs have infinitely many degrees of freedom.
  fit.effectiveDegreesOfFreedom =
      typeA > 0.0 ? (combined * combined) / (typeA * typeA * typeA * typeA / static_cast<Real>(fit.degreesOfFreedom))
                  : 0.0;
  fit.coverageFactor = studentQuantile975(fit.effectiveDegreesOfFreedom);
  fit.attenuation = {a, uc, a - fit.coverageFactor * uc, a + fit.coverageFactor * uc};
  fit.parameters = {c, p, q, beta, loss};
  fit.law = input.law;
  // Readings near the real range's end may square beyond it: no numbers then.
  const auto finite = [](const FitQuantity& v) {
    return std::isfinite(v.value) && std::isfinite(v.standardUncertainty) && std::isfinite(v.low) &&
           std::isfinite(v.high);
  };
  bool allFinite = std::isfinite(fit.residualRms) && std::isfinite(fit.noiseToRipple) &&
                   std::isfinite(fit.effectiveDegreesOfFreedom) && std::isfinite(fit.coverageFactor);
  for (const FitQuantity* v :
       {&fit.scale, &fit.reflection, &fit.vswr, &fit.returnLossDb, &fit.guideWavelengthSamples, &fit.guideWavelengthMm,
        &fit.phase, &fit.slotPerSample, &fit.slotDbPerCm, &fit.attenuation})
    allFinite = allFinite && finite(*v);
  for (const FitQuantity& minimum : fit.minima) allFinite = allFinite && finite(minimum);
  for (const BudgetRow& row : fit.budget)
    allFinite = allFinite && std::isfinite(row.standardUncertainty) && std::isfinite(row.sensitivity) &&
                std::isfinite(row.contribution);
  if (!allFinite) return failed(fit, marked("the fit's numbers are beyond the real range"));
  fit.converged = true;
  return fit;
}

}  // namespace standwave
