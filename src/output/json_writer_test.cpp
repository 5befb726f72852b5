// The JSON document: every value read back exactly, the optional parts only
// when the run holds them, and text that is not UTF-8 made valid.
#include "output/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "analysis/series_summary.h"
#include "support/analysis_test_support.h"
#include "support/sink_test_support.h"

namespace standwave {
namespace {

using Json = nlohmann::ordered_json;

// A small run: five readings, two periods and one candidate dropped.
struct Fixture {
  // The table describes these same readings: the periods (3.0, 1.0) and (4.0, 1.5) are readings 1
  // to 4, so the JSON can be checked against either.
  Measurement measurement;
  PeriodTable table;
  SeriesSummary summary;

  Fixture() {
    const char header[] = "Probe \xE9t\xE9 \"2\"\\";  // Windows-1252 bytes, a quote and a backslash
    // Blanks go in first because the name covers only the start of the line. The copy leaves out
    // the literal's closing NUL, so what follows the name is padding that the JSON must drop.
    measurement.headerLine.fill(' ');
    std::memcpy(measurement.headerLine.data(), header, sizeof header - 1);
    measurement.headerNumber = -7;
    measurement.series = seriesFrom({3.0, 1.0, 4.0, 1.5, 9.25});
    table = tableOf({{3.0, 1.0}, {4.0, 1.5}}, 20.0);
    // Sample numbers count from 1, as the slots do: maximum 1 is the reading 3.0 and minimum 2 the
    // reading 1.0.
    slot(table, 1).maxAt = 1;
    slot(table, 1).minAt = 2;
    slot(table, 2).maxAt = 3;
    slot(table, 2).minAt = 4;
    table.rejected[0] = {0, 5, false};  // a valley scan's start (0.0) against the fifth reading
    table.rejectedCount = 1;
    // This comes last because the means are taken from the finished table.
    summarizeSeries(table, 20.0, summary);
  }
  // Gives a fresh result on each call, so a test can change its own while the fixture stays the
  // source of the expected values.
  RunResult input() const {
    RunResult result;
    result.measurement = measurement;
    result.table = table;
    result.summary = summary;
    result.guideLengthCm = 20.0;
    result.measurementName = "m\xFF.txt";
    result.reportName = "r.txt";
    result.plotName = "p.txt";
    return result;
  }
};

Json parsed(const RunResult& input) {
  // Going through writeJson rather than exportJson puts the number and text forms under test as
  // well.
  const std::string text = textWrittenBy([&](TextSink& sink) { writeJson(sink, input); });
  EXPECT_TRUE(text.ends_with("}\n"));
  return Json::parse(text);  // throws on anything that is not JSON, or not UTF-8
}

TEST(JsonWriter, TheDocumentHoldsTheRunAndReadsBackBitForBit) {
  const Fixture run;
  const Json json = parsed(run.input());
  EXPECT_EQ(json["program"], "standwave");
  EXPECT_EQ(json["version"], STANDWAVE_VERSION);
  const Json& answers = json["answers"];
  // Json compares 0 and 0.0 as equal, so the type needs a check of its own.
  EXPECT_TRUE(answers["extremumDistance"].is_number_integer());
  EXPECT_EQ(answers["extremumDistance"], 0);
  EXPECT_EQ(answers["extremumDistanceUsed"], 1);
  // Holds only if the text says 20.0; a bare 20 would read back as an integer.
  EXPECT_TRUE(answers["guideLengthCm"].is_number_float());
  EXPECT_EQ(answers["measurementFile"], "m\xC3\xBF.txt");  // the invalid byte 0xFF read as Windows-1252
  EXPECT_EQ(answers["plotFile"], "p.txt");
  EXPECT_EQ(json["header"]["line"], "Probe \xC3\xA9t\xC3\xA9 \"2\"\\");  // Windows-1252's e-acute, no padding
  EXPECT_EQ(json["header"]["number"], -7);
  EXPECT_EQ(json["readings"], Json::parse("[3.0, 1.0, 4.0, 1.5, 9.25]"));

  // Stops the test on a wrong count, since the loop below indexes rows that would not exist.
  ASSERT_EQ(json["periods"].size(), 2U);
  for (int i = 1; i <= 2; ++i) {
    // Slots count from 1 and the JSON array from 0, so period 1 is row 0.
    const PeriodRecord& period = slot(run.table, i);
    const Json& row = json["periods"][static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(row["number"], i);
    EXPECT_TRUE(row["maxAt"].is_number_integer());
    EXPECT_EQ(row["minAt"], period.minAt);
    // Compared without a tolerance: the shortest text of a double must give back that same double.
    EXPECT_EQ(row["imax"].get<double>(), period.imax);
    EXPECT_EQ(row["k"].get<double>(), period.k);
    EXPECT_EQ(row["a"].get<double>(), period.a);
    EXPECT_EQ(row["kAlt"].get<double>(), period.kAlt);
    EXPECT_EQ(row["aAlt"].get<double>(), period.aAlt);
    // Nine members without a step; the two positions in mm come only with one.
    EXPECT_EQ(row.size(), 9U);
  }
  // The contrast is (0 - 9.25) / (0 + 9.25) = -1, with the fifth reading as imin.
  EXPECT_EQ(json["rejected"],
            Json::parse(R"([{"maxAt": 0, "minAt": 5, "imax": 0.0, "imin": 9.25, "contrast": -1.0}])"));

  const Json& direct = json["series"]["direct"];
  EXPECT_EQ(direct["meanA"].get<double>(), run.summary.meanA);
  EXPECT_EQ(direct["aOfMeanK"].get<double>(), run.summary.aOfMeanK);
  EXPECT_EQ(direct["deviation"].get<double>(), run.summary.devA);
  EXPECT_EQ(direct["deviationPercent"].get<double>(), run.summary.devA * 100.0);
  EXPECT_EQ(direct["n"], 2);
  const Json& alternative = json["series"]["alternative"];
  EXPECT_EQ(alternative["meanK"].get<double>(), run.summary.meanKAlt);
  EXPECT_EQ(alternative["altAbandoned"], true);  // fewer than three periods
  for (const char* absent : {"step", "suggestion"}) EXPECT_FALSE(json.contains(absent)) << absent;
  EXPECT_EQ(json["warnings"], Json::array());  // an empty list of findings is still said
  EXPECT_FALSE(direct.contains("uncertainty"));
}

TEST(JsonWriter, TheOptionalPartsAreWrittenWhenTheRunHoldsThem) {
  const Fixture run;
  RunResult input = run.input();
  input.findings = {{"few-periods", "Only 2 periods: the mean is uncertain."}};
  // The two series get different figures, so a mix-up between direct and alternative would show.
  input.uncertainty.a = {
      .count = 2, .standardDeviation = 0.25, .standardError = 0.125, .halfWidth = 1.5, .hasInterval = true};
  input.uncertainty.aAlt = {
      .count = 2, .standardDeviation = 0.5, .standardError = 0.375, .halfWidth = 2.5, .hasInterval = true};
  input.suggestion = {.distance = 3, .dominantPeriod = 4.5, .found = true};
  // The step adds both the "step" object and the positions in the period rows.
  input.settings.stepMm = 2.5;
  // Minima at readings 2 and 4 make one spacing of 2 * 2.5 = 5 mm, half of this wavelength. Only
  // the minima are given a result, so the expected object has no other wavelength.
  input.wavelength.fromMinima = {.spacings = 1, .wavelength = 10.0, .standardDeviation = 0.0};
  const Json json = parsed(input);
  EXPECT_EQ(json["warnings"],
            Json::parse(R"([{"code": "few-periods", "text": "Only 2 periods: the mean is uncertain."}])"));
  EXPECT_EQ(json["series"]["direct"]["uncertainty"],
            Json::parse(R"({"standardDeviation": 0.25, "standardError": 0.125, "halfWidth95": 1.5, "n": 2})"));
  EXPECT_EQ(json["series"]["alternative"]["uncertainty"]["standardError"], 0.375);
  EXPECT_EQ(json["suggestion"], Json::parse(R"({"distance": 3, "dominantPeriod": 4.5})"));
  EXPECT_EQ(json["step"],
            Json::parse(R"({"stepMm": 2.5, "wavelengthFromMinima": {"mm": 10.0, "standardDeviationMm": 0.0}})"));
  // Positions start at 0 mm on reading 1: the second maximum is reading 3, (3 - 1) * 2.5 = 5, and
  // its minimum is reading 4, (4 - 1) * 2.5 = 7.5.
  EXPECT_EQ(json["periods"][1]["maxMm"], 5.0);
  EXPECT_EQ(json["periods"][1]["minMm"], 7.5);
  // The columns in order, the same as the CSV file's.
  std::string names;
  // ordered_json keeps the members as they were inserted; the plain json type would sort them by
  // name and hide a wrong order.
  for (const auto& [name, value] : json["periods"][0].items()) names += name + ",";
  EXPECT_EQ(names, "number,maxAt,minAt,imax,imin,k,a,kAlt,aAlt,maxMm,minMm,");
  // A suggestion that found nothing is not written.
  input.suggestion = DistanceSuggestion{};
  EXPECT_FALSE(parsed(input).contains("suggestion"));
}

TEST(JsonWriter, TextIsIndentedTwoBlanksALevel) {
  // Empty objects and arrays stay on one line, and the integer 1 gets no ".0".
  EXPECT_EQ(jsonText(Json::parse(R"({"a": [1, 2.5, {}], "b": [], "c": "x\u0000y"})")),
            "{\n  \"a\": [\n    1,\n    2.5,\n    {}\n  ],\n  \"b\": [],\n  \"c\": \"x\xEF\xBF\xBDy\"\n}");  // a NUL as
                                                                                                             // U+FFFD
}

}  // namespace
}  // namespace standwave
