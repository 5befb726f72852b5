// The checks of a recording's own faults.
#include "analysis/recording_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/distance_suggestion.h"
#include "analysis/noise.h"
#include "analysis/portable_math.h"
#include "analysis/student_t_table.h"
#include "common/real.h"

namespace standwave {

namespace {

// `value` as a whole per cent, its sign kept.
std::string percent(Real share) { return std::to_string(std::llround(share * 100.0)); }

// How many readings equal an extreme, and the longest run of them in a row.
struct Repeats {
  int count = 0;
  int longestRun = 0;
  int run = 0;  // the run that ends at the reading last looked at
};

void countRepeat(Repeats& repeats, bool equal) {
  repeats.run = equal ? repeats.run + 1 : 0;
  if (repeats.run > 0) ++repeats.count;
  repeats.longestRun = std::max(repeats.longestRun, repeats.run);
}

// The lowest and the highest reading.
struct Extremes {
  Real lowest = 0.0;
  Real highest = 0.0;
};

[[gnu::cold]] void describeClipped(bool top, Real level, int count, std::vector<Finding>& findings) {
  const std::size_t readings = count > 0 ? static_cast<std::size_t>(count) : 0;
  std::vector<MessageValue> values{textValue(std::to_string(count)), textValue(printedSignificant(level, 6))};
  const PluralText text = top ? markedPlural(
                                    "%1$s readings stand at the highest value, %2$s (flat tops): the detector "
                                    "saturated or the recording was cut at a ceiling, so the maxima are not the "
                                    "pattern's",
                                    "%1$s readings stand at the highest value, %2$s (flat tops): the detector "
                                    "saturated or the recording was cut at a ceiling, so the maxima are not the "
                                    "pattern's")
                              : markedPlural(
                                    "%1$s readings stand at the lowest value, %2$s (flat bottoms): the detector "
                                    "saturated or the recording was cut at a floor, so the minima are not the "
                                    "pattern's",
                                    "%1$s readings stand at the lowest value, %2$s (flat bottoms): the detector "
                                    "saturated or the recording was cut at a floor, so the minima are not the "
                                    "pattern's");
  findings.push_back(makeFinding("clipped", pluralMessage(text.one, text.many, readings, std::move(values))));
}

// Whether more than half of the periods share one maximum (or minimum): a
// pattern sampled alike in every cycle, which repeats its extremes exactly.
bool mostlyEqual(const PeriodTable& table, bool maxima) {
  const int count = table.periodCount;
  if (count < 3) return false;
  const auto value = [&](int i) { return maxima ? slot(table, i).imax : slot(table, i).imin; };
  for (int i = 1; i <= count; ++i) {
    int same = 0;
    // Equal to the last digits a computed pattern rounds to.
    for (int j = 1; j <= count; ++j) same += std::fabs(value(j) - value(i)) <= 1e-9 * std::fabs(value(i)) ? 1 : 0;
    if (2 * same > count) return true;
  }
  return false;
}

void clipped(const SampleSeries& series, const Extremes& extremes, const PeriodTable& table,
             std::vector<Finding>& findings) {
  if (series.n < 6) return;
  const Real* const lowest = &extremes.lowest;
  const Real* const highest = &extremes.highest;
  if (*lowest == *highest) return;
  // Both ends in one pass over the readings.
  Repeats top;
  Repeats bottom;
  for (int i = 1; i <= series.n; ++i) {
    const Real x = sampleAt(series, i);
    countRepeat(top, x == *highest);
    countRepeat(bottom, x == *lowest);
  }
  // A ceiling levels the maxima and leaves the minima as they come; a pattern
  // sampled alike in every cycle repeats both.
  const auto flat = [&](const Repeats& end, bool atTop) {
    return end.count >= 3 &&
           (end.longestRun >= 3 || (end.longestRun >= 2 && table.periodCount >= 3 && !mostlyEqual(table, !atTop)));
  };
  if (flat(top, true)) {
    describeClipped(true, *highest, top.count, findings);
  } else if (flat(bottom, false)) {
    describeClipped(false, *lowest, bottom.count, findings);
  }
}

// The integral of the readings' linear interpolant from sample 1 to t (1..n),
// asked at points that go forward, or back by a sample at most (where one
// cycle's end and the next one's start round apart). It keeps the integral up
// to the sample below the last point asked and the one before it: the same
// sums as a table of every sample's, without 6 KB of stack to fault in.
class Interpolant {
 public:
  explicit Interpolant(const SampleSeries& series) : series_(series) {}
  Real upTo(Real t) {
    const int i = std::clamp(static_cast<int>(std::floor(t)), 1, series_.n - 1);
    if (i < at_ - 1) {
      at_ = 1;
      prefix_ = 0.0;
      previous_ = 0.0;
    }
    while (at_ < i) {
      previous_ = prefix_;
      prefix_ += 0.5 * (sampleAt(series_, at_) + sampleAt(series_, at_ + 1));
      ++at_;
    }
    const Real f = t - static_cast<Real>(i);
    const Real left = sampleAt(series_, i);
    return (i == at_ ? prefix_ : previous_) + f * left + 0.5 * f * f * (sampleAt(series_, i + 1) - left);
  }

