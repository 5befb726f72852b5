// End-to-end: --json and --csv write the run's results for other programs,
// read back here by a JSON parser, a schema validator and a spreadsheet, and
// keep the guards and fault rules of the other output files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <numbers>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"

namespace standwave_test {
namespace {

using Json = nlohmann::ordered_json;

// Runs whole measurements with the --json, --csv, --chart and --smith options and checks the files
// from outside: by parsing them, by comparing them with the report and golden files, and by
// simulated patterns whose true values are known. The fixture puts the example and an empty folder
// into a temporary directory, and the default answers fill all five prompts. Schema and
// spreadsheet checks depend on tools of the machine and are skipped with a message where these are
// missing. Later runs in a test often reuse a file that an earlier step wrote, so the steps cannot
// be reordered freely.
const std::string kSource = STANDWAVE_SOURCE_DIR;
const std::string kAnswers = "10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n";
// Debian's Python, where python3-jsonschema installs.
const std::string kPython = "/usr/bin/python3";

std::string golden(const std::string& name) { return readFile(kSource + "/tests/golden/" + name); }

// The parentheses put the whole command in a subshell, so the silencing covers each part of it,
// while a redirection inside the command, such as zcat's into a file, still takes effect.
bool commandSucceeds(const std::string& command) {
  return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

// A number as the report prints it: 11 significant digits.
std::string reportForm(double value) {
  // One digit before the point and ten after it: 0.284 becomes 2.8400000000E-01. The longest
  // double in this form takes 18 characters, well within the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%.10E", value);
  return text;
}

class Export : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running. The folder "sub" serves as an output
  // name that exists but cannot be opened as a file for writing.
  void SetUp() override {
    writeFile(dir.file("waveguide.txt"), readFile(kSource + "/examples/waveguide.txt"));
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
  }
  // Tests that measure another file, or want a fault in the dialogue, pass their own answers in
  // place of the default.
  ProgramResult run(std::vector<std::string> arguments, const std::string& answers = kAnswers) {
    return runProgram({.input = answers, .workDir = dir.path(), .arguments = std::move(arguments)});
  }
  TempDir dir;
};

TEST_F(Export, TheExampleReadsBackAsTheReportPrintsIt) {
  const ProgramResult result = run({"--chart", "chart.svg", "--json", "run.json", "--csv", "run.csv"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, promptsUpTo(5));
  EXPECT_EQ(result.errors, "");
  // The additional outputs must leave the report, the plot and the chart byte for byte as the
  // golden files have them.
  EXPECT_EQ(readFile(dir.file("report.txt")), golden("waveguide.report"));
  EXPECT_EQ(readFile(dir.file("plot.txt")), golden("waveguide.plot"));
  EXPECT_EQ(readFile(dir.file("chart.svg")), golden("waveguide.svg"));

  const Json json = Json::parse(readFile(dir.file("run.json")));
  // The ordered JSON type compares members in sequence, so this fixes their order as well as their
  // values. The load reflection 0.284 appears with loadReflectionGiven false because no option set
  // it.
  EXPECT_EQ(json["answers"], Json::parse(R"({"extremumDistance": 10, "extremumDistanceUsed": 10,
      "guideLengthCm": 20.0, "measurementFile": "waveguide.txt", "reportFile": "report.txt", "plotFile": "plot.txt",
      "detectorLaw": 1.0, "loadReflection": 0.284, "loadReflectionGiven": false, "loadUncertainty": 0.0,
      "lengthUncertaintyCm": 0.0})"));
  // The readings are the file's numbers, exactly.
  std::istringstream file(readFile(dir.file("waveguide.txt")));
  std::string line;
  std::getline(file, line);
  // Cuts trailing spaces and the CR that getline leaves. For a blank line find_last_not_of gives
  // npos, and npos + 1 wraps to 0, an empty string.
  EXPECT_EQ(json["header"]["line"], line.substr(0, line.find_last_not_of(" \r") + 1));
  std::getline(file, line);
  EXPECT_EQ(json["header"]["number"], std::stoi(line));
  std::vector<double> readings;
  while (std::getline(file, line)) readings.push_back(std::strtod(line.c_str(), nullptr));
  // Compared as doubles without a tolerance, so the JSON file has to carry enough digits to give
  // back each reading exactly.
  EXPECT_EQ(json["readings"].get<std::vector<double>>(), readings);

  // Every number of the report, in the report's order, from the JSON.
  const std::string report = readFile(dir.file("report.txt"));
  std::vector<std::string> printed;
  // Takes just the numbers with ten decimals and an exponent; counts and other plain figures of
  // the report do not match.
  const std::regex number("-?[0-9]\\.[0-9]{10}E[-+][0-9]{2}");
  for (auto it = std::sregex_iterator(report.begin(), report.end(), number); it != std::sregex_iterator(); ++it)
    printed.push_back(it->str());
  const Json& periods = json["periods"];
  ASSERT_EQ(periods.size(), 7U);
  EXPECT_NE(report.find("numere periodice: 7\r\n"), std::string::npos);
  // Built in the order in which the report prints: imax and imin of each period, then for each
  // series k and a of each period and four summary values. With 7 periods that is 14 + 2 * (14 +
  // 4) = 50 numbers.
  std::vector<std::string> expected;
  // Formats the JSON value as the report does, so the two are compared as text at the report's
  // precision.
  const auto add = [&](const Json& value) { expected.push_back(reportForm(value.get<double>())); };
  for (const Json& period : periods) {
    add(period["imax"]);
    add(period["imin"]);
    // maxAt and minAt count readings from 1. A wrong 0 would wrap to a huge index, for which at()
    // throws instead of reading past the vector.
    EXPECT_EQ(period["imax"], readings.at(period["maxAt"].get<std::size_t>() - 1));
    EXPECT_EQ(period["imin"], readings.at(period["minAt"].get<std::size_t>() - 1));
  }
  for (const char* series : {"direct", "alternative"}) {
    for (const Json& period : periods) {
      // The std::string makes this a comparison of text; two char pointers would be compared by
      // address.
      add(period[series == std::string("direct") ? "k" : "kAlt"]);
      add(period[series == std::string("direct") ? "a" : "aAlt"]);
    }
    const Json& summary = json["series"][series];
    for (const char* value : {"meanK", "meanA", "aOfMeanK", "deviation"}) add(summary[value]);
    // The last value added was this series' deviation as a fraction; the percentage divided by 100
    // must print the same.
    EXPECT_EQ(reportForm(summary["deviationPercent"].get<double>() / 100.0), expected.back());
    EXPECT_EQ(summary["n"], 7);
  }
  // Vector equality also checks the count, so a number missing from the report or printed twice
  // fails here.
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(json["series"]["alternative"]["altAbandoned"], false);
  EXPECT_EQ(json["rejected"], Json::array());
  EXPECT_EQ(json["suggestion"]["distance"], 15);

  // The CSV file is the JSON's period table, each cell the same text as in the JSON file.
  const std::string jsonText = readFile(dir.file("run.json"));
  std::istringstream csv(readFile(dir.file("run.csv")));
  std::getline(csv, line);
  EXPECT_EQ(line, "number,maxAt,minAt,imax,imin,k,a,kAlt,aAlt\r");
  for (const Json& period : periods) {
    ASSERT_TRUE(std::getline(csv, line));
    ASSERT_TRUE(line.ends_with('\r'));
    std::istringstream cells(line.substr(0, line.size() - 1));
    std::string cell;
    // items() walks the members in the order of the file, which is also the order of the CSV
    // columns, so each name meets its own cell.
    for (const auto& [name, value] : period.items()) {
      ASSERT_TRUE(std::getline(cells, cell, ','));
      // The comma or line end after the value stops a short cell from matching the start of a
      // longer number; aAlt, the last member, has no comma. The search covers the whole file, so
      // the comparison of values below is what ties the cell to this period.
      EXPECT_NE(jsonText.find("\"" + name + "\": " + cell + (name == "aAlt" ? "\n" : ",\n")), std::string::npos)
          << name << " " << cell;
      if (value.is_number_integer()) {
        EXPECT_EQ(cell, value.dump());
      }
      EXPECT_EQ(std::strtod(cell.c_str(), nullptr), value.get<double>()) << name;
    }
    // No cell may follow the last member; the check after the loop does the same for rows.
    EXPECT_FALSE(std::getline(cells, cell));
  }
  EXPECT_FALSE(std::getline(csv, line));

  // A missing module is printed and not raised with GTEST_SKIP, which would leave the test before
  // the spreadsheet check.
  if (commandSucceeds(kPython + " -c 'import jsonschema'")) {
    EXPECT_TRUE(commandSucceeds(
        kPython + " -c 'import json, jsonschema, sys; jsonschema.validate(json.load(open(sys.argv[1])), " +
        "json.load(open(sys.argv[2])), jsonschema.Draft202012Validator)' " + dir.file("run.json") + " " + kSource +
        "/doc/standwave.schema.json"));
  } else {
    std::cout << "[ SKIPPED  ] the schema check: " << kPython
              << " has no jsonschema (apt-get install python3-jsonschema)\n";
  }

  if (commandSucceeds("command -v ssconvert")) {
    // Read in the C locale, where the decimal separator is the CSV's dot.
    ASSERT_TRUE(commandSucceeds("LC_ALL=C ssconvert " + dir.file("run.csv") + " " + dir.file("run.gnumeric")));
    // A .gnumeric file is gzip-compressed XML, so it can be unpacked and searched as text.
    ASSERT_TRUE(commandSucceeds("zcat " + dir.file("run.gnumeric") + " > " + dir.file("run.xml")));
    const std::string sheet = readFile(dir.file("run.xml"));
    // Captures row, column, value type and text of a cell. Rows and columns count from 0, so sheet
    // row 1 is the first period.
    const std::regex cell("<gnm:Cell Row=\"([0-9]+)\" Col=\"([0-9]+)\" ValueType=\"([0-9]+)\">([^<]*)<");
    int cells = 0;
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), cell); it != std::sregex_iterator(); ++it) {
      const std::size_t row = std::stoul((*it)[1]);
      const std::size_t column = std::stoul((*it)[2]);
      ++cells;
      if (row == 0) continue;                                                             // the column names
      EXPECT_EQ((*it)[3], "40") << "not a number: row " << row << ", column " << column;  // 40: a float, 60: text
      const Json& period = periods.at(row - 1);
      // An ASSERT, because the std::next below would run past the end for a column beyond the
      // period's members.
      ASSERT_LT(column, period.size());
      EXPECT_EQ(std::strtod((*it)[4].str().c_str(), nullptr),
                std::next(period.begin(), static_cast<std::ptrdiff_t>(column))->get<double>())
          << row << "," << column;
    }
    // One row of names and seven periods, nine columns each: 72 cells. It also fails if the
    // pattern matched nothing, when the loop above would have checked nothing.
    EXPECT_EQ(cells, 8 * 9);
  } else {
    std::cout << "[ SKIPPED  ] the spreadsheet check: no ssconvert (apt-get install gnumeric)\n";
  }
}

