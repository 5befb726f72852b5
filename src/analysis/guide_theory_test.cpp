// The TE10 figures against published values and the names the options take.
#include "analysis/guide_theory.h"

#include <gtest/gtest.h>

namespace standwave {
namespace {

constexpr GuideSize kWr90{22.86, 10.16};

TEST(GuideTheory, Wr90At9Point4GHzGivesThePublishedFigures) {
  EXPECT_NEAR(cutoffFrequencyGHz(kWr90), 6.557, 0.0005);
  EXPECT_NEAR(guideWavelengthMm(kWr90, 9.4), 44.511, 0.0005);
  EXPECT_NEAR(wallAttenuationNpPerM(kWr90, 9.4, 5.8e7), 0.0132, 0.00005);
  EXPECT_NEAR(decibelsPerCm(wallAttenuationNpPerM(kWr90, 9.4, 5.8e7)), 0.00115, 0.000005);
  // R_s of copper at 9.4 GHz: sqrt(pi f mu0 / sigma), the 25 mOhm of the tables.
  EXPECT_NEAR(surfaceResistanceOhm(9.4, 5.8e7), 0.02530, 0.00005);
  EXPECT_NEAR(waveImpedanceOhm(kWr90, 9.4), 525.8, 0.05);
}

TEST(GuideTheory, OtherGuidesCutOffWhereTheirTablesSay) {
  // EIA RS-261 cutoffs of the TE10 mode.
  const struct {
    std::string_view name;
    Real cutoffGHz;
  } cases[] = {{"WR-284", 2.078}, {"WR-137", 4.301}, {"WR-62", 9.488}, {"WR-42", 14.051}, {"WR-28", 21.077}};
  for (const auto& c : cases) {
    const std::optional<NamedGuide> guide = namedGuide(c.name);
    ASSERT_TRUE(guide) << c.name;
    EXPECT_NEAR(cutoffFrequencyGHz(guide->size), c.cutoffGHz, 0.0015) << c.name;
  }
  // WR-284 at 3 GHz: lambda0 99.93 mm, lambda_g = 99.93 / sqrt(1 - (99.93 / 144.272)^2).
  EXPECT_NEAR(guideWavelengthMm(namedGuide("WR-284")->size, 3.0), 138.549, 0.0005);
  // Copper WR-284 at 3 GHz loses about 0.0195 dB/m.
  EXPECT_NEAR(decibelsPerCm(wallAttenuationNpPerM(namedGuide("WR-284")->size, 3.0, 5.8e7)), 0.000195, 0.0000005);
}

TEST(GuideTheory, TheFrequencyOfAGuideWavelengthUndoesTheGuideWavelength) {
  for (const Real f : {6.6, 8.2, 9.4, 12.4}) {
    const Real lambda = guideWavelengthMm(kWr90, f);
    EXPECT_NEAR(frequencyFromGuideWavelengthGHz(kWr90, lambda), f, 1e-12);
    const Real h = 1e-3;
    const Real slope =
        (frequencyFromGuideWavelengthGHz(kWr90, lambda + h) - frequencyFromGuideWavelengthGHz(kWr90, lambda - h)) /
        (2 * h);
    EXPECT_NEAR(frequencySensitivityGHzPerMm(kWr90, lambda), slope, 1e-6 * std::abs(slope));
  }
}

TEST(GuideTheory, NamesAreFoundWhateverTheirCaseOrDash) {
  for (const std::string_view name : {"WR-90", "wr-90", "WR90", "wr 90"}) {
    ASSERT_TRUE(namedGuide(name)) << name;
    EXPECT_EQ(namedGuide(name)->name, "WR-90");
  }
  EXPECT_FALSE(namedGuide("WR-91"));
  EXPECT_FALSE(namedGuide(""));
  EXPECT_EQ(namedMetal("Copper")->conductivity, 5.8e7);
  EXPECT_EQ(namedMetal("aluminum")->name, "aluminium");
  EXPECT_FALSE(namedMetal("tin"));
}

}  // namespace
}  // namespace standwave