 private:
  const SampleSeries& series_;
  int at_ = 1;           // the sample whose integral `prefix_` is
  Real prefix_ = 0.0;    // the integral from sample 1 to sample at_
  Real previous_ = 0.0;  // and to sample at_ - 1
};

// The least-squares slope of `values` against `positions` (count of them),
// its standard error, and the mean of the values.
struct Trend {
  Real slope = 0.0;
  Real standardError = 0.0;
  Real mean = 0.0;
};

// One value per whole cycle of 4 samples or more.
inline constexpr Real kLeastDriftPeriod = 4.0;
using Cycles = std::array<Real, kMaxSamples / 4 + 1>;

Trend trendOf(const Cycles& positions, const Cycles& values, int count) {
  Trend trend;
  Real meanPosition = 0.0;
  for (int b = 0; b < count; ++b) {
    meanPosition += positions[static_cast<std::size_t>(b)];
    trend.mean += values[static_cast<std::size_t>(b)];
  }
  meanPosition /= static_cast<Real>(count);
  trend.mean /= static_cast<Real>(count);
  Real spread = 0.0;
  Real moment = 0.0;
  for (int b = 0; b < count; ++b) {
    const Real d = positions[static_cast<std::size_t>(b)] - meanPosition;
    spread += d * d;
    moment += d * (values[static_cast<std::size_t>(b)] - trend.mean);
  }
  trend.slope = moment / spread;
  Real residuals = 0.0;
  for (int b = 0; b < count; ++b) {
    const Real fitted = trend.mean + trend.slope * (positions[static_cast<std::size_t>(b)] - meanPosition);
    const Real r = values[static_cast<std::size_t>(b)] - fitted;
    residuals += r * r;
  }
  trend.standardError = std::sqrt(residuals / static_cast<Real>(count - 2) / spread);
  return trend;
}

[[gnu::cold]] void describeDrift(bool gain, Real levelChange, Real rippleChange, std::vector<Finding>& findings) {
  const char* const text =
      gain ? marked(
                 "the readings' level changes by %1$s %% along the record and their ripple with it (by %2$s %%): "
                 "the detector's gain drifted, so early and late periods differ")
           : marked(
                 "the readings' mean level changes by %1$s %% along the record while their ripple does not (%2$s "
                 "%%): the detector's zero drifted, which biases every contrast");
  findings.push_back(
      makeFinding(gain ? "gain-drift" : "offset-drift",
                  {text, nullptr, 0, {textValue(percent(levelChange)), textValue(percent(rippleChange))}}));
}

void drifts(const SampleSeries& series, Real period, Real noise, std::vector<Finding>& findings) {
  if (period < kLeastDriftPeriod) return;
  const int cycles = static_cast<int>(std::floor(static_cast<Real>(series.n - 1) / period));
  if (cycles < 4) return;
  Interpolant interpolant(series);
  // Only the first `cycles` of each are written and read.
  Cycles centres;
  Cycles levels;
  Cycles ripples;
  for (int b = 0; b < cycles; ++b) {
    const Real start = 1.0 + static_cast<Real>(b) * period;
    const Real end = start + period;
    centres[static_cast<std::size_t>(b)] = start + 0.5 * period;
    const Real before = interpolant.upTo(start);
    levels[static_cast<std::size_t>(b)] = (interpolant.upTo(end) - before) / period;
  }
  const Trend level = trendOf(centres, levels, cycles);
  if (!(level.mean != 0.0)) return;
  const Real span = static_cast<Real>(cycles) * period;
  const Real levelChange = level.slope * span / std::fabs(level.mean);
  const bool significant = std::fabs(level.slope) > kDriftSignificance * level.standardError;
  if (std::fabs(levelChange) <= kDriftShare || !significant) return;
  // Only a level that drifts asks whose drift it is: the ripple's along the record.
  for (int b = 0; b < cycles; ++b) {
    const Real start = 1.0 + static_cast<Real>(b) * period;
    const Real end = start + period;
    const Real cycleLevel = levels[static_cast<std::size_t>(b)];
    Real squares = 0.0;
    int count = 0;
    for (int i = static_cast<int>(std::ceil(start)); static_cast<Real>(i) < end && i <= series.n; ++i) {
      const Real d = sampleAt(series, i) - cycleLevel;
      squares += d * d;
      ++count;
    }
    const Real spread = squares / static_cast<Real>(count) - noise * noise;
    ripples[static_cast<std::size_t>(b)] = spread > 0.0 ? std::sqrt(spread) : 0.0;
  }
  const Trend ripple = trendOf(centres, ripples, cycles);
  const Real rippleChange = ripple.mean > 0.0 ? ripple.slope * span / ripple.mean : 0.0;
  describeDrift(rippleChange / levelChange >= kGainShare, levelChange, rippleChange, findings);
}

// x^1.5 without the C library's pow, which a run otherwise never loads.
Real threeHalves(Real x) { return x * std::sqrt(x); }

// The skewness of |1 + g e^(j theta)|^law over a cycle (the shape a detector of
// that law gives a reflection g), from 64 points of the cycle. The cosines
// come from turning by 1/64 of a turn, so that the same bits come on every
// build and no trigonometry is loaded.
Real shapeSkewness(Real g, Real law) {
  constexpr int kPoints = 64;
  constexpr Real kTurnCos = 0.99518472667219688624;  // cos(2 pi / 64)
  constexpr Real kTurnSin = 0.09801714032956060199;  // sin(2 pi / 64)
  std::array<Real, kPoints> values{};
  Real mean = 0.0;
  Real c = 1.0;
  Real s = 0.0;
  for (int p = 0; p < kPoints; ++p) {
    const Real squared = 1.0 + g * g + 2.0 * g * c;
    const Real field = std::sqrt(squared);
    values[static_cast<std::size_t>(p)] = law == 1.0 ? field : law == 2.0 ? squared : std::pow(field, law);
    mean += values[static_cast<std::size_t>(p)];
    const Real turned = c * kTurnCos - s * kTurnSin;
    s = s * kTurnCos + c * kTurnSin;
    c = turned;
  }
  mean /= kPoints;
  Real m2 = 0.0;
  Real m3 = 0.0;
  for (const Real v : values) {
    const Real d = v - mean;
    m2 += d * d;
    m3 += d * d * d;
  }
  m2 /= kPoints;
  m3 /= kPoints;
  return m2 > 0.0 ? m3 / threeHalves(m2) : 0.0;
}

// The reflection a detector of `law` gives for a contrast of its readings.
Real reflectionFor(Real contrast, Real law) {
  const auto root = [law](Real x) { return law == 1.0 ? x : law == 2.0 ? std::sqrt(x) : std::pow(x, 1.0 / law); };
  const Real high = root(1.0 + contrast);
  const Real low = root(1.0 - contrast);
  return (high - low) / (high + low);
}

[[gnu::cold]] void describeLaw(Real other, std::vector<Finding>& findings) {
  findings.push_back(makeFinding(
      "detector-law",
      {other == 2.0 ? marked("the pattern's shape fits a square-law detector better than the linear one the run "
                             "assumes (its minima are no sharper than its maxima): try --detector square")
                    : marked("the pattern's shape fits a linear detector better than the law the run assumes (its "
                             "minima are sharper than its maxima): try --detector linear"),
       nullptr,
       0,
       {}}));
}

// The least-squares fit of readings 1..n by 1, t, cos wt, sin wt, cos 2wt and
// sin 2wt (t = i - middle): its coefficients in that order and its residual
// sum of squares. The cosines come from turning by w
// (portable sincos once), the normal equations are solved by elimination in
// a fixed order: the same bits on every build. ok is false for a singular
// system.
struct Harmonics {
  std::array<Real, 6> coefficients{};
  Real rss = 0.0;
  bool ok = false;
};

Harmonics harmonicFit(const SampleSeries& series, Real omega) {
  constexpr std::size_t count = 6;
  const int n = series.n;
  const Real middle = (static_cast<Real>(n) + 1.0) / 2.0;
  const portable::SineCosine turn = portable::sincos(omega);
  const portable::SineCosine start = portable::sincos(omega * (1.0 - middle));
  std::array<std::array<Real, 7>, 6> system{};  // the normal equations, the right side last
  const auto regressors = [&](int i, Real c, Real s, std::array<Real, 6>& row) {
    row = {1.0, static_cast<Real>(i) - middle, c, s, c * c - s * s, 2.0 * c * s};
  };
  std::array<Real, 6> row{};
  Real c = start.cosine;
  Real s = start.sine;
  for (int i = 1; i <= n; ++i) {
    regressors(i, c, s, row);
    const Real x = sampleAt(series, i);
    for (std::size_t r = 0; r < count; ++r) {
      for (std::size_t k = r; k < count; ++k) system[r][k] += row[r] * row[k];
      system[r][6] += row[r] * x;
    }
    const Real turned = c * turn.cosine - s * turn.sine;
    s = s * turn.cosine + c * turn.sine;
    c = turned;
  }
  for (std::size_t r = 0; r < count; ++r)
    for (std::size_t k = 0; k < r; ++k) system[r][k] = system[k][r];
  Harmonics fit;
  // Gaussian elimination with partial pivoting.
  for (std::size_t col = 0; col < count; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < count; ++r)
      if (std::fabs(system[r][col]) > std::fabs(system[pivot][col])) pivot = r;
    if (!(std::fabs(system[pivot][col]) > 0.0)) return fit;
    std::swap(system[pivot], system[col]);
    for (std::size_t r = col + 1; r < count; ++r) {
      const Real factor = system[r][col] / system[col][col];
      for (std::size_t k = col; k < count; ++k) system[r][k] -= factor * system[col][k];
      system[r][6] -= factor * system[col][6];
    }
  }
  for (std::size_t r = count; r-- > 0;) {
    Real value = system[r][6];
    for (std::size_t k = r + 1; k < count; ++k) value -= system[r][k] * fit.coefficients[k];
    fit.coefficients[r] = value / system[r][r];
  }
  c = start.cosine;
  s = start.sine;
  for (int i = 1; i <= n; ++i) {
    regressors(i, c, s, row);
    Real model = 0.0;
    for (std::size_t k = 0; k < count; ++k) model += fit.coefficients[k] * row[k];
    const Real d = sampleAt(series, i) - model;
    fit.rss += d * d;
    const Real turned = c * turn.cosine - s * turn.sine;
    s = s * turn.cosine + c * turn.sine;
    c = turned;
  }
  fit.ok = std::isfinite(fit.rss);
  return fit;
}

// The second harmonic of |1 + g e^(j theta)|^law over its fundamental, both
// as cosines of theta from the maximum (64 points of a cycle, as shapeSkewness).
Real secondHarmonicShare(Real g, Real law) {
  constexpr int kPoints = 64;
  constexpr Real kTurnCos = 0.99518472667219688624;  // cos(2 pi / 64)
  constexpr Real kTurnSin = 0.09801714032956060199;  // sin(2 pi / 64)
  Real first = 0.0;
  Real second = 0.0;
  Real c = 1.0;
  Real s = 0.0;
  for (int p = 0; p < kPoints; ++p) {
    const Real squared = 1.0 + g * g + 2.0 * g * c;
    const Real field = std::sqrt(squared);
    const Real value = law == 1.0 ? field : law == 2.0 ? squared : std::pow(field, law);
    first += value * c;
    second += value * (c * c - s * s);
    const Real turned = c * kTurnCos - s * kTurnSin;
    s = s * kTurnCos + c * kTurnSin;
    c = turned;
  }
  return first != 0.0 ? second / first : 0.0;
}

// Where the shape cannot tell the laws apart: the readings' second harmonic
// in phase with their fundamental, at the dominant period, against what each
// law gives for the contrast, by the same F test as the fit's (reviewLawFits): true
// when the other law saves significantly more of the squares.
bool harmonicsFavourOther(const SampleSeries& series, Real period, Real contrast, Real law, Real other) {
  const int n = series.n;
  // Below kFewSamplesPerPeriod a period is sampled too coarsely for its harmonics.
  if (n < 16 || period < static_cast<Real>(kFewSamplesPerPeriod)) return false;
  // The autocorrelation's period is close enough: refining it by a search
  // changed the verdict on 1 in 200 of the seeded recordings, at 25 times the cost.
  const Harmonics fit = harmonicFit(series, 2.0 * std::numbers::pi / period);
  if (!fit.ok) return false;
  const Real a1 = fit.coefficients[2];
  const Real b1 = fit.coefficients[3];
  const Real amplitude2 = a1 * a1 + b1 * b1;
  if (!(amplitude2 > 0.0)) return false;
  const Real amplitude = std::sqrt(amplitude2);
  // The second harmonic's part in phase with twice the fundamental's phase.
  const Real measured = (fit.coefficients[4] * (a1 * a1 - b1 * b1) + fit.coefficients[5] * 2.0 * a1 * b1) / amplitude2;
  const Real expected = amplitude * secondHarmonicShare(reflectionFor(contrast, law), law);
  const Real expectedOther = amplitude * secondHarmonicShare(reflectionFor(contrast, other), other);
  const Real variance = fit.rss / static_cast<Real>(n - 6) * 2.0 / static_cast<Real>(n);
  if (!(variance > 0.0)) return false;
  const std::size_t row = static_cast<std::size_t>(std::min<int>(n - 6, kStudentT995.size()));
  const Real t = kStudentT995[row - 1];
  const Real saved =
      (measured - expected) * (measured - expected) - (measured - expectedOther) * (measured - expectedOther);
  return saved / variance > t * t;
}

void detectorLaw(const RecordingFacts& facts, const Extremes& extremes, Real period, Real noise,
                 std::vector<Finding>& findings) {
  const PeriodTable& table = facts.table;
  if (table.periodCount < 2) return;
  // The contrast of the readings themselves, whatever the law made of it.
  Real contrast = 0.0;
  for (int i = 1; i <= table.periodCount; ++i) {
    const PeriodRecord& p = slot(table, i);
    contrast += (p.imax - p.imin) / (p.imax + p.imin);
  }
  contrast /= static_cast<Real>(table.periodCount);
  if (!(contrast > 0.0 && contrast < 1.0)) return;
  // Whole cycles only: a part cycle would weigh one side of the shape.
  const SampleSeries& series = facts.series;
  // A reading of 0 or less is no detector's: its own warning says so, and it
  // would weigh on the shape as no pattern does.
  if (extremes.lowest <= 0.0) return;
  const int cycles = static_cast<int>(std::floor(static_cast<Real>(series.n - 1) / period));
  const int n = std::min(series.n, 1 + static_cast<int>(std::lround(static_cast<Real>(cycles) * period)));
  if (cycles < 2 || n < 8) return;
  const Real count = static_cast<Real>(n);
  const Real middle = (count + 1.0) / 2.0;
  Real mean = 0.0;
  for (int i = 1; i <= n; ++i) mean += sampleAt(series, i);
  mean /= count;
  Real moment = 0.0;
  Real spread = 0.0;
  for (int i = 1; i <= n; ++i) {
    const Real offset = static_cast<Real>(i) - middle;
    moment += offset * (sampleAt(series, i) - mean);
    spread += offset * offset;
  }
  const Real slope = moment / spread;
  Real m2 = 0.0;
  Real m3 = 0.0;
  for (int i = 1; i <= n; ++i) {
    const Real d = sampleAt(series, i) - mean - slope * (static_cast<Real>(i) - middle);
    m2 += d * d;
    m3 += d * d * d;
  }
  m2 /= count;
  m3 /= count;
  const Real signal = m2 - noise * noise;
  if (!(signal > 0.0)) return;
  const Real skewness = m3 / threeHalves(m2);
  // What noise of deviation `noise` lets the third moment wander by: 3 S^2 e,
  // 3 S e^2 and e^3 for a sine S of variance s2 (S^2 about its mean varies
  // by s2^2 / 2), the readings' mean taken out.
  const Real s2 = signal;
  const Real n2 = noise * noise;
  const Real spreadOfM3 = std::sqrt((4.5 * n2 * s2 * s2 + 18.0 * n2 * n2 * s2 + 15.0 * n2 * n2 * n2) / count);
  // Without noise what remains is the model's own error: a period estimated to
  // a per cent, the cycles cut short by as much.
  const Real standardError = std::max(spreadOfM3 / threeHalves(m2), kLeastSkewnessError);
  const Real dilution = threeHalves(signal / m2);
  const Real law = facts.law;
  const Real other = otherLaw(law);
  const Real expected = shapeSkewness(reflectionFor(contrast, law), law) * dilution;
  const Real expectedOther = shapeSkewness(reflectionFor(contrast, other), other) * dilution;
  if (std::fabs(expected - expectedOther) <= kLawSeparation * standardError) {
    if (harmonicsFavourOther(series, period, contrast, law, other)) describeLaw(other, findings);
    return;
  }
  if (std::fabs(skewness - expectedOther) < std::fabs(skewness - expected)) describeLaw(other, findings);
}

[[gnu::cold]] void describeNoisy(Real share, int window, std::vector<Finding>& findings) {
  findings.push_back(
      makeFinding("noisy", {marked("the readings' noise is about %1$s %% of the pattern's ripple, so the walk's "
                                   "extremes are the noise's, not the pattern's: try --smooth %2$s (or "
                                   "--distance auto)"),
                            nullptr,
                            0,
                            {textValue(percent(share)), textValue(std::to_string(window))}}));
}

[[gnu::cold]] Finding lawFitFinding(Real other) {
  return makeFinding("detector-law",
                     {other == 2.0 ? marked("the fit of the whole pattern is significantly better with a square-law "
                                            "detector than with the linear one the run assumes (an F test of the two "
                                            "laws at 1 %%): try --detector square")
                                   : marked("the fit of the whole pattern is significantly better with a linear "
                                            "detector than with the law the run assumes (an F test of the two laws "
                                            "at 1 %%): try --detector linear"),
                      nullptr,
                      0,
                      {}});
}

}  // namespace