// Deep contrasts give negative attenuations and deviations, warnings, and with
// --step the wavelength and positions: all the optional parts, still valid.
TEST_F(Export, EveryOptionalPartStaysWithinTheSchema) {
  std::string deep = "deep\r\n0\r\n";
  for (int i = 0; i < 200; ++i) {
    char reading[32];
    // Swings between 50 at i = 0, 25, 50 and so on and 150 halfway between them, a much deeper
    // contrast than the example's.
    std::snprintf(reading, sizeof reading, "%.4f\r\n", 100.0 - 50.0 * std::cos(2.0 * 3.14159265 * i / 25.0));
    deep += reading;
  }
  writeFile(dir.file("deep.txt"), deep);
  const ProgramResult result = run({"--step", "0.2", "--json", "deep.json", "--csv", "deep.csv", "--guide", "WR-90",
                                    "--frequency", "9.4", "--wall", "copper"},
                                   "5\n20\ndeep.txt\nr.txt\np.txt\n");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const Json json = Json::parse(readFile(dir.file("deep.json")));
  // 25 samples of 0.2 mm between minima: a guide wavelength of 10 mm, far from the 44.5 mm of theory,
  // as the fit of the whole pattern measures it.
  const Json& theory = json["theory"];
  EXPECT_EQ(theory["guide"]["name"], "WR-90");
  // The theory by hand: the free-space wavelength at 9.4 GHz is 31.893 mm and the TE10 cutoff
  // wavelength of WR-90 is 2 * 22.86 = 45.72 mm, so the guide wavelength is 31.893 / sqrt(1 -
  // (31.893 / 45.72)^2) = 44.511 mm.
  EXPECT_NEAR(theory["guideWavelengthMm"].get<double>(), 44.511, 0.0005);
  EXPECT_NEAR(theory["measuredGuideWavelengthMm"]["value"].get<double>(), 10.0, 0.01);
  EXPECT_EQ(theory["measuredGuideWavelengthMm"]["source"], "fit");
  EXPECT_EQ(theory["measuredGuideWavelengthMm"]["value"], json["fit"]["guideWavelength"]["mm"]["value"]);
  // Measured minus theory, about -34.5 mm; over 44.511 that is the -78 % of the warning below.
  EXPECT_NEAR(theory["wavelengthDifference"]["mm"].get<double>(), 10.0 - 44.511, 0.01);
  // The search stops after "9.99" because the fit comes out slightly under 10 mm and its further
  // digits are not fixed here.
  EXPECT_NE(result.errors.find("standwave: warning: the measured guide wavelength 9.99"), std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find("mm differs from the TE10 44.511 mm by -78 %"), std::string::npos) << result.errors;
  // A pure cosine is a square-law detector's pattern, not a linear one's; the theory's warning follows.
  EXPECT_EQ(json["warnings"][json["warnings"].size() - 2]["code"], "detector-law");
  EXPECT_EQ(json["warnings"].back()["code"], "wavelength-mismatch");
  EXPECT_TRUE(json["fit"]["converged"].get<bool>());
  EXPECT_EQ(json["warnings"][0]["code"], "contrast-above-reflection");
  EXPECT_LT(json["series"]["direct"]["meanA"].get<double>(), 0.0);
  EXPECT_EQ(json["step"]["stepMm"], 0.2);
  // Asked with contains, since a const JSON object must not be indexed with a key it lacks.
  EXPECT_TRUE(json["series"]["direct"].contains("uncertainty"));
  // Reading 1 lies at 0 mm, hence the - 1. The equality is exact, so the program must form the
  // position by the same product of step and index.
  EXPECT_EQ(json["periods"][0]["maxMm"], 0.2 * (json["periods"][0]["maxAt"].get<int>() - 1));
  // With --step the table gains two columns at its end; the others keep their places.
  EXPECT_TRUE(readFile(dir.file("deep.csv")).starts_with("number,maxAt,minAt,imax,imin,k,a,kAlt,aAlt,maxMm,minMm\r\n"));
  // Stands after the other checks because it leaves the test; what was checked above still counts.
  if (!commandSucceeds(kPython + " -c 'import jsonschema'")) GTEST_SKIP() << kPython << " has no jsonschema";
  EXPECT_TRUE(commandSucceeds(kPython +
                              " -c 'import json, jsonschema, sys; jsonschema.validate(json.load(open(sys.argv[1])), " +
                              "json.load(open(sys.argv[2])), jsonschema.Draft202012Validator)' " +
                              dir.file("deep.json") + " " + kSource + "/doc/standwave.schema.json"));
}

