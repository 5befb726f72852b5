// The fit of the whole pattern: start values from a scan of the guide
// wavelength, Eigen's Levenberg-Marquardt, the covariance from the Jacobian.
#include "analysis/pattern_fit.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <cstddef>
#include <limits>
#include <unsupported/Eigen/LevenbergMarquardt>

#include "analysis/portable_math.h"

namespace standwave {

namespace {

constexpr int kParameters = 5;  // c, p = G cos phi, q = G sin phi, beta, alphaS
constexpr Real kPi = 3.14159265358979311600e+00;
constexpr Real kDbPerNeper = 8.68588963806503655302;  // 20 / ln 10
constexpr Real kDbFactor = 4.34294481903251827651;    // 10 / ln 10
// Readings between fresh evaluations of the rotation and the decay, which are
// otherwise carried from one reading to the next by a multiplication.
constexpr int kReseed = 32;

using Vector = Eigen::Matrix<Real, Eigen::Dynamic, 1>;
using Parameters = Eigen::Matrix<Real, kParameters, 1>;
using Square = Eigen::Matrix<Real, kParameters, kParameters>;

Real at(const SampleSeries& series, int i) { return series.x[static_cast<std::size_t>(i)]; }

// cos and sin of 2 beta z and exp(-2 alphaS z) along the readings, each z
// from the previous one by a rotation, afresh every kReseed readings.
struct Walk {
  Real beta;
  Real slot;
  portable::SineCosine rotation;
  Real decay;
  Real c = 1.0;
  Real s = 0.0;
  Real e = 1.0;
  Walk(Real phaseRate, Real loss)
      : beta(phaseRate), slot(loss), rotation(portable::sincos(2.0 * phaseRate)), decay(portable::exp(-2.0 * loss)) {}
  void moveTo(int z) {
    if (z % kReseed == 0) {
      const portable::SineCosine fresh = portable::sincos(2.0 * beta * static_cast<Real>(z));
      c = fresh.cosine;
      s = fresh.sine;
      e = portable::exp(-2.0 * slot * static_cast<Real>(z));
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

struct PatternModel : Eigen::DenseFunctor<Real> {
  const SampleSeries* series;
  Real law;
  PatternModel(const SampleSeries& readings, Real detectorLaw)
      : Eigen::DenseFunctor<Real>(kParameters, readings.n), series(&readings), law(detectorLaw) {}

  // Residuals model - reading, and with `jacobian` their derivatives.
  void evaluate(const InputType& x, ValueType* residuals, JacobianType* jacobian) const {
    const Real scale = x[0];
    const Real p = x[1];
    const Real q = x[2];
    Walk walk(x[3], x[4]);
    const Real g2 = p * p + q * q;
    for (int i = 0; i < series->n; ++i) {
      walk.moveTo(i);
      const Real z = static_cast<Real>(i);
      const Real a = p * walk.c - q * walk.s;
      const Real b = p * walk.s + q * walk.c;
      const Real u = 1.0 + 2.0 * walk.e * a + walk.e * walk.e * g2;
      const Real field = power(u, law);
      const Real model = scale * field;
      if (residuals != nullptr) (*residuals)[i] = model - at(*series, i + 1);
      if (jacobian == nullptr) continue;
      const Real perU = u > 0.0 ? scale * (law / 2.0) * field / u : 0.0;
      const Real e2 = walk.e * walk.e;
      (*jacobian)(i, 0) = field;
      (*jacobian)(i, 1) = perU * (2.0 * walk.e * walk.c + 2.0 * e2 * p);
      (*jacobian)(i, 2) = perU * (-2.0 * walk.e * walk.s + 2.0 * e2 * q);
      (*jacobian)(i, 3) = perU * (-4.0 * z * walk.e * b);
      (*jacobian)(i, 4) = perU * (-4.0 * z * walk.e * a - 4.0 * z * e2 * g2);
    }
  }
  int operator()(const InputType& x, ValueType& residuals) const {
    evaluate(x, &residuals, nullptr);
    return 0;
  }
  int df(const InputType& x, JacobianType& jacobian) const {
    evaluate(x, nullptr, &jacobian);
    return 0;
  }
};

// The best of a scan of beta around the start period: for each beta the
// readings' least-squares line in 1, cos 2 beta z, sin 2 beta z, whose
// coefficients give c, p and q to first order in G.
bool startValues(const FitInput& input, Parameters& start) {
  const int n = input.series.n;
  const Real centre = kPi / input.startPeriod;
  const Real spacing = 0.5 / static_cast<Real>(n);
  const int half = static_cast<int>(0.1 * centre / spacing) + 1;
  Real bestRss = std::numeric_limits<Real>::infinity();
  for (int k = -half; k <= half; ++k) {
    const Real beta = centre + static_cast<Real>(k) * spacing;
    if (!(beta > 0.0 && beta < kPi / 2.0)) continue;
    Eigen::Matrix<Real, 3, 3> normal = Eigen::Matrix<Real, 3, 3>::Zero();
    Eigen::Matrix<Real, 3, 1> right = Eigen::Matrix<Real, 3, 1>::Zero();
    Real squares = 0.0;
    Walk walk(beta, 0.0);
    for (int i = 0; i < n; ++i) {
      walk.moveTo(i);
      const Real basis[3] = {1.0, walk.c, walk.s};
      const Real y = at(input.series, i + 1);
      for (int r = 0; r < 3; ++r) {
        right[r] += basis[r] * y;
        for (int c = 0; c < 3; ++c) normal(r, c) += basis[r] * basis[c];
      }
      squares += y * y;
    }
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

// GCC at -Os inlines Boost's quantile far enough to see a path on which the
// result it never returns is unset, and warns of it here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
Real studentQuantile975(Real degreesOfFreedom) {
  if (!(degreesOfFreedom > 0.0) || std::isinf(degreesOfFreedom)) return 1.959963985;
  using Policy = boost::math::policies::policy<boost::math::policies::promote_double<false>>;
  const boost::math::students_t_distribution<Real, Policy> distribution(degreesOfFreedom);
  const Real t = boost::math::quantile(distribution, 0.975);
  // The libraries' logarithms and powers may differ in the last bit between
  // builds; nine decimals are far more than an interval needs.
  return std::nearbyint(t * 1e9) / 1e9;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

Real fittedReading(const PatternFit& fit, Real z) {
  const auto& [c, p, q, beta, slot] = fit.parameters;
  const portable::SineCosine turn = portable::sincos(2.0 * beta * z);
  const Real e = portable::exp(-2.0 * slot * z);
  const Real u = 1.0 + 2.0 * e * (p * turn.cosine - q * turn.sine) + e * e * (p * p + q * q);
  return c * power(u, fit.law);
}

PatternFit fitPattern(const FitInput& input) {
  PatternFit fit;
  const int n = input.series.n;
  fit.readings = n;
  fit.degreesOfFreedom = n - kParameters;
  if (n < 10) return failed(fit, "fewer than 10 readings");
  if (!(input.startPeriod >= 2.0)) return failed(fit, "the readings show no period to start from");
  Parameters x;
  if (!startValues(input, x)) return failed(fit, "the readings show no pattern to start from");

  PatternModel model(input.series, input.law);
  Eigen::LevenbergMarquardt<PatternModel> solver(model);
  solver.setMaxfev(400);
  Vector solution = x;
  const Eigen::LevenbergMarquardtSpace::Status status = solver.minimize(solution);
  fit.iterations = static_cast<int>(solver.iterations());
  if (status == Eigen::LevenbergMarquardtSpace::TooManyFunctionEvaluation)
    return failed(fit, "the solver did not converge");
  if (status == Eigen::LevenbergMarquardtSpace::ImproperInputParameters || !solution.allFinite())
    return failed(fit, "the solver could not start");
  x = solution;

  // The Jacobian at the solution; J'J summed in a fixed order.
  Vector residuals(n);
  PatternModel::JacobianType jacobian(n, kParameters);
  model.evaluate(solution, &residuals, &jacobian);
  Real rss = 0.0;
  for (int i = 0; i < n; ++i) rss += residuals[i] * residuals[i];
  Square normal;
  for (int r = 0; r < kParameters; ++r)
    for (int c = 0; c < kParameters; ++c) {
      Real sum = 0.0;
      for (int i = 0; i < n; ++i) sum += jacobian(i, r) * jacobian(i, c);
      normal(r, c) = sum;
    }
  const Eigen::LDLT<Square> factored(normal);
  if (factored.info() != Eigen::Success || !factored.isPositive() ||
      !(factored.vectorD().minCoeff() > 1e-14 * factored.vectorD().maxCoeff()))
    return failed(fit, "the readings do not determine the pattern's parameters");
  const Real variance = rss / static_cast<Real>(fit.degreesOfFreedom);
  const Square covariance = variance * factored.solve(Square::Identity());

  const Real c = x[0];
  const Real p = x[1];
  const Real q = x[2];
  const Real beta = x[3];
  const Real slot = x[4];
  const Real g = std::sqrt(p * p + q * q);
  if (!(c > 0.0)) return failed(fit, "the fitted level is not above 0");
  if (!(g > 0.0 && g < 1.0)) return failed(fit, "the fitted reflection is not inside (0, 1)");
  if (!(beta > 0.0 && beta < kPi / 2.0)) return failed(fit, "the fitted guide wavelength is below 4 samples");
  fit.residualRms = std::sqrt(variance);
  const Real ripple = c * (power((1.0 + g) * (1.0 + g), input.law) - power((1.0 - g) * (1.0 - g), input.law)) / 2.0;
  fit.noiseToRipple = fit.residualRms / ripple;
  if (!(fit.noiseToRipple < 1.0)) return failed(fit, "the residuals are as large as the ripple");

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
  fit.slotPerSample = quantity(slot, std::sqrt(covariance(4, 4)), t);
  if (input.stepMm > 0.0) {
    fit.guideWavelengthMm = quantity(wavelength * input.stepMm, uWavelength * input.stepMm, t);
    const Real perCm = kDbPerNeper * 10.0 / input.stepMm;
    fit.slotDbPerCm = quantity(slot * perCm, fit.slotPerSample.standardUncertainty * perCm, t);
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
  if (length == 0.0) return failed(fit, "the guide length is 0");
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
  fit.parameters = {c, p, q, beta, slot};
  fit.law = input.law;
  fit.converged = true;
  return fit;
}

}  // namespace standwave
