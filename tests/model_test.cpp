// End-to-end: recordings with a known answer (tests/support/recording_model.h)
// run through the program with the detector's law and the load's reflection.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/recording_model.h"
#include "support/run_program.h"

namespace standwave_test {
namespace {

using Json = nlohmann::json;

// Checks the program against synthetic recordings whose attenuation, reflection and wavelength are
// known in advance. A test describes a recording in a RecordingSetup; run() writes it as a
// measurement file, runs the program on it with the given options and returns the parsed JSON
// document. Expected values come from that same setup, directly or through reflectionAtProbe().
// The exit code and messages of the latest run stay in `result`, so a test must look at them
// before it calls run() again.
class Model : public ::testing::Test {
 protected:
  // The run of the recording with the answers 10, 10 cm and `options`; its JSON document.
  Json run(const standwave::RecordingSetup& setup, std::vector<std::string> options) {
    writeFile(dir.file("m.txt"), standwave::measurementFileText(standwave::record(setup), "model"));
    options.insert(options.end(), {"--json", "run.json"});
    result = runProgram({.input = "10\n10\nm.txt\nr.txt\np.txt\n", .workDir = dir.path(), .arguments = options});
    // EXPECT, not ASSERT: a fatal gtest assertion returns without a value, which a function
    // returning Json cannot do.
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    return Json::parse(readFile(dir.file("run.json")));
  }
  TempDir dir;
  ProgramResult result;
};

TEST_F(Model, ASquareLawRecordingIsRightWithItsLawAndItsLoad) {
  const standwave::RecordingSetup setup{.loadReflection = 0.6, .guideDbPerCm = 0.1, .law = 2.0};
  // By a = (4.34 / L)(ln 0.284 - ln k) with L = 10, a mean below -0.4 needs a contrast k above
  // about 0.71, so this bound shows a large error and not just a wrong sign.
  const Json plain = run(setup, {});
  // Read as linear, the square law's contrast 2G / (1 + G^2) lies above the formula's 0.284.
  EXPECT_LT(plain["series"]["direct"]["meanA"].get<double>(), -0.4);
  EXPECT_NE(result.errors.find("standwave: warning: periods 1, 2, 3"), std::string::npos) << result.errors;

  // The same recording again, now with its law and load stated: the warning must go and both
  // series must come back to 0.1 dB/cm.
  const Json fitted = run(setup, {"--detector", "square", "--load-reflection", "0.6"});
  EXPECT_EQ(result.errors, "");
  EXPECT_NEAR(fitted["series"]["direct"]["meanA"].get<double>(), 0.1, 0.003);
  EXPECT_NEAR(fitted["series"]["alternative"]["meanA"].get<double>(), 0.1, 0.003);
  EXPECT_NEAR(fitted["periods"][0]["k"].get<double>(), standwave::reflectionAtProbe(setup), 0.002);
  // x counts from 1 and the JSON array from 0, so both name the first reading. Equality is exact:
  // the square law must not have been undone in the stored readings.
  EXPECT_EQ(fitted["readings"][0].get<double>(), standwave::record(setup).x[1]);  // as recorded
  EXPECT_EQ(fitted["answers"]["detectorLaw"], 2.0);
  EXPECT_EQ(fitted["answers"]["loadReflection"], 0.6);
  EXPECT_EQ(fitted["answers"]["loadReflectionGiven"], true);
}

TEST_F(Model, ALinearRecordingOfAnotherLoadNeedsOnlyTheLoad) {
  // One load on each side of the formula's 0.284. The law is left at the setup's default and no
  // --detector is given.
  for (const double load : {0.25, 0.9}) {
    const standwave::RecordingSetup setup{.loadReflection = load, .guideDbPerCm = 0.2};
    const Json json = run(setup, {"--load-reflection", std::to_string(load)});
    EXPECT_NEAR(json["series"]["direct"]["meanA"].get<double>(), 0.2, 0.003) << load;
  }
}

TEST_F(Model, TheFitInTheJsonFileRecoversTheRecordingAndCleanOnesAgreeWithThePeriods) {
  struct Cell {
    double law, load, dbPerCm;
  };
  // Both laws, each with a weak and a strong load, and with low and high attenuation paired
  // differently for the two laws.
  for (const Cell cell : {Cell{1, 0.25, 0.02}, Cell{1, 0.9, 0.5}, Cell{2, 0.25, 0.5}, Cell{2, 0.9, 0.02}}) {
    SCOPED_TRACE(testing::Message() << "law " << cell.law << " load " << cell.load);
    const standwave::RecordingSetup setup{
        .loadReflection = cell.load, .guideDbPerCm = cell.dbPerCm, .phase = 2.0, .law = cell.law, .count = 797};
    const Json json = run(setup, {"--detector", cell.law == 2 ? "square" : "linear", "--load-reflection",
                                  std::to_string(cell.load), "--step", "0.5"});
    EXPECT_EQ(result.errors, "");  // no methods-disagree on a clean recording
    const Json& fit = json["fit"];
    // Fatal, because the values below mean nothing if the fit did not converge.
    ASSERT_TRUE(fit["converged"].get<bool>()) << fit;
    const double g = standwave::reflectionAtProbe(setup);
    EXPECT_NEAR(fit["attenuation"]["value"].get<double>(), cell.dbPerCm, 1e-8);
    EXPECT_NEAR(fit["reflection"]["value"].get<double>(), g, 1e-9);
    EXPECT_NEAR(fit["vswr"]["value"].get<double>(), (1 + g) / (1 - g), 1e-8);
    // With --step 0.5, 89.022 samples are 89.022 x 0.5 = 44.511 mm, so the two checks also tie the
    // step to the conversion.
    EXPECT_NEAR(fit["guideWavelength"]["mm"]["value"].get<double>(), 44.511, 1e-7);
    EXPECT_NEAR(fit["guideWavelength"]["samples"]["value"].get<double>(), 89.022, 1e-7);
    // 797 readings less 5 fitted parameters.
    EXPECT_EQ(fit["degreesOfFreedom"], 792);
    EXPECT_EQ(fit["budget"].size(), 3U);
  }
}

TEST_F(Model, NoiseBiasesThePeriodsAndTheFitSaysSo) {
  // 3 % noise: a period's extremes are where a noisy walk ends.
  const standwave::RecordingSetup setup{.noise = 0.03, .count = 797, .seed = 8};
  // The seed is fixed in the setup, so the noise and the outcome of these checks repeat from run
  // to run.
  const Json json = run(setup, {"--length-uncertainty", "0.05", "--load-uncertainty", "0.002"});
  const Json& fit = json["fit"]["attenuation"];
  const double low = fit["interval95"][0].get<double>();
  const double high = fit["interval95"][1].get<double>();
  EXPECT_LE(low, 0.1);
  EXPECT_GE(high, 0.1);
  // The mean over the periods must fall outside the fit's 95 % interval, while the true 0.1 lies
  // inside it; that gap is what the methods-disagree warning reports.
  EXPECT_FALSE(low <= json["series"]["direct"]["meanA"].get<double>() &&
               json["series"]["direct"]["meanA"].get<double>() <= high);
  EXPECT_NE(result.errors.find("standwave: warning: the periods' attenuation "), std::string::npos) << result.errors;
  EXPECT_EQ(json["warnings"].back()["code"], "methods-disagree");
  EXPECT_EQ(json["fit"]["budget"][1]["standardUncertainty"], 0.05);
  EXPECT_EQ(json["answers"]["lengthUncertaintyCm"], 0.05);
  // Entry 1 of the budget is the length. Its uncertainty was given as an option and not estimated
  // from readings, so it has no degrees of freedom and the JSON holds null.
  EXPECT_TRUE(json["fit"]["budget"][1]["degreesOfFreedom"].is_null());
}

}  // namespace
}  // namespace standwave_test