// With --smooth the walk goes over the smoothed readings: the report holds
// their extremes, the JSON file the window and them, within the schema; a
// window wider than the readings is narrowed to fit.
TEST_F(Export, SmoothedReadingsAreWhatThePeriodsAreCutFrom) {
  std::string noisy = "noisy\r\n0\r\n";
  for (int i = 0; i < 300; ++i) {
    char reading[32];
    // A saw-tooth of +-1 on a ripple of +-10: every other step goes the wrong way.
    std::snprintf(reading, sizeof reading, "%.4f\r\n",
                  100.0 + 10.0 * std::cos(2.0 * 3.14159265 * i / 40.0) + (i % 2 == 0 ? 1.0 : -1.0));
    noisy += reading;
  }
  writeFile(dir.file("noisy.txt"), noisy);
  const ProgramResult result = run({"--smooth", "11", "--json", "n.json"}, "10\n20\nnoisy.txt\nr.txt\np.txt\n");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const Json json = Json::parse(readFile(dir.file("n.json")));
  EXPECT_EQ(json["smoothing"]["window"], 11);
  // The window asked for and the one applied are reported apart; they differ when the readings are
  // too few, as in the second run below.
  EXPECT_EQ(json["smoothing"]["windowUsed"], 11);
  EXPECT_EQ(json["smoothing"]["suggested"], false);
  const Json& smoothed = json["smoothing"]["readings"];
  // One smoothed value for each of the 300 readings, so maxAt and minAt index this array just as
  // they do the raw one. The 0 on the file's second line does not limit how many are read.
  ASSERT_EQ(smoothed.size(), 300U);
  // Seven whole ripples of 40 readings take up 280 of the 300.
  ASSERT_EQ(json["periods"].size(), 7U);
  for (const Json& period : json["periods"]) {
    // Exact equality: the period's extremes are the smoothed values themselves, not the raw
    // readings at the same places.
    EXPECT_EQ(period["imax"], smoothed[period["maxAt"].get<std::size_t>() - 1]);
    EXPECT_EQ(period["imin"], smoothed[period["minAt"].get<std::size_t>() - 1]);
    // The saw-tooth is gone: the extremes lie near the ripple's own.
    EXPECT_NEAR(period["imax"].get<double>(), 110.0, 0.6);
    EXPECT_NEAR(period["imin"].get<double>(), 90.0, 0.6);
  }
  const std::string report = readFile(dir.file("r.txt"));
  EXPECT_NE(report.find("numere periodice: 7"), std::string::npos) << report;
  // Without smoothing the saw-tooth breaks every fall: no fall of 10 steps, no period.
  EXPECT_EQ(run({}, "10\n20\nnoisy.txt\nr2.txt\np2.txt\n").exitCode, 200);

  ASSERT_EQ(run({"--smooth", "797", "--json", "w.json"}, "10\n20\nnoisy.txt\nr.txt\np.txt\n").exitCode, 0);
  const Json wide = Json::parse(readFile(dir.file("w.json")));
  EXPECT_EQ(wide["smoothing"]["window"], 797);
  // 299 is the largest odd number that fits within 300 readings.
  EXPECT_EQ(wide["smoothing"]["windowUsed"], 299);
  if (!commandSucceeds(kPython + " -c 'import jsonschema'")) GTEST_SKIP() << kPython << " has no jsonschema";
  EXPECT_TRUE(commandSucceeds(kPython +
                              " -c 'import json, jsonschema, sys; jsonschema.validate(json.load(open(sys.argv[1])), " +
                              "json.load(open(sys.argv[2])), jsonschema.Draft202012Validator)' " + dir.file("n.json") +
                              " " + kSource + "/doc/standwave.schema.json"));
}

