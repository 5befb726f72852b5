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

class Model : public ::testing::Test {
 protected:
  // The run of the recording with the answers 10, 10 cm and `options`; its JSON document.
  Json run(const standwave::RecordingSpec& spec, std::vector<std::string> options) {
    writeFile(dir.file("m.txt"), standwave::measurementFileText(standwave::record(spec), "model"));
    options.insert(options.end(), {"--json", "run.json"});
    result = runProgram({.input = "10\n10\nm.txt\nr.txt\np.txt\n", .workDir = dir.path(), .arguments = options});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    return Json::parse(readFile(dir.file("run.json")));
  }
  TempDir dir;
  ProgramResult result;
};

TEST_F(Model, ASquareLawRecordingIsRightWithItsLawAndItsLoad) {
  const standwave::RecordingSpec spec{.loadReflection = 0.6, .guideDbPerCm = 0.1, .law = 2.0};
  const Json plain = run(spec, {});
  // Read as linear, the square law's contrast 2G / (1 + G^2) lies above the formula's 0.284.
  EXPECT_LT(plain["series"]["direct"]["meanA"].get<double>(), -0.4);
  EXPECT_NE(result.errors.find("standwave: warning: periods 1, 2, 3"), std::string::npos) << result.errors;

  const Json fitted = run(spec, {"--detector", "square", "--load-reflection", "0.6"});
  EXPECT_EQ(result.errors, "");
  EXPECT_NEAR(fitted["series"]["direct"]["meanA"].get<double>(), 0.1, 0.003);
  EXPECT_NEAR(fitted["series"]["alternative"]["meanA"].get<double>(), 0.1, 0.003);
  EXPECT_NEAR(fitted["periods"][0]["k"].get<double>(), standwave::reflectionAtProbe(spec), 0.002);
  EXPECT_EQ(fitted["readings"][0].get<double>(), standwave::record(spec).x[1]);  // as recorded
  EXPECT_EQ(fitted["answers"]["detectorLaw"], 2.0);
  EXPECT_EQ(fitted["answers"]["loadReflection"], 0.6);
  EXPECT_EQ(fitted["answers"]["loadReflectionGiven"], true);
}

TEST_F(Model, ALinearRecordingOfAnotherLoadNeedsOnlyTheLoad) {
  for (const double load : {0.25, 0.9}) {
    const standwave::RecordingSpec spec{.loadReflection = load, .guideDbPerCm = 0.2};
    const Json json = run(spec, {"--load-reflection", std::to_string(load)});
    EXPECT_NEAR(json["series"]["direct"]["meanA"].get<double>(), 0.2, 0.003) << load;
  }
}

}  // namespace
}  // namespace standwave_test