Real otherLaw(Real law) { return law == 1.0 ? 2.0 : 1.0; }

[[gnu::cold]] void reviewLawFits(const PatternFit& fit, const PatternFit& otherFit, std::vector<Finding>& findings) {
  if (!fit.converged || !otherFit.converged || otherFit.degreesOfFreedom < 1) return;
  const Real rss = fit.residualRms * fit.residualRms * static_cast<Real>(fit.degreesOfFreedom);
  const Real otherVariance = otherFit.residualRms * otherFit.residualRms;
  const Real otherRss = otherVariance * static_cast<Real>(otherFit.degreesOfFreedom);
  const std::size_t row = static_cast<std::size_t>(std::min<int>(otherFit.degreesOfFreedom, kStudentT995.size()));
  const Real t = kStudentT995[row - 1];
  const bool better = otherVariance > 0.0 && (rss - otherRss) / otherVariance > t * t;
  const auto isLaw = [](const Finding& finding) { return finding.code == "detector-law"; };
  findings.erase(std::remove_if(findings.begin(), findings.end(), isLaw), findings.end());
  if (!better) return;
  // Where reviewRun puts it: after the last of the findings it puts before it
  // (one text, which a static-PIE start need not relocate as it would a table
  // of pointers).
  constexpr std::string_view kEarlier =
      " contrast-above-reflection rejected-candidates rejected-nonpositive-extremes few-periods "
      "alternative-abandoned length-not-positive large-spread coarse-sampling uneven-periods nonpositive-readings "
      "trailing-zero second-number clipped gain-drift offset-drift ";
  const auto earlier = [&](const Finding& f) { return kEarlier.find(" " + f.code + " ") != std::string_view::npos; };
  const auto place = std::find_if(findings.rbegin(), findings.rend(), earlier).base();
  findings.insert(place, lawFitFinding(otherLaw(fit.law)));
}

void reviewRecording(const RecordingFacts& facts, std::vector<Finding>& findings) {
  const SampleSeries& series = facts.series;
  if (series.n < 1) return;
  const auto first = series.x.begin() + 1;
  const auto [lowest, highest] = std::minmax_element(first, first + series.n);
  const Extremes extremes{*lowest, *highest};
  clipped(series, extremes, facts.table, findings);
  const DominantPeriod dominant = dominantPeriodAndLineOf(series);
  const Real period = dominant.period;
  if (period == 0.0) return;
  const Real noise = noiseOf(series);
  drifts(series, period, noise, findings);
  detectorLaw(facts, extremes, period, noise, findings);
  if (period < kLeastSmoothedPeriod) return;
  // The ripple as the suggestion estimates it: from the spread about the line.
  const Real signal = dominant.lineEnergy / static_cast<Real>(series.n) - noise * noise;
  const Real ripple = signal > 0.0 ? std::sqrt(2.0 * signal) : 0.0;
  const int window = smoothingWindowFor(period);
  if (ripple > 0.0 && noise > kNoisyShare * ripple && 2 * facts.windowUsed < window)
    describeNoisy(noise / ripple, window, findings);
}

}  // namespace standwave