// A lossless line ending in a known load, recorded with a linear detector on
// either axis direction, and the short's minimum inside the record: the JSON
// file's impedance holds the load within its uncertainty, in the schema.
TEST_F(Export, TheLoadsImpedanceComesBackFromTheShortsMinimum) {
  const std::complex<double> load(1.5, 0.8);
  // Reflection of a load normalised to the guide: (0.5 + 0.8j) / (2.5 + 0.8j), about 0.274 +
  // 0.232j, which is 0.359 at 40.3 degrees.
  const std::complex<double> gamma = (load - 1.0) / (load + 1.0);
  const double wavelength = 44.511;
  const double step = 0.5;
  const double shortMinimum = 100.0;
  for (const bool towardLoad : {false, true}) {
    // The load's plane a whole number of half wavelengths beyond the record, on the load's side.
    const double plane = shortMinimum + (towardLoad ? 5.0 : -5.0) * wavelength / 2.0;
    // Fixed seeds repeat the same noise on each run. The standard fixes the sequence of mt19937
    // but not the method of normal_distribution, so another standard library may give other noise.
    std::mt19937 random(towardLoad ? 7U : 5U);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::string text = "Ghid WR-90, sarcina 1.5+0.8j\r\n1\r\n";
    for (int i = 0; i < 400; ++i) {
      const double z = i * step;
      // The distance from the load's plane, positive for either direction: at z = 0 it is 211.28
      // mm towards the load and 11.28 mm towards the generator.
      const double l = towardLoad ? plane - z : z - plane;
      // Magnitude of the incident wave plus the reflected one, as a linear detector sees it. The
      // phase makes a full turn every half wavelength, and the value swings between 0.641 and
      // 1.359.
      const double reading =
          std::abs(1.0 + gamma * std::exp(std::complex<double>(0.0, -4.0 * std::numbers::pi * l / wavelength)));
      char line[32];
      std::snprintf(line, sizeof line, "%.6f\r\n", reading * (1.0 + noise(random)));
      text += line;
    }
    // The second pass overwrites the file, and the runs after the loop read what that pass left.
    writeFile(dir.file("load.txt"), text);
    std::vector<std::string> arguments{"--json", "load.json", "--step", "0.5",         "--short-minimum",
                                       "100",    "--guide",   "WR-90",  "--frequency", "9.4"};
    // The option is left out for the other direction, which also checks that the generator is the
    // default.
    if (towardLoad) arguments.insert(arguments.end(), {"--axis-toward", "load"});
    const ProgramResult result = run(arguments, "15\n10\nload.txt\nr.txt\np.txt\n");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const Json json = Json::parse(readFile(dir.file("load.json")));
    const Json& z = json["fit"]["loadImpedance"];
    for (const auto& [part, truth] : {std::pair{"real", load.real()}, std::pair{"imag", load.imag()}}) {
      const double value = z[part]["value"].get<double>();
      // The tolerance is the program's own: the true value must lie within three of the standard
      // uncertainties it reports, so an uncertainty stated too small fails as well.
      EXPECT_LT(std::abs(value - truth), 3.0 * z[part]["standardUncertainty"].get<double>())
          << part << " " << value << (towardLoad ? " towards the load" : " towards the generator");
    }
    EXPECT_EQ(json["fit"]["axisToward"], towardLoad ? "load" : "generator");
    // 376.73 ohm of free space times 44.511 / 31.893, the guide wavelength over the free-space
    // one, gives 525.78.
    EXPECT_NEAR(z["ohms"]["referenceOhm"].get<double>(), 525.78, 0.01);  // WR-90's TE10 wave impedance at 9.4 GHz
    EXPECT_NEAR(json["fit"]["loadReflectionPhaseDeg"]["value"].get<double>(),
                std::arg(gamma) * 180.0 / std::numbers::pi, 1.0);
    if (commandSucceeds(kPython + " -c 'import jsonschema'")) {
      EXPECT_TRUE(commandSucceeds(
          kPython + " -c 'import json, jsonschema, sys; jsonschema.validate(json.load(open(sys.argv[1])), " +
          "json.load(open(sys.argv[2])), jsonschema.Draft202012Validator)' " + dir.file("load.json") + " " + kSource +
          "/doc/standwave.schema.json"));
    }
  }
  // The Smith chart comes last, guarded like every output, and faults at its own sites.
  const std::vector<std::string> smith{"--step", "0.5", "--short-minimum", "100", "--json", "s.json", "--csv", "s.csv"};
  const struct {
    std::string name;
    int code;
    const char* message;
    const char* explanation;
  } faults[] = {
      {"s.csv", 5, "Runtime error 005 at 0001:0090.\r\n", "the Smith chart 's.csv' would replace the CSV file"},
      {"s.json", 5, "Runtime error 005 at 0001:0090.\r\n", "the Smith chart 's.json' would replace the JSON file"},
      {"/dev/full", 101, "Runtime error 101 at 0001:0091.\r\n",
       "cannot write the Smith chart '/dev/full': No space left on device"},
  };
  for (const auto& fault : faults) {
    if (testingWindowsBuild() && fault.name == "/dev/full") continue;
    // Copied for each row, since the options added would otherwise pile up in the shared list.
    std::vector<std::string> arguments = smith;
    arguments.insert(arguments.end(), {"--smith", fault.name});
    const ProgramResult result = run(arguments, "15\n10\nload.txt\nr.txt\np.txt\n");
    EXPECT_EQ(result.exitCode, fault.code) << fault.name;
    EXPECT_TRUE(result.output.ends_with(fault.message)) << result.output;
    EXPECT_NE(result.errors.find(fault.explanation), std::string::npos) << result.errors;
  }
  std::vector<std::string> arguments = smith;
  arguments.insert(arguments.end(), {"--smith", "smith.svg"});
  ASSERT_EQ(run(arguments, "15\n10\nload.txt\nr.txt\np.txt\n").exitCode, 0);
  const std::string svg = readFile(dir.file("smith.svg"));
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg.substr(0, 80);
  EXPECT_NE(svg.find("class=\"load\""), std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));

  // Walls that lose so much that |G| referred to the load comes to 1 or more: no impedance.
  const ProgramResult lossy = run({"--json", "lossy.json", "--step", "0.5", "--short-minimum", "100", "--guide",
                                   "WR-90", "--frequency", "9.4", "--wall-conductivity", "10"},
                                  "15\n10\nload.txt\nr.txt\np.txt\n");
  ASSERT_EQ(lossy.exitCode, 0) << lossy.errors;
  EXPECT_NE(lossy.errors.find("standwave: warning: the load's impedance could not be read: its reflection comes to 1 "
                              "or more at the load\n"),
            std::string::npos)
      << lossy.errors;
  EXPECT_FALSE(Json::parse(readFile(dir.file("lossy.json")))["fit"].contains("loadImpedance"));

  // Readings without two periods give no guide wavelength: a warning, and no impedance.
  writeFile(dir.file("short.txt"), "short\r\n1\r\n1\r\n3\r\n1\r\n2\r\n");
  const ProgramResult flat =
      run({"--json", "short.json", "--step", "0.5", "--short-minimum", "1"}, "1\n10\nshort.txt\nr.txt\np.txt\n");
  ASSERT_EQ(flat.exitCode, 0) << flat.errors;
  EXPECT_NE(flat.errors.find("standwave: warning: the load's impedance could not be read: it needs a guide wavelength, "
                             "and the readings show none\n"),
            std::string::npos)
      << flat.errors;
  EXPECT_FALSE(Json::parse(readFile(dir.file("short.json")))["fit"].contains("loadImpedance"));
}

