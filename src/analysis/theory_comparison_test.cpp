// The measurement against the TE10 theory, and the two warnings it can give.
#include "analysis/theory_comparison.h"

#include <gtest/gtest.h>

#include <cmath>

namespace standwave {
namespace {

// An empty wall leaves the conductivity unset, so the comparison has no wall loss and cannot warn
// about attenuation.
GuideSettings wr90(Real frequencyGHz, std::string_view wall) {
  GuideSettings settings;
  settings.size = {22.86, 10.16};
  settings.guideName = "WR-90";
  settings.frequencyGHz = frequencyGHz;
  if (!wall.empty()) {
    settings.conductivity = namedMetal(wall)->conductivity;
    settings.wallName = namedMetal(wall)->name;
  }
  return settings;
}

// Zero degrees of freedom stand for infinitely many, so the 95 % half width uses the normal
// quantile.
MeasuredWavelength measured(Real mm, Real u) {
  return {.known = true, .valueMm = mm, .standardUncertaintyMm = u, .degreesOfFreedom = 0.0, .source = "minima"};
}

TEST(TheoryComparison, TheMeasuredWavelengthCombinesScatterAndSampling) {
  GuideWavelength estimate;
  // The maxima get clearly different numbers, so that taking them, or mixing them in, would fail
  // the checks below.
  estimate.fromMinima = {.spacings = 3, .wavelength = 44.5, .standardDeviation = 1.0};
  estimate.fromMaxima = {.spacings = 3, .wavelength = 50.0, .standardDeviation = 9.0};
  const MeasuredWavelength m = measuredWavelength(estimate, 0.5);
  ASSERT_TRUE(m.known);
  EXPECT_EQ(m.source, "minima");
  EXPECT_EQ(m.valueMm, 44.5);
  // sqrt(1 / 3 + (2 x 0.5 x sqrt(2 / 12) / 3)^2); 2 (u / u_A)^4 degrees of freedom.
  const Real u = std::sqrt(1.0 / 3.0 + std::pow(std::sqrt(2.0 / 12.0) / 3.0, 2));
  EXPECT_NEAR(m.standardUncertaintyMm, u, 1e-12);
  // The scatter's part u_A is 1 / sqrt(3), so u / u_A is u x sqrt(3); the result is about 2.23.
  EXPECT_NEAR(m.degreesOfFreedom, 2.0 * std::pow(u * std::sqrt(3.0), 4), 1e-9);
  // One spacing: only where the two sampled minima can lie, with infinitely many degrees of freedom.
  estimate.fromMinima = {.spacings = 0};
  // With the minima at 0 spacings the maxima must step in. One spacing has no scatter, which
  // leaves 2 x 0.5 x sqrt(2 / 12) / 1.
  estimate.fromMaxima = {.spacings = 1, .wavelength = 44.0, .standardDeviation = 0.0};
  const MeasuredWavelength one = measuredWavelength(estimate, 0.5);
  EXPECT_EQ(one.source, "maxima");
  EXPECT_NEAR(one.standardUncertaintyMm, std::sqrt(2.0 / 12.0), 1e-12);
  EXPECT_EQ(one.degreesOfFreedom, 0.0);
  // An estimate without spacings in either series gives nothing to compare.
  EXPECT_FALSE(measuredWavelength(GuideWavelength{}, 0.5).known);
}

TEST(TheoryComparison, AMatchingRecordingGivesTheTheoryAndNoWarning) {
  // Both values stay under their limits: 44.6 is 0.2 % and 0.9 uncertainties from 44.511, and
  // 0.005 dB/cm is about 4.3 times the wall loss, where the warning starts above 10.
  const TheoryComparison c = compareWithTheory(wr90(9.4, "copper"), measured(44.6, 0.1), 0.005);
  EXPECT_NEAR(c.cutoffGHz, 6.557, 0.0005);
  EXPECT_NEAR(c.guideWavelengthMm, 44.511, 0.0005);
  EXPECT_NEAR(c.wallAttenuationDbPerCm, 0.00115, 0.000005);
  EXPECT_NEAR(c.differenceMm, 44.6 - c.guideWavelengthMm, 1e-12);
  EXPECT_NEAR(c.differenceUncertainties, c.differenceMm / 0.1, 1e-9);
  EXPECT_NEAR(c.impliedFrequencyGHz, frequencyFromGuideWavelengthGHz(c.settings.size, 44.6), 1e-12);
  EXPECT_NEAR(c.impliedFrequencyHalfWidth95GHz, 1.959963984540054 * c.impliedFrequencyUncertaintyGHz, 1e-15);
  EXPECT_NEAR(c.attenuationOverWallLoss, 0.005 / c.wallAttenuationDbPerCm, 1e-9);
  EXPECT_TRUE(theoryFindings(c).empty());
}

// Each limit is passed alone once, to show that neither is enough without the other.
TEST(TheoryComparison, WarnsOfAWavelengthOffByMoreThanOnePercentAndThreeUncertainties) {
  const struct {
    Real mm;
    Real u;
    bool warned;
  } cases[] = {
      {46.0, 0.2, true},    // 3.3 %, 7 u
      {46.0, 0.6, false},   // 3.3 %, but within 3 u
      {44.8, 0.01, false},  // 29 u, but 0.65 %
      {43.0, 0.1, true},    // below theory as well
  };
  for (const auto& c : cases) {
    // No wall is given, so the attenuation of 0.1 cannot add a finding, and a list that is not
    // empty means the wavelength warning.
    const std::vector<Finding> findings = theoryFindings(compareWithTheory(wr90(9.4, ""), measured(c.mm, c.u), 0.1));
    EXPECT_EQ(!findings.empty(), c.warned) << c.mm << " " << c.u;
  }
  const std::vector<Finding> findings = theoryFindings(compareWithTheory(wr90(9.4, ""), measured(46.0, 0.2), 0.1));
  // Stops the test here if the list is empty, before findings[0] is read.
  ASSERT_EQ(findings.size(), 1U);
  EXPECT_EQ(findings[0].code, "wavelength-mismatch");
  // 46.0 - 44.511 = 1.489 mm, which is 3.3 % of the theory and 7.4 times 0.2. The implied
  // frequency is below 9.4 GHz because the measured wavelength is the longer one.
  EXPECT_EQ(findings[0].text,
            "the measured guide wavelength 46.000 mm differs from the TE10 44.511 mm by 3.3 % (7.4 standard "
            "uncertainties); the readings imply 9.2450 GHz: check the step, the frequency and the guide");
}

TEST(TheoryComparison, WarnsOfAnAttenuationManyTimesTheWalls) {
  // The unknown wavelength rules out the mismatch, so the one finding must come from the
  // attenuation: 0.1 / 0.00115 is about 87.
  const std::vector<Finding> findings =
      theoryFindings(compareWithTheory(wr90(9.4, "copper"), MeasuredWavelength{}, 0.1));
  ASSERT_EQ(findings.size(), 1U);
  EXPECT_EQ(findings[0].code, "attenuation-above-walls");
  EXPECT_EQ(findings[0].text,
            "the measured attenuation 0.1000 dB/cm is 87 times the 0.00115 dB/cm that copper walls lose at 9.4 GHz: "
            "the test guide holds a lossy insert, a poor joint or a film, or its length, walls or frequency "
            "are not those given");
  // Ten times or less, no attenuation, or no wall: nothing to say.
  EXPECT_TRUE(theoryFindings(compareWithTheory(wr90(9.4, "copper"), MeasuredWavelength{}, 0.0114)).empty());
  // A negative mean attenuation is not compared with the walls at all.
  EXPECT_TRUE(theoryFindings(compareWithTheory(wr90(9.4, "copper"), MeasuredWavelength{}, -0.1)).empty());
  // Without a conductivity there is no wall loss to set the 0.1 against.
  EXPECT_TRUE(theoryFindings(compareWithTheory(wr90(9.4, ""), MeasuredWavelength{}, 0.1)).empty());
}

TEST(TheoryComparison, TheWarningsNumbersStayReadableAtAnyMagnitude) {
  // Far beyond a real measurement (a step of 1.7e38 or 1e-20 mm, 1e20 GHz)
  // the numbers come in exponent form, never as an overflowed integer.
  const struct {
    // The implied frequency has a limit at one end only: an enormous wavelength brings it down to
    // the cutoff, 6.5571 GHz, while a tiny one sends it up without bound.
    Real frequencyGHz;
    Real mm;
    std::string_view text;
  } cases[] = {
      {9.4, 1.7e38,
       "the measured guide wavelength 1.7000e+38 mm differs from the TE10 44.511 mm by 3.8e+38 % (1.7e+39 standard "
       "uncertainties); the readings imply 6.5571 GHz: check the step, the frequency and the guide"},
      {9.4, 1e-20,
       "the measured guide wavelength 1.0000e-20 mm differs from the TE10 44.511 mm by -100 % (445 standard "
       "uncertainties); the readings imply 2.9979e+22 GHz: check the step, the frequency and the guide"},
  };
  for (const auto& c : cases) {
    // The attenuation of 0 and the missing wall leave the wavelength warning as the only possible
    // one.
    const std::vector<Finding> findings =
        theoryFindings(compareWithTheory(wr90(c.frequencyGHz, ""), measured(c.mm, 0.1), 0.0));
    ASSERT_EQ(findings.size(), 1U) << c.mm;
    EXPECT_EQ(findings[0].text, c.text) << c.mm;
  }
  const std::vector<Finding> walls =
      theoryFindings(compareWithTheory(wr90(1.7e20, "copper"), MeasuredWavelength{}, 1e30));
  ASSERT_EQ(walls.size(), 1U);
  // Only the start of the text is compared, up to where the numbers end. The wall loss, asked to 3
  // digits, shows all seven because fixed form holds below 1e15; the ratio of 4.1e+23 is past that
  // and takes an exponent.
  EXPECT_EQ(walls[0].text.substr(0, 129),
            "the measured attenuation 1.000e+30 dB/cm is 4.1e+23 times the 2441071 dB/cm that copper walls lose at "
            "1.7e+20 GHz: the test guide");
}

}  // namespace
}  // namespace standwave
