// The measurement against the TE10 theory.
#include "analysis/theory_comparison.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/pattern_fit.h"
#include "analysis/uncertainty.h"
#include "common/real.h"

namespace standwave {

namespace {

// `value` to `digits` significant digits in fixed form, from integer
// arithmetic so that every system writes the same text; in exponent form from
// 1e15 up and where the fixed form's 17 decimals would not hold the digits.
std::string significant(Real value, int digits) {
  // Zero has no leading digit, and the loops below would step to their bound of 300 looking for
  // one. An infinity would do the same, so both, and NaN, are written as 0.
  if (value == 0.0 || !std::isfinite(value)) return "0";
  // The decimal exponent and the scale by exact products and comparisons, no
  // library function whose last bit may differ between systems.
  const Real magnitudeOf = std::fabs(value);
  // power ends as the exponent of the leading digit and unit as ten to that power: 44.511 gives 1
  // and 10, 0.00115 gives -3 and 0.001.
  int power = 0;
  Real unit = 1.0;
  // The bound keeps unit finite for the largest magnitudes. If this loop takes a step, unit is
  // already at or below the magnitude and the next loop does nothing.
  while (unit * 10.0 <= magnitudeOf && power < 300) {
    unit *= 10.0;
    ++power;
  }
  while (unit > magnitudeOf && power > -300) {
    unit /= 10.0;
    --power;
  }
  // The fixed form needs digits - 1 - power decimals: 44.511 to 5 digits takes 5 - 1 - 1 = 3, and
  // 0.00115 to 3 digits takes 3 - 1 + 3 = 5.
  if (power >= 15 || digits - 1 - power > 17) return exponentText(value, digits);
  // A negative count of decimals becomes 0, so a large value keeps its whole integer part: 2441071
  // asked to 3 digits is still written with all seven.
  return fixedText(value, std::max(digits - 1 - power, 0));
}

// A value as given, such as a frequency: up to 6 significant digits, without trailing zeros.
std::string given(Real value) {
  std::string text = significant(value, 6);
  // Without an exponent, find gives npos and min turns it into the text's length, so the mantissa
  // is the whole text and the part appended at the end is empty.
  const std::size_t exponent = std::min(text.find('e'), text.size());
  std::string mantissa = text.substr(0, exponent);
  // Zeros are cut only behind a decimal point; otherwise 100000 would shrink to 1. 9.40000 becomes
  // 9.4, and 9.00000 becomes 9. and then loses the point as well.
  if (mantissa.find('.') != std::string::npos) {
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  return mantissa + text.substr(exponent);
}

[[gnu::cold]] void describeMismatch(const TheoryComparison& c, std::vector<Finding>& findings) {
  // The order here fixes the numbers %1$s to %4$s in both texts below, so a value may be moved
  // only together with its placeholders.
  std::vector<MessageValue> values{
      textValue(significant(c.measured.valueMm, 5)), textValue(significant(c.guideWavelengthMm, 5)),
      textValue(significant(c.differencePercent, 2)), textValue(significant(c.impliedFrequencyGHz, 5))};
  // The caller has already found a difference above its threshold, so a 0 here means the
  // wavelength came with no uncertainty to divide by. The text then leaves the ratio out.
  if (c.differenceUncertainties == 0.0) {
    findings.push_back(makeFinding("wavelength-mismatch",
                                   {marked("the measured guide wavelength %1$s mm differs from the TE10 %2$s mm by "
                                           "%3$s %%; the readings imply %4$s GHz: check the step, the frequency and "
                                           "the guide"),
                                    nullptr, 0, std::move(values)}));
    return;
  }
  // This becomes %5$s, though the text names it before %4$s. Its sign is dropped because the
  // percentage already shows the direction.
  values.push_back(textValue(significant(std::fabs(c.differenceUncertainties), 2)));
  findings.push_back(makeFinding("wavelength-mismatch",
                                 {marked("the measured guide wavelength %1$s mm differs from the TE10 %2$s mm by %3$s "
                                         "%% (%5$s standard uncertainties); the readings imply %4$s GHz: check the "
                                         "step, the frequency and the guide"),
                                  nullptr, 0, std::move(values)}));
}

[[gnu::cold]] void describeAboveWalls(const TheoryComparison& c, std::vector<Finding>& findings) {
  // The wall's name is passed in either case; the text for a bare conductivity simply never refers
  // to %5$s.
  std::vector<MessageValue> values{
      textValue(significant(c.measuredAttenuationDbPerCm, 4)), textValue(significant(c.attenuationOverWallLoss, 2)),
      textValue(significant(c.wallAttenuationDbPerCm, 3)), textValue(given(c.settings.frequencyGHz)),
      textValue(std::string(c.settings.wallName))};
  findings.push_back(makeFinding(
      "attenuation-above-walls",
      {c.settings.wallName.empty()
           ? marked("the measured attenuation %1$s dB/cm is %2$s times the %3$s dB/cm that walls of the "
                    "conductivity given lose at %4$s GHz: the test guide holds a lossy insert, a poor joint or a "
                    "film, or its length, walls or frequency are not those given")
           : marked("the measured attenuation %1$s dB/cm is %2$s times the %3$s dB/cm that %5$s walls lose at %4$s "
                    "GHz: the test guide holds a lossy insert, a poor joint or a film, or its length, walls or "
                    "frequency are not those given"),
       nullptr, 0, std::move(values)}));
}

}  // namespace

// One series is used alone, never a mix of both: the maxima count only when the minima have no
// spacing at all.
MeasuredWavelength measuredWavelength(const GuideWavelength& estimate, Real stepMm) {
  const bool minima = estimate.fromMinima.spacings > 0;
  const WavelengthEstimate& used = minima ? estimate.fromMinima : estimate.fromMaxima;
  MeasuredWavelength measured;
  // Leaves known false, and keeps the divisions by n below from dividing by zero.
  if (used.spacings == 0) return measured;
  const Real n = static_cast<Real>(used.spacings);
  const Real scatter = used.standardDeviation / std::sqrt(n);
  // The mean of the doubled spacings is 2 (z_last - z_first) / n.
  const Real sampled = 2.0 * stepMm * std::sqrt(2.0 / 12.0) / n;
  // The two parts are independent, so their squares add. With 3 spacings, a deviation of 1 and a
  // step of 0.5 they are 0.577 and 0.136, together 0.593.
  const Real combined = std::sqrt(scatter * scatter + sampled * sampled);
  measured.known = true;
  measured.valueMm = used.wavelength;
  measured.standardUncertaintyMm = combined;
  measured.source = minima ? "minima" : "maxima";
  // Welch-Satterthwaite: the sampling's part has infinitely many degrees of freedom.
  if (used.spacings >= 2 && scatter > 0.0) {
    // With one spacing or no scatter the degrees of freedom stay 0, read as infinitely many.
    // Otherwise n - 1 grows by the fourth power of this ratio: in the example above, 2 x 1.027^4
    // is about 2.23.
    const Real ratio = combined / scatter;
    measured.degreesOfFreedom = (n - 1.0) * ratio * ratio * ratio * ratio;
  }
  return measured;
}

// known is set without any condition, so the caller must decide beforehand that the fit can be
// used.
MeasuredWavelength fittedWavelength(const PatternFit& fit) {
  return {.known = true,
          .valueMm = fit.guideWavelengthMm.value,
          .standardUncertaintyMm = fit.guideWavelengthMm.standardUncertainty,
          .degreesOfFreedom = static_cast<Real>(fit.degreesOfFreedom),
          .source = "fit"};
}

// Each part builds on the one before: the wall loss needs a frequency, and the attenuation ratio
// needs the wall loss. What is skipped keeps its false and 0, which theoryFindings relies on.
TheoryComparison compareWithTheory(const GuideSettings& settings, const MeasuredWavelength& measured,
                                   Real measuredAttenuationDbPerCm) {
  TheoryComparison c;
  c.settings = settings;
  c.cutoffGHz = cutoffFrequencyGHz(settings.size);
  c.hasFrequency = settings.frequencyGHz > 0.0;
  if (c.hasFrequency) {
    c.guideWavelengthMm = guideWavelengthMm(settings.size, settings.frequencyGHz);
    c.waveImpedanceOhm = waveImpedanceOhm(settings.size, settings.frequencyGHz);
  }
  c.hasWall = c.hasFrequency && settings.conductivity > 0.0;
  if (c.hasWall) {
    c.surfaceResistanceOhm = surfaceResistanceOhm(settings.frequencyGHz, settings.conductivity);
    c.wallAttenuationDbPerCm =
        decibelsPerCm(wallAttenuationNpPerM(settings.size, settings.frequencyGHz, settings.conductivity));
  }
  c.measured = measured;
  if (measured.known) {
    // Needs only the guide's size and the measured wavelength, so it is given even when no
    // frequency was set.
    c.impliedFrequencyGHz = frequencyFromGuideWavelengthGHz(settings.size, measured.valueMm);
    // First-order propagation: the slope of frequency against wavelength times the wavelength's
    // uncertainty. The slope is negative, as a longer guide wavelength means a lower frequency,
    // hence the absolute value.
    c.impliedFrequencyUncertaintyGHz =
        std::fabs(frequencySensitivityGHzPerMm(settings.size, measured.valueMm)) * measured.standardUncertaintyMm;
    // Student's t at the effective degrees of freedom (0 stands for infinitely many).
    c.impliedFrequencyHalfWidth95GHz = studentQuantile975(measured.degreesOfFreedom) * c.impliedFrequencyUncertaintyGHz;
    if (c.hasFrequency) {
      c.differenceMm = measured.valueMm - c.guideWavelengthMm;
      c.differencePercent = c.differenceMm / c.guideWavelengthMm * 100.0;
      // With no uncertainty the ratio stays 0, which describeMismatch takes as the sign to leave
      // it out.
      if (measured.standardUncertaintyMm > 0.0)
        c.differenceUncertainties = c.differenceMm / measured.standardUncertaintyMm;
    }
  }
  // A zero or negative measured attenuation is not compared, and the wall loss must be above 0
  // because it is the divisor below.
  c.hasAttenuation = c.hasWall && measuredAttenuationDbPerCm > 0.0 && c.wallAttenuationDbPerCm > 0.0;
  if (c.hasAttenuation) {
    c.measuredAttenuationDbPerCm = measuredAttenuationDbPerCm;
    c.attenuationOverWallLoss = measuredAttenuationDbPerCm / c.wallAttenuationDbPerCm;
  }
  return c;
}

std::vector<Finding> theoryFindings(const TheoryComparison& c) {
  std::vector<Finding> findings;
  const Real difference = std::fabs(c.differenceMm);
  // Both limits must be passed. They are written as products, so an uncertainty of 0 needs no
  // division and leaves the share of 1 % to decide alone.
  if (c.measured.known && c.hasFrequency && difference > kWavelengthMismatchShare * c.guideWavelengthMm &&
      difference > kWavelengthMismatchUncertainties * c.measured.standardUncertaintyMm)
    describeMismatch(c, findings);
  if (c.hasAttenuation && c.attenuationOverWallLoss > kAboveWallsFactor) describeAboveWalls(c, findings);
  return findings;
}

}  // namespace standwave