TEST_F(Export, FaultsOfTheJsonAndCsvFilesComeAfterEveryOtherFile) {
  // Rows whose site ends in 60 or 61 fault in the JSON file, those in 70 or 71 in the CSV file.
  // "./waveguide.txt" shows that the check looks beyond the spelling of a name. jsonComplete marks
  // the rows where run.json was finished before the CSV file failed; it is false for the chart row
  // because that one asks for no JSON file.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
    const char* explanation;
    bool jsonComplete;
  } cases[] = {
      {{"--json", "report.txt"},
       "Runtime error 005 at 0001:0060.\r\n",
       "the JSON file 'report.txt' would replace the report",
       false},
      {{"--json", "./waveguide.txt"},
       "Runtime error 005 at 0001:0060.\r\n",
       "the JSON file './waveguide.txt' would replace the measurement file",
       false},
      {{"--json", "plot.txt"},
       "Runtime error 005 at 0001:0060.\r\n",
       "the JSON file 'plot.txt' would replace the plot file",
       false},
      {{"--chart", "c.svg", "--json", "c.svg"},
       "Runtime error 005 at 0001:0060.\r\n",
       "the JSON file 'c.svg' would replace the chart",
       false},
      {{"--json", "sub"},
       "Runtime error 005 at 0001:0060.\r\n",
       "cannot create the JSON file 'sub': Is a directory",
       false},
      {{"--json", "/dev/full"},
       "Runtime error 101 at 0001:0061.\r\n",
       "cannot write the JSON file '/dev/full': No space left on device",
       false},
      {{"--json", "run.json", "--csv", "run.json"},
       "Runtime error 005 at 0001:0070.\r\n",
       "the CSV file 'run.json' would replace the JSON file",
       true},
      {{"--json", "run.json", "--csv", "report.txt"},
       "Runtime error 005 at 0001:0070.\r\n",
       "the CSV file 'report.txt' would replace the report",
       true},
      {{"--chart", "c.svg", "--csv", "c.svg"},
       "Runtime error 005 at 0001:0070.\r\n",
       "the CSV file 'c.svg' would replace the chart",
       false},
      {{"--json", "run.json", "--csv", "none/run.csv"},
       "Runtime error 003 at 0001:0070.\r\n",
       "a folder in the path of the CSV file 'none/run.csv' does not exist",
       true},
      {{"--json", "run.json", "--csv", "/dev/full"},
       "Runtime error 101 at 0001:0071.\r\n",
       "cannot write the CSV file '/dev/full': No space left on device",
       true},
  };
  // A lambda called on the spot, so that the reference can be const though it needs a run first.
  // It is written under another name than run.json, so the comparison below also requires that the
  // content not depend on the file's name.
  const std::string complete = [&] {
    EXPECT_EQ(run({"--json", "complete.json"}).exitCode, 0);
    return readFile(dir.file("complete.json"));
  }();
  for (const auto& c : cases) {
    const std::string name = c.arguments[1] + " " + c.arguments.back();
    if (testingWindowsBuild() && c.arguments.back() == "/dev/full") {
      std::cout << "[ SKIPPED  ] " << name << ": not on Windows: no /dev/full\n";
      continue;
    }
    // Removes what an earlier row left, so a complete run.json can come from the present run
    // alone. The result is ignored because the file may not exist.
    std::remove(dir.file("run.json").c_str());
    const ProgramResult result = run(c.arguments);
    // All five prompts stand before the error, so these faults come after the dialogue and not
    // when the options are read.
    EXPECT_EQ(result.output, promptsUpTo(5) + c.message) << name;
    EXPECT_EQ(result.errors, std::string("standwave: ") + c.explanation + "\n") << name;
    // The report and the plot must be whole even when their own names were given for the JSON or
    // CSV file.
    EXPECT_EQ(readFile(dir.file("report.txt")), golden("waveguide.report")) << name;
    EXPECT_EQ(readFile(dir.file("plot.txt")), golden("waveguide.plot")) << name;
    if (c.jsonComplete) {
      EXPECT_EQ(readFile(dir.file("run.json")), complete) << name;
    }
  }
  // One row named the measurement file as its JSON output; its content must be unchanged.
  EXPECT_EQ(readFile(dir.file("waveguide.txt")), readFile(kSource + "/examples/waveguide.txt"));
}

TEST_F(Export, ATerminalHearsOfEveryFileWritten) {
  SKIP_ON_WINDOWS("a pseudo-terminal under wine is no Windows console");
  // The options are given in another order than the message lists the files: chart, JSON, CSV
  // follows the program's order and not the command line's.
  const ProgramResult result = runProgram({.input = kAnswers,
                                           .workDir = dir.path(),
                                           .arguments = {"--csv", "run.csv", "--json", "run.json", "--chart", "c.svg"},
                                           .errorsToTerminal = true});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(
      result.errors,
      "standwave: 7 periods, mean attenuation 1.0013E-01 dB/cm \xC2\xB1 1.6E-04 (95 %, scatter of 7 periods), relative "
      "deviation 0.16 %; the fit gives 1.0002E-01 dB/cm \xC2\xB1 9.0E-05 (95 %); wrote report.txt, plot.txt, "
      "c.svg, run.json "
      "and run.csv\r\n");
}

TEST_F(Export, AFaultRunLeavesExistingFilesAsTheyWere) {
  // Each fault strikes before the JSON file's turn: a missing measurement file, a length of 0, a
  // chart that cannot be written, a folder given as the plot file. The last row uses names that do
  // not exist yet, to show that a failed run does not create them either.
  const struct {
    std::vector<std::string> arguments;
    const char* answers;
    int exitCode;
  } cases[] = {
      {{"--json", "run.json", "--csv", "run.csv"}, "10\n20\nmissing.txt\n", 2},
      {{"--json", "run.json", "--csv", "run.csv"}, "10\n0\nwaveguide.txt\nreport.txt\n", 200},
      {{"--chart", "/dev/full", "--json", "run.json", "--csv", "run.csv"}, kAnswers.c_str(), 101},
      {{"--json", "run.json", "--csv", "run.csv"}, "10\n20\nwaveguide.txt\nreport.txt\nsub\n", 5},
      {{"--json", "fresh.json", "--csv", "fresh.csv"}, "10\n20\nmissing.txt\n", 2},
  };
  for (const auto& c : cases) {
    if (testingWindowsBuild() && c.arguments[1] == "/dev/full") continue;
    // Written anew before each run, so a row that damaged them cannot affect the next one's
    // result.
    writeFile(dir.file("run.json"), "old json");
    writeFile(dir.file("run.csv"), "old csv");
    const ProgramResult result = run(c.arguments, c.answers);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.answers;
    EXPECT_EQ(readFile(dir.file("run.json")), "old json") << c.answers;
    EXPECT_EQ(readFile(dir.file("run.csv")), "old csv") << c.answers;
    EXPECT_FALSE(fileExists(dir.file("fresh.json")));
    EXPECT_FALSE(fileExists(dir.file("fresh.csv")));
  }
}

}  // namespace
}  // namespace standwave_test
