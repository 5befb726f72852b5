// End-to-end: a batch over several measurement files, its outputs against
// single runs, its summary, and the batches it refuses before writing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#include "support/run_program.h"

namespace standwave_test {
namespace {

// Runs the whole program in a scratch folder, mostly in batch mode, and checks its exit code, its
// two output streams and the files it leaves. Many expected files are not stored: a single run
// with the same options writes them, and the batch must match it byte for byte. Some tests put
// links, directories or manifests in the way of outputs. Others use a named pipe as a measurement
// file, which holds the batch between two files while the test changes the folder. The last kills
// batches at random moments and sorts what is left into old and new.
const std::string kSource = STANDWAVE_SOURCE_DIR;

// Gives each test its own folder with two example measurements and an empty folder named out. The
// program runs inside that folder, so arguments and messages use relative names, while the test
// reaches the same files through dir.file.
class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(dir.file("waveguide.txt"), readFile(kSource + "/examples/waveguide.txt"));
    writeFile(dir.file("falling_start.txt"), readFile(kSource + "/examples/falling_start.txt"));
    ::mkdir(dir.file("out").c_str(), 0755);
  }
  // Takes the arguments by value and moves them on, so a caller can keep its own vector and extend
  // it for a later run.
  ProgramResult run(std::vector<std::string> arguments) {
    return runProgram({.workDir = dir.path(), .arguments = std::move(arguments)});
  }
  TempDir dir;
};

// Opens the pipe at `path` for writing once the batch opens it for reading.
// A batch that ended without reading it (a crash, an early refusal) would
// leave a plain open waiting for ever: after 60 s this gives up, lets any
// late reader see the pipe's end, and returns -1.
int openPipeForTheBatch(const std::string& path) {
  // 6000 tries with 10 ms between them make up the 60 s.
  for (int tries = 0; tries < 6000; ++tries) {
    // With O_NONBLOCK, opening a pipe for writing fails at once while nobody has it open for
    // reading. The first success therefore tells that the batch has reached this file.
    const int pipe = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    // Blocking mode is restored before the pipe is handed over, so that one write can pass more
    // than the pipe's buffer holds, waiting for the batch to read instead of stopping short.
    if (pipe >= 0) {
      ::fcntl(pipe, F_SETFL, ::fcntl(pipe, F_GETFL) & ~O_NONBLOCK);
      return pipe;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::close(::open(path.c_str(), O_RDWR | O_NONBLOCK));
  // The open for both directions above needs no partner on Linux. It releases a reader waiting in
  // its own open, and closing it ends that reader's input, so a caller can join its batch thread
  // after getting -1.
  return -1;
}

// Debian's Python, where python3-jsonschema installs.
const std::string kPython = "/usr/bin/python3";

// Whether the summary.json at `path` keeps to its schema; true (and said on
// standard output) where the validator is not installed.
bool keepsToTheSummarySchema(const std::string& path) {
  // A missing interpreter and a missing module both give a nonzero status here, so either one
  // skips the check.
  if (std::system((kPython + " -c 'import jsonschema' >/dev/null 2>&1").c_str()) != 0) {
    std::cout << "[ SKIPPED  ] the summary's schema check: " << kPython
              << " has no jsonschema (apt-get install python3-jsonschema)\n";
    return true;
  }
  // The first argument after the script is the summary, the second the schema. A mismatch raises a
  // Python exception, which ends the interpreter with a nonzero status and makes this function
  // return false.
  const std::string check = kPython +
                            " -c 'import json, jsonschema, sys; jsonschema.validate(json.load(open(sys.argv[1])), "
                            "json.load(open(sys.argv[2])), jsonschema.Draft202012Validator)' " +
                            path + " " + kSource + "/doc/standwave-summary.schema.json";
  return std::system(check.c_str()) == 0;
}

TEST_F(Batch, WritesWhatSingleRunsWriteThenASummaryAndTellsOfAFailedFile) {
  // An output there before, longer than the new one: rewritten, then cut at its end.
  writeFile(dir.file("out/waveguide.plot.txt"), std::string(100000, 'x'));
  // The missing file stands between two good ones, so the test also shows that the batch goes on
  // after a failure.
  const ProgramResult batch = run({"batch", "--distance", "10", "--length", "20", "--out", "out", "--chart", "--json",
                                   "--csv", "waveguide.txt", "missing.txt", "falling_start.txt"});
  // A failed file gives exit code 1 and a line on standard error with the file's name in front;
  // standard output stays empty.
  EXPECT_EQ(batch.exitCode, 1);
  EXPECT_EQ(batch.output, "");
  EXPECT_EQ(batch.errors,
            "standwave: missing.txt: Runtime error 002 at 0002:0010. measurement file 'missing.txt' does not exist\n");
  for (const std::string stem : {"waveguide", "falling_start"}) {
    // The single run writes into the working folder under the same bare names that the batch uses
    // in out. The names must agree because a report begins with its own file name, without the
    // folder.
    const ProgramResult single =
        run({"--distance", "10", "--length", "20", "--input", stem + ".txt", "--report", stem + ".report.txt", "--plot",
             stem + ".plot.txt", "--chart", stem + ".svg", "--json", stem + ".json", "--csv", stem + ".csv"});
    // Stops here on failure, since the comparisons below would otherwise be made against files
    // that were not written.
    ASSERT_EQ(single.exitCode, 0);
    for (const std::string suffix : {".report.txt", ".plot.txt", ".svg", ".json", ".csv"})
      EXPECT_EQ(readFile(dir.file("out/" + stem + suffix)), readFile(dir.file(stem + suffix))) << stem << suffix;
  }
  // A file that cannot be opened must not leave an empty report behind.
  EXPECT_FALSE(fileExists(dir.file("out/missing.report.txt")));

  const std::string csv = readFile(dir.file("out/summary.csv"));
  EXPECT_TRUE(csv.starts_with("file,header,headerNumber,periods,meanK,meanA,"));
  // The measurement's header is quoted because it contains commas. The three commas at the row's
  // end stand for empty warnings, errorNumber and error cells.
  EXPECT_NE(csv.find("\r\nwaveguide.txt,\"Ghid WR-90, sectiune cu fanta, 0.1 dB/cm, L = 20 cm\",480,7,"
                     "0.1790275370009886,0.10013137061581158,6.646157574453569e-05,0.09996874499847651,"
                     "0.10029399623314665,0.16258336131248405,0.10001826827424692,4.559383866478407e-05,"
                     "0.09992867771382669,0.10010785883466716,0.17917681131978025,1.4365783369445837,,,\r\n"),
            std::string::npos)
      << csv;
  // A failed file keeps its row: the figures between its name and the error number are left empty,
  // so the columns still line up.
  EXPECT_NE(csv.find("\r\nmissing.txt,,,,,,,,,,,,,,,,,2,measurement file 'missing.txt' does not exist\r\n"),
            std::string::npos);
  const auto json = nlohmann::json::parse(readFile(dir.file("out/summary.json")));
  // The size must be right before the entries are indexed, because reading a const JSON array past
  // its end is undefined.
  ASSERT_EQ(json["files"].size(), 3U);
  EXPECT_EQ(json["files"][0]["periods"], 7);
  // Index 1 is the upper bound, the same figure as in the CSV row above. Exact comparison works
  // because the printed digits read back as the same double.
  EXPECT_EQ(json["files"][0]["interval95"][1], 0.10029399623314665);
  EXPECT_TRUE(json["files"][0]["warnings"].empty());
  // The failed file holds its place in the list, so falling_start.txt stays third, at index 2.
  EXPECT_EQ(json["files"][1]["error"]["number"], 2);
  EXPECT_EQ(json["files"][2]["file"], "falling_start.txt");
  EXPECT_EQ(json["files"][2]["periods"], 5);
  EXPECT_NE(readFile(dir.file("out/summary.svg")).find("</svg>"), std::string::npos);
  EXPECT_TRUE(keepsToTheSummarySchema(dir.file("out/summary.json")));

  // Tries the option=value spelling and a batch without --out, whose outputs go to the working
  // folder. With no failed file the exit code is 0.
  const ProgramResult allFine = run({"batch", "--distance=10", "--length=20", "waveguide.txt"});
  EXPECT_EQ(allFine.exitCode, 0);
  EXPECT_EQ(readFile(dir.file("waveguide.report.txt")), readFile(dir.file("out/waveguide.report.txt")));
}

TEST_F(Batch, TellsOfEachFileAndSummarizesItInTheFilesOrder) {
  // The fits are computed beside the runs of the next files; what is said of
  // each file and its summary row still come in the order given. Files with
  // warnings, without, and failing ones, mixed.
  // The example's first 150 readings: two periods, and a warning of it.
  std::istringstream example(readFile(dir.file("waveguide.txt")));
  // The first two lines, the header and the number of readings, are read and dropped, because the
  // shortened file gets its own: "few periods" and 150.
  std::string line;
  std::getline(example, line);
  std::getline(example, line);
  std::string few = "few periods\r\n150\r\n";
  // getline removes only the line feed, so a carriage return in the example stays in the line and
  // adding "\n" restores the original ending.
  for (int i = 0; i < 150 && std::getline(example, line); ++i) few += line + "\n";
  const std::string kinds[] = {readFile(dir.file("waveguide.txt")), few, readFile(dir.file("falling_start.txt"))};
  std::vector<std::string> files;
  for (int i = 0; i < 30; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    // The index walks through the kinds out of step with the missing files: files 0, 1 and 2 take
    // kinds 0, 2 and 1, file 3 is missing, file 4 takes kind 2. Of the 30 names, 7 are missing: 3,
    // 7, 11 and so on up to 27.
    if (i % 4 != 3) writeFile(dir.file(name), kinds[(i * 5) % 3]);  // every fourth is missing
    files.push_back(name);
  }
  std::vector<std::string> arguments = {"batch", "--distance", "10", "--length", "20", "--out", "out"};
  std::string expected;
  std::string rows;
  for (const std::string& file : files) {
    // A batch of one file cannot get its order wrong. The messages and rows of 30 such batches,
    // joined in the given order, are what the large batch must produce.
    std::vector<std::string> one = arguments;
    one.push_back(file);
    const ProgramResult alone = run(one);
    expected += alone.errors;
    const std::string csv = readFile(dir.file("out/summary.csv"));
    // Each small batch replaces summary.csv, so what follows the first line end, after the column
    // names, is this file's row alone. It has to be read before the next run.
    rows += csv.substr(csv.find("\r\n") + 2);
  }
  arguments.insert(arguments.end(), files.begin(), files.end());
  const ProgramResult batch = run(arguments);
  EXPECT_EQ(batch.exitCode, 1);
  // Guards the test itself: without a warning among the expected messages, the comparison below
  // would not show that warnings keep their order.
  EXPECT_NE(expected.find(": warning: "), std::string::npos) << "some file has a warning";
  EXPECT_EQ(batch.errors, expected);
  const std::string csv = readFile(dir.file("out/summary.csv"));
  // The column names are cut off here too, so that they are not compared with the joined rows,
  // which have none.
  EXPECT_EQ(csv.substr(csv.find("\r\n") + 2), rows);
}

TEST_F(Batch, SmoothsEachFileAsASingleRunWould) {
  // The smoothing window must reach each file's run; the single run below takes the same 21.
  ASSERT_EQ(run({"batch", "--distance", "10", "--length", "20", "--smooth", "21", "--out", "out", "--chart", "--json",
                 "waveguide.txt"})
                .exitCode,
            0);
  const ProgramResult single = run({"--distance", "10", "--length", "20", "--smooth", "21", "--input", "waveguide.txt",
                                    "--report", "waveguide.report.txt", "--plot", "waveguide.plot.txt", "--chart",
                                    "waveguide.svg", "--json", "waveguide.json"});
  ASSERT_EQ(single.exitCode, 0);
  for (const std::string suffix : {".report.txt", ".plot.txt", ".svg", ".json"})
    EXPECT_EQ(readFile(dir.file("out/waveguide" + suffix)), readFile(dir.file("waveguide" + suffix))) << suffix;
  // Equal files alone would also result if both runs ignored --smooth, so the chart's own text is
  // checked for the window.
  EXPECT_NE(readFile(dir.file("waveguide.svg")).find("smoothed over 21 readings"), std::string::npos);
}

TEST_F(Batch, TheGuideGivesEachFileItsTheoryAndTheSummaryItsColumns) {
  // missing.txt is there to show how a failed file looks when the summary has theory columns.
  const ProgramResult batch = run({"batch", "--distance", "10", "--length", "20", "--out", "out", "--json", "--guide",
                                   "WR-90", "--frequency", "9.4", "--wall", "copper", "waveguide.txt", "missing.txt"});
  EXPECT_EQ(batch.exitCode, 1);
  // Each file's JSON is that of a single run with the same options.
  const ProgramResult single = run({"--distance", "10", "--length", "20", "--input", "waveguide.txt", "--report",
                                    "waveguide.report.txt", "--plot", "waveguide.plot.txt", "--json", "waveguide.json",
                                    "--guide", "WR-90", "--frequency", "9.4", "--wall", "copper"});
  ASSERT_EQ(single.exitCode, 0);
  EXPECT_EQ(readFile(dir.file("out/waveguide.json")), readFile(dir.file("waveguide.json")));
  // The theory is taken from the single run's JSON, and the batch summary must repeat its numbers
  // exactly.
  const auto theory = nlohmann::json::parse(readFile(dir.file("waveguide.json")))["theory"];
  const std::string csv = readFile(dir.file("out/summary.csv"));
  // The three theory columns come after error, so the positions of the earlier columns are the
  // same as without a guide.
  EXPECT_TRUE(
      csv.starts_with("file,header,headerNumber,periods,meanK,meanA,standardError,interval95Low,"
                      "interval95High,deviationPercent,fitA,fitStandardUncertainty,fitInterval95Low,fitInterval95High,"
                      "fitReflection,fitVswr,warnings,errorNumber,error,guideWavelengthTheoryMm,"
                      "wallAttenuationDbPerCm,attenuationOverWallLoss\r\n"))
      << csv;
  // The warning is followed by two empty error cells, then the theory. The last figure is the mean
  // attenuation over the wall's: 0.10013137 / 0.00114762 is about 87.25.
  EXPECT_NE(csv.find(",attenuation-above-walls,,,44.5108063993017,0.0011476184643553526,87.25144612591956\r\n"),
            std::string::npos)
      << csv;
  // The failed file's row ends in three empty cells for the theory columns, which keeps it as wide
  // as the others.
  EXPECT_NE(csv.find("\r\nmissing.txt,,,,,,,,,,,,,,,,,2,measurement file 'missing.txt' does not exist,,,\r\n"),
            std::string::npos);
  const auto json = nlohmann::json::parse(readFile(dir.file("out/summary.json")));
  EXPECT_EQ(json["files"][0]["theory"]["wallAttenuationDbPerCm"], theory["wallAttenuationDbPerCm"]);
  EXPECT_EQ(json["files"][0]["theory"]["attenuationOverWallLoss"], theory["attenuationOverWallLoss"]);
  // In JSON the failed file has no theory key at all, where the CSV has empty cells.
  EXPECT_FALSE(json["files"][1].contains("theory"));
  EXPECT_TRUE(keepsToTheSummarySchema(dir.file("out/summary.json")));
}

TEST_F(Batch, AFaultInAFilesRunEndsThatRunAndOneInTheSummaryTheBatch) {
  ::mkdir(dir.file("out/falling_start.plot.txt").c_str(), 0755);
  ::mkdir(dir.file("out/summary.svg").c_str(), 0755);
  // Two directories now stand where outputs should go: one at the first file's plot, one at the
  // summary chart. Neither can be created as a file, which gives one fault inside a file's run and
  // one in the batch itself.
  const ProgramResult result =
      run({"batch", "--distance", "10", "--length", "20", "--out", "out", "falling_start.txt", "waveguide.txt"});
  // The summary's fault decides the exit code: 5, and not the 1 that a failed file alone gives. It
  // also puts the error line on standard output.
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.output, "Runtime error 005 at 0001:0080.\r\n");
  EXPECT_EQ(result.errors,
            "standwave: falling_start.txt: Runtime error 005 at 0001:0030. cannot create the plot file "
            "'falling_start.plot.txt': Is a directory\n"
            "standwave: cannot create the batch summary 'out/summary.svg': Is a directory\n");
  // The report comes before the plot in a run, so it is kept although the plot failed.
  EXPECT_TRUE(readFile(dir.file("out/falling_start.report.txt")).starts_with("falling_start.report.txt"));
  // The second file ran normally after the first one's fault.
  EXPECT_NE(readFile(dir.file("out/waveguide.plot.txt")), "");
  // The fault inside the run is recorded in the row as number 5 with its message.
  EXPECT_NE(
      readFile(dir.file("out/summary.csv")).find("\r\nfalling_start.txt,,,,,,,,,,,,,,,,,5,cannot create the plot file"),
      std::string::npos);
  // The table and the JSON summary are still there although the chart could not be created.
  EXPECT_TRUE(fileExists(dir.file("out/summary.json")));
}

TEST_F(Batch, APersonAtATerminalSeesItsProgress) {
  SKIP_ON_WINDOWS("a pseudo-terminal under wine is no Windows console");
  // Standard error is connected to a terminal for this run, which is what turns the progress line
  // on.
  const ProgramResult result = runProgram({.workDir = dir.path(),
                                           .arguments = {"batch", "--distance", "10", "--length", "20", "--out", "out",
                                                         "waveguide.txt", "missing.txt", "falling_start.txt"},
                                           .errorsToTerminal = true});
  EXPECT_EQ(result.exitCode, 1);
  // Each file's line over the one before, cleared at the end; the failure's
  // own line clears the progress line first and stays.
  EXPECT_EQ(result.errors,
            "\rstandwave: batch 1 of 3 files, 0 failed, 0:00\x1B[K"
            "\r\x1B[Kstandwave: missing.txt: Runtime error 002 at 0002:0010. measurement file 'missing.txt' does not "
            "exist\r\n"
            "\rstandwave: batch 2 of 3 files, 1 failed, 0:00\x1B[K"
            "\rstandwave: batch 3 of 3 files, 1 failed, 0:00\x1B[K\r\x1B[K");
  // Not at all when standard error is no terminal.
  EXPECT_EQ(run({"batch", "--distance", "10", "--length", "20", "--out", "out", "waveguide.txt"}).errors, "");
}

TEST_F(Batch, RefusesBeforeWritingAnything) {
  ::mkdir(dir.file("other").c_str(), 0755);
  // This differs from waveguide.txt only in folder and extension. Outputs are named after the
  // stem, so both would write waveguide.* and the pair is refused.
  writeFile(dir.file("other/waveguide.dat"), "x");
  // Manifests an output would replace, by its own name or through a link.
  const std::string manifest = "file,distance\n" + dir.file("waveguide.txt") + ",15\n";
  // The first four names are ones the batch itself would write. The last two are harmless as names
  // and become dangerous through the links made next.
  for (const char* name : {"other/summary.csv", "other/waveguide.json", "other/waveguide.report.txt",
                           "other/waveguide.svg", "other/m.csv", "other/n.csv"})
    writeFile(dir.file(name), manifest);
  // The manifest m.csv is reached through a symbolic link named like the JSON summary, and n.csv
  // through a hard link named like the chart. The guard has to recognise the file behind a name,
  // not the name.
  ASSERT_EQ(::symlink("m.csv", dir.file("other/summary.json").c_str()), 0);
  ASSERT_EQ(::link(dir.file("other/n.csv").c_str(), dir.file("other/summary.svg").c_str()), 0);
  // The cases cover a missing folder, two inputs with one stem, outputs that would hit an input or
  // the manifest, and a malformed number. Spellings such as "./other/" and an absolute path must
  // not hide that two names mean the same file. The malformed number exits with 106, the others
  // with 64.
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string errors;
  } cases[] = {
      {{"--out", "nowhere", "waveguide.txt"},
       64,
       "standwave: the output folder 'nowhere' does not exist or is no folder\n"},
      {{"waveguide.txt", "other/waveguide.dat"},
       64,
       "standwave: 'waveguide.txt' and 'other/waveguide.dat' would write the same files (waveguide.*)\n"},
      {{"--out", "other", "waveguide.txt", "other/waveguide.plot.txt"},
       64,
       "standwave: the output 'other/waveguide.plot.txt' would replace a measurement file\n"},
      {{"--out", "out", "waveguide.txt", "./out/waveguide.plot.txt"},
       64,
       "standwave: the output 'out/waveguide.plot.txt' would replace a measurement file\n"},
      {{"--out", "other", "--manifest", "other/summary.csv"},
       64,
       "standwave: the output 'other/summary.csv' would replace the manifest\n"},
      {{"--json", "--out", "other", "--manifest", "other/waveguide.json"},
       64,
       "standwave: the output 'other/waveguide.json' would replace the manifest\n"},
      {{"--out", "other", "--manifest", "./other/waveguide.report.txt"},
       64,
       "standwave: the output 'other/waveguide.report.txt' would replace the manifest\n"},
      {{"--chart", "--out", "other", "--manifest", dir.file("other/waveguide.svg")},
       64,
       "standwave: the output 'other/waveguide.svg' would replace the manifest\n"},
      {{"--out", "other", "--manifest", "other/m.csv"},
       64,
       "standwave: the output 'other/summary.json' would replace the manifest\n"},
      {{"--out", "other", "--manifest", "other/n.csv"},
       64,
       "standwave: the output 'other/summary.svg' would replace the manifest\n"},
      {{"--length", "12,5", "waveguide.txt"},
       106,
       "standwave: '12,5' is not a number (guide length): the decimal separator is a point, as in 12.5\n"},
  };
  // Two cases list a plot file as a measurement. This one must exist with known contents, so that
  // the check after the loop can tell whether it was touched.
  writeFile(dir.file("other/waveguide.plot.txt"), "readings");
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"batch", "--distance", "10"};
    // The case about a malformed length brings its own --length, so the usual 20 is left out
    // there.
    if (c.arguments[0] != "--length") arguments.insert(arguments.end(), {"--length", "20"});
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult result = run(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.errors;
    EXPECT_EQ(result.errors, c.errors);
  }
  // The cases without --out would have written into the working folder, so nothing may appear
  // there either.
  EXPECT_FALSE(fileExists(dir.file("waveguide.report.txt")));
  EXPECT_FALSE(fileExists(dir.file("summary.csv")));
  EXPECT_EQ(readFile(dir.file("other/waveguide.plot.txt")), "readings");
  // The two summary names that are links are read through to m.csv and n.csv, so this also shows
  // that the linked manifests kept their text.
  for (const char* name : {"other/summary.csv", "other/summary.json", "other/summary.svg", "other/waveguide.json",
                           "other/waveguide.report.txt", "other/waveguide.svg"})
    EXPECT_EQ(readFile(dir.file(name)), manifest) << name;
  // An output reached through a link is the file linked to.
  ASSERT_EQ(::symlink("../falling_start.txt", dir.file("out/waveguide.report.txt").c_str()), 0);
  // The link leads to the second measurement, while the output that would hit it belongs to the
  // first. The refusal therefore needs each output compared with the whole list of files, not just
  // with its own input.
  const ProgramResult linked =
      run({"batch", "--distance", "10", "--length", "20", "--out", "out", "waveguide.txt", "falling_start.txt"});
  EXPECT_EQ(linked.exitCode, 64);
  EXPECT_EQ(linked.errors, "standwave: the output 'out/waveguide.report.txt' would replace a measurement file\n");
}

TEST_F(Batch, NoOutputReplacesAFileOfTheBatchByALinkToAFileNotYetWritten) {
  SKIP_ON_WINDOWS("symbolic links need rights under Windows");
  // Each link's target is another output that does not exist when the batch starts, so a check
  // made only at the start finds nothing to protect.
  const struct {
    const char* link;
    const char* target;
    int exitCode;
    const char* errors;
  } cases[] = {
      // An output takes its name in place of the link: the file linked to is another output's own.
      {"waveguide.report.txt", "falling_start.report.txt", 0, ""},
      {"summary.csv", "waveguide.report.txt", 5,
       "standwave: the batch summary 'out/summary.csv' would replace an output of the batch written before it\n"},
      {"summary.svg", "summary.csv", 5,
       "standwave: the batch summary 'out/summary.svg' would replace an output of the batch written before it\n"},
  };
  // Reports of plain single runs, kept as the reference for what the batch must leave whatever
  // link was planted.
  std::string reports[2];
  for (int i = 0; i < 2; ++i) {
    const std::string stem = i == 0 ? "waveguide" : "falling_start";
    ASSERT_EQ(run({"--distance", "10", "--length", "20", "--input", stem + ".txt", "--report", stem + ".report.txt",
                   "--plot", stem + ".plot.txt"})
                  .exitCode,
              0);
    reports[i] = readFile(dir.file(stem + ".report.txt"));
  }
  for (const auto& c : cases) {
    // Each case starts from an empty folder. Outputs left by the case before would turn the
    // dangling link into one to an existing file.
    std::filesystem::remove_all(dir.file("out"));
    std::filesystem::create_directory(dir.file("out"));
    // The target is relative to the folder out, where the link lies. For the summaries it exists
    // by the time they are written: the reports come before summary.csv, and summary.csv before
    // summary.svg.
    ASSERT_EQ(::symlink(c.target, dir.file(std::string("out/") + c.link).c_str()), 0);
    const ProgramResult result =
        run({"batch", "--distance", "10", "--length", "20", "--out", "out", "waveguide.txt", "falling_start.txt"});
    // The first case succeeds because the output replaces the link itself. The other two end with
    // 5, as the summary would reach a file the batch has already written.
    EXPECT_EQ(result.exitCode, c.exitCode) << c.link;
    EXPECT_EQ(result.errors, c.errors);
    // Both reports must be whole in each case, including those where the batch ends with a fault.
    EXPECT_EQ(readFile(dir.file("out/waveguide.report.txt")), reports[0]) << c.link;
    EXPECT_EQ(readFile(dir.file("out/falling_start.report.txt")), reports[1]) << c.link;
  }
}

TEST_F(Batch, WritesItsCsvFilesForASpreadsheetWithADecimalComma) {
  const ProgramResult result = run({"batch", "--distance", "10", "--length", "20", "--out", "out", "--csv",
                                    "--csv-dialect", "excel-semicolon", "waveguide.txt"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const std::string summary = readFile(dir.file("out/summary.csv"));
  EXPECT_TRUE(summary.starts_with("file;header;headerNumber;periods;meanK;meanA;")) << summary;
  // Numbers get a decimal comma, but the header text keeps its "0.1 dB/cm". The text needs no
  // quotes here, since its commas no longer separate cells.
  EXPECT_NE(summary.find("\r\nwaveguide.txt;Ghid WR-90, sectiune cu fanta, 0.1 dB/cm, L = 20 cm;480;7;"
                         "0,1790275370009886;0,10013137061581158;"),
            std::string::npos)
      << summary;
  const std::string periods = readFile(dir.file("out/waveguide.csv"));
  EXPECT_TRUE(periods.starts_with("number;maxAt;minAt;imax;imin;k;a;kAlt;aAlt\r\n1;")) << periods;
  // This table holds numbers and column names without points, so a single point would mean a
  // number written in the wrong style.
  EXPECT_EQ(periods.find('.'), std::string::npos) << periods;
}

TEST_F(Batch, AManifestGivesEachFileItsOwnAnswersAndCarriesItsColumns) {
  // The first row leaves its distance empty and falls back to the command line's 10; the second
  // overrides it with 5. The columns label and operator are no answers and are carried along. The
  // last cell is quoted for its comma, with its inner quotes doubled.
  writeFile(dir.file("sweep.csv"),
            "file,distance,length,label,operator\r\n"
            "waveguide.txt,,20,9.0 GHz,Ana\r\n"
            "falling_start.txt,5,12,\"9,5 GHz\",\"Radu, \"\"R.\"\"\"\r\n");
  const ProgramResult result = run({"batch", "--distance", "10", "--out", "out", "--manifest", "sweep.csv"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // Each file's outputs as a single run with the row's answers writes them.
  for (const auto& [stem, distance, length] :
       {std::tuple{"waveguide", "10", "20"}, std::tuple{"falling_start", "5", "12"}}) {
    const std::string name = stem;
    ASSERT_EQ(run({"--distance", distance, "--length", length, "--input", name + ".txt", "--report",
                   name + ".report.txt", "--plot", name + ".plot.txt"})
                  .exitCode,
              0);
    EXPECT_EQ(readFile(dir.file("out/" + name + ".report.txt")), readFile(dir.file(name + ".report.txt"))) << name;
  }
  const std::string csv = readFile(dir.file("out/summary.csv"));
  // The extra columns are appended at the right end, in the manifest's order.
  EXPECT_NE(csv.find(",label,operator\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",9.0 GHz,Ana\r\n"), std::string::npos) << csv;
  // Going out, the cell must be quoted and its quotes doubled again, so that it reads back as the
  // same text.
  EXPECT_NE(csv.find(",\"9,5 GHz\",\"Radu, \"\"R.\"\"\"\r\n"), std::string::npos) << csv;
  const auto json = nlohmann::json::parse(readFile(dir.file("out/summary.json")));
  // In JSON the cell holds the plain value, with the CSV quoting removed.
  EXPECT_EQ(json["files"][1]["columns"]["operator"], "Radu, \"R.\"");
  // The chart shows the manifest's label as text.
  EXPECT_NE(readFile(dir.file("out/summary.svg")).find(">9,5 GHz</text>"), std::string::npos);
  EXPECT_TRUE(keepsToTheSummarySchema(dir.file("out/summary.json")));
}

TEST_F(Batch, EachRowMayNameItsGuideAndUncertaintiesAsASingleRunsOptionsWould) {
  // The first row takes the command line's load and its uncertainty; the
  // second names its own, and the guide the first row has none of.
  writeFile(dir.file("m.csv"),
            "file,distance,length,guide,frequency,load,load-uncertainty,length-uncertainty\r\n"
            "waveguide.txt,10,20,,,,,\r\n"
            "falling_start.txt,5,12,WR-62,14,0.3,0.05,0.1\r\n");
  // The command line gives neither distance nor length, so both must come from the rows. Its load
  // values apply to the first row, whose cells are empty, and give way to the second row's 0.3 and
  // 0.05.
  const ProgramResult batch = run({"batch", "--out", "out", "--json", "--load-reflection", "0.2", "--load-uncertainty",
                                   "0.02", "--manifest", "m.csv"});
  ASSERT_EQ(batch.exitCode, 0) << batch.errors;
  // The options each row should amount to, written as for a single run. Matching JSON files then
  // show that no cell was dropped or passed to the wrong file.
  const struct {
    const char* stem;
    std::vector<std::string> options;
  } singles[] = {
      {"waveguide", {"--distance", "10", "--length", "20", "--load-reflection", "0.2", "--load-uncertainty", "0.02"}},
      {"falling_start",
       {"--distance", "5", "--length", "12", "--guide", "WR-62", "--frequency", "14", "--load-reflection", "0.3",
        "--load-uncertainty", "0.05", "--length-uncertainty", "0.1"}},
  };
  for (const auto& single : singles) {
    const std::string stem = single.stem;
    std::vector<std::string> arguments = {"--input", stem + ".txt",      "--report", stem + ".report.txt",
                                          "--plot",  stem + ".plot.txt", "--json",   stem + ".json"};
    arguments.insert(arguments.end(), single.options.begin(), single.options.end());
    ASSERT_EQ(run(arguments).exitCode, 0) << stem;
    EXPECT_EQ(readFile(dir.file("out/" + stem + ".json")), readFile(dir.file(stem + ".json"))) << stem;
  }
  // The guide's columns come with any row's guide, empty in a row without one.
  const std::string csv = readFile(dir.file("out/summary.csv"));
  // The line ends right after the theory columns: columns the program understands, such as guide
  // or load, are used as answers and not copied into the summary.
  EXPECT_NE(csv.find(",error,guideWavelengthTheoryMm,wallAttenuationDbPerCm,attenuationOverWallLoss\r\n"),
            std::string::npos)
      << csv;
  // Five commas before the line end are five empty cells: errorNumber, error and the three theory
  // columns of the row without a guide.
  EXPECT_NE(csv.find(",,,,,\r\nfalling_start.txt,"), std::string::npos) << csv;
  const auto json = nlohmann::json::parse(readFile(dir.file("out/summary.json")));
  EXPECT_FALSE(json["files"][0].contains("theory"));
  EXPECT_EQ(json["files"][1]["theory"]["guideWavelengthMm"],
            nlohmann::json::parse(readFile(dir.file("falling_start.json")))["theory"]["guideWavelengthMm"]);
  EXPECT_TRUE(keepsToTheSummarySchema(dir.file("out/summary.json")));
}

TEST_F(Batch, TheManifestsFrequenciesAreThoseTheWallsNeed) {
  // A sweep gives the walls once and each row its frequency: no --frequency.
  writeFile(dir.file("m.csv"), "file,frequency\r\nwaveguide.txt,9.4\r\nfalling_start.txt,8.2\r\n");
  // The list ends with --manifest on purpose: the runs below either add the manifest's name after
  // it or put a measurement file in its place.
  const std::vector<std::string> sweep = {"batch",  "--distance", "10",    "--length", "20",     "--guide",   "WR-90",
                                          "--wall", "copper",     "--out", "out",      "--json", "--manifest"};
  std::vector<std::string> arguments = sweep;
  arguments.push_back("m.csv");
  ASSERT_EQ(run(arguments).exitCode, 0);
  ASSERT_EQ(run({"--distance", "10", "--length", "20", "--input", "falling_start.txt", "--report",
                 "falling_start.report.txt", "--plot", "falling_start.plot.txt", "--json", "falling_start.json",
                 "--guide", "WR-90", "--frequency", "8.2", "--wall", "copper"})
                .exitCode,
            0);
  EXPECT_TRUE(readFile(dir.file("out/falling_start.json")) == readFile(dir.file("falling_start.json")));
  const auto summary = nlohmann::json::parse(readFile(dir.file("out/summary.json")));
  // It is enough here that the first row has a wall figure; the second file's was compared in full
  // with a single run above.
  EXPECT_TRUE(summary["files"][0]["theory"]["wallAttenuationDbPerCm"].is_number());
  const struct {
    std::vector<std::string> arguments;
    const char* errors;
  } refused[] = {
      // A row without a frequency, where the command line gives none either.
      {{"m2.csv"}, "standwave: the manifest 'm2.csv', row 3: option '--wall' needs '--guide' and '--frequency'\n"},
      // Without a manifest, the command line must give it.
      {{}, "standwave: option '--wall' needs '--guide' and '--frequency'; try 'standwave --help'\n"},
  };
  // The last row's frequency is empty. The column names count as row 1, so the message names row
  // 3.
  writeFile(dir.file("m2.csv"), "file,frequency\r\nwaveguide.txt,9.4\r\nfalling_start.txt,\r\n");
  for (const auto& c : refused) {
    arguments = sweep;
    if (c.arguments.empty()) {
      // Overwrites the trailing --manifest with a measurement file, which makes this a batch
      // without a manifest.
      arguments.back() = "waveguide.txt";
    } else {
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    }
    const ProgramResult result = run(arguments);
    EXPECT_EQ(result.exitCode, 64);
    // The two messages differ in where the mistake lies: the first points to the manifest's row,
    // the second to the command line and its help.
    EXPECT_EQ(result.errors, c.errors);
  }
}

TEST_F(Batch, DrawsTheSummaryAgainstAColumnOfTheManifest) {
  writeFile(dir.file("sweep.csv"), "file,frequency\r\nwaveguide.txt,9.4\r\nfalling_start.txt,8.2\r\n");
  // The command line has no --frequency; the column serves both as each file's answer and as the
  // chart's axis.
  const ProgramResult result = run({"batch", "--distance", "10", "--length", "20", "--guide", "WR-90", "--out", "out",
                                    "--x", "frequency", "--manifest", "sweep.csv"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  // The axis title consists of the column's name, its unit and the number of files drawn.
  EXPECT_NE(readFile(dir.file("out/summary.svg")).find(">frequency (GHz) (2 files)</text>"), std::string::npos);
  // The column asked for must exist, and --x without a manifest has nothing to take its values
  // from.
  const struct {
    std::vector<std::string> arguments;
    const char* errors;
  } refused[] = {
      {{"--x", "operator", "--manifest", "sweep.csv"},
       "standwave: the manifest 'sweep.csv' has no column 'operator' for --x\n"},
      {{"--x", "frequency", "waveguide.txt"},
       "standwave: option '--x' needs --manifest: its column holds each file's value; try 'standwave --help'\n"},
  };
  for (const auto& c : refused) {
    std::vector<std::string> arguments = {"batch", "--distance", "10", "--length", "20", "--guide", "WR-90"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult refusal = run(arguments);
    EXPECT_EQ(refusal.exitCode, 64);
    EXPECT_EQ(refusal.errors, c.errors);
  }
}

TEST_F(Batch, RefusesAManifestWithABadCellNamingItsRowAndColumn) {
  // Rows count from the column names as row 1. An unquoted 0,5 splits into two cells, which is a
  // wrong cell count; quoted, it is one cell that is no number. $8001 is hexadecimal for 32769, so
  // its negative is one below the lowest distance. For WR-90, 22.86 mm wide, the cutoff is 299.792
  // / (2 x 22.86) = 6.557 GHz, which 5 GHz does not reach.
  const struct {
    const char* manifest;
    const char* errors;
  } cases[] = {
      {"file,step\r\nwaveguide.txt,0,5\r\n",
       "standwave: the manifest 'm.csv', row 2 has 3 cells where the header has 2\n"},
      {"file,step\r\nwaveguide.txt,\"0,5\"\r\n",
       "standwave: the manifest 'm.csv', row 2, column 'step' needs a positive number of mm, not '0,5'\n"},
      {"file,distance,length\r\nwaveguide.txt,10,20\r\nfalling_start.txt,1.5,20\r\n",
       "standwave: the manifest 'm.csv', row 3: the distance '1.5' is not a whole number from -32768 to 32767\n"},
      {"file,distance,length\r\nwaveguide.txt,99999,20\r\n",
       "standwave: the manifest 'm.csv', row 2: the distance '99999' is out of range: a distance is a whole number "
       "from -32768 to 32767\n"},
      {"file,distance,length\r\nwaveguide.txt,-$8001,20\r\n",
       "standwave: the manifest 'm.csv', row 2: the distance '-$8001' is out of range: a distance is a whole number "
       "from -32768 to 32767\n"},
      {"file,distance,length\r\nwaveguide.txt,10,1e39\r\n",
       "standwave: the manifest 'm.csv', row 2: the length '1e39' is out of range: a length is below about 1.7E+38 in "
       "magnitude\n"},
      {"file,distance,length\r\nwaveguide.txt,10,20cm\r\n",
       "standwave: the manifest 'm.csv', row 2: the length '20cm' is not a number\n"},
      {"file,length\r\nwaveguide.txt,\r\n",
       "standwave: the manifest 'm.csv', row 2 gives no length, nor does --length\n"},
      {"name,length\r\nwaveguide.txt,20\r\n", "standwave: the manifest 'm.csv' has no column 'file'\n"},
      {"file,length\r\n\"waveguide.txt,20\r\n",
       "standwave: the manifest 'm.csv', row 2, has a quote that is never closed\n"},
      {"file,length,frequency\r\nwaveguide.txt,20,9.4\r\n",
       "standwave: the manifest 'm.csv', row 2, column 'frequency' needs a guide: a column 'guide' or --guide\n"},
      {"file,length,guide,frequency\r\nwaveguide.txt,20,WR-90,5\r\n",
       "standwave: the manifest 'm.csv', row 2, column 'frequency' is at or below the guide's TE10 cutoff of 6.557 "
       "GHz: nothing propagates\n"},
      {"file,length,guide\r\nwaveguide.txt,20,WR90x\r\n",
       "standwave: the manifest 'm.csv', row 2, column 'guide' needs WIDTHxHEIGHT in mm or a guide's name (WR-28, "
       "WR-42, WR-62, WR-75, WR-90, WR-112, WR-137, WR-187 or WR-284), not 'WR90x'\n"},
      {"file,length,load,load-uncertainty\r\nwaveguide.txt,20,0.3,-1\r\n",
       "standwave: the manifest 'm.csv', row 2, column 'load-uncertainty' needs a standard uncertainty of 0 or "
       "more, not '-1'\n"},
      // Rows as a spreadsheet numbers them: the blank line is row 2, the
      // quoted line break stays in row 3; the editor's line follows.
      {"file,label,length,step\r\n\r\nwaveguide.txt,\"two\r\nlines\",20,1\r\nfalling_start.txt,x,20,0\r\n",
       "standwave: the manifest 'm.csv', row 4 (line 5), column 'step' needs a positive number of mm, not '0'\n"},
      {"file,label,length\r\n\r\nwaveguide.txt,\"two\r\nlines\",20\r\nfalling_start.txt,x\"y,20\r\n",
       "standwave: the manifest 'm.csv', row 4 (line 5), has a quote inside a cell that does not start with one\n"},
  };
  for (const auto& c : cases) {
    writeFile(dir.file("m.csv"), c.manifest);
    // No --length is given, so the manifest has to supply it. The two cases with a bad step or
    // cell count have no length either, and the expected message shows that those mistakes are
    // told first.
    const ProgramResult result = run({"batch", "--distance", "10", "--out", "out", "--manifest", "m.csv"});
    EXPECT_EQ(result.exitCode, 64) << c.manifest;
    EXPECT_EQ(result.errors, c.errors);
  }
  // Some manifests have a good first row and a bad later one. That no report exists shows that the
  // whole manifest is checked before the first file is run.
  EXPECT_FALSE(fileExists(dir.file("out/summary.csv")));
  EXPECT_FALSE(fileExists(dir.file("out/waveguide.report.txt")));
}

TEST_F(Batch, ALinkPlantedDuringTheBatchCannotMakeAnOutputReplaceAFileAlreadyRead) {
  SKIP_ON_WINDOWS("no named pipe to hold the batch between two files");
  writeFile(dir.file("m.csv"), "file\nwaveguide.txt\nlater.txt\n");
  // The link planted later points to a file the batch has finished reading: the first measurement
  // in one case, the manifest in the other.
  const struct {
    std::vector<std::string> files;
    const char* target;
    const char* replaced;
  } cases[] = {
      {{"waveguide.txt", "later.txt"}, "../waveguide.txt", "a measurement file of the batch"},
      {{"--manifest", "m.csv"}, "../m.csv", "the manifest of the batch"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir.file("out"));
    std::filesystem::create_directory(dir.file("out"));
    std::filesystem::remove(dir.file("later.txt"));
    // As a pipe, later.txt makes the batch wait when it opens its second file, which gives the
    // test a known moment to act.
    ASSERT_EQ(::mkfifo(dir.file("later.txt").c_str(), 0644), 0);
    const std::string before = readFile(dir.file(std::string("out/") + c.target));
    // Written by the thread and read here, so it may be looked at only after a join.
    ProgramResult result;
    std::thread batch([&] {
      std::vector<std::string> arguments = {"batch", "--distance", "10", "--length", "20", "--out", "out"};
      arguments.insert(arguments.end(), c.files.begin(), c.files.end());
      result = run(arguments);
    });
    // The batch reads the pipe once the first file's run is done.
    const int pipe = openPipeForTheBatch(dir.file("later.txt"));
    // Joins first, because a failed ASSERT returns from the test, and destroying a thread that is
    // still joinable ends the whole program. The join also makes result ready for the message
    // below.
    if (pipe < 0) batch.join();
    ASSERT_GE(pipe, 0) << result.errors;
    // Planted after the batch's checks at the start have passed, so the refusal must come from a
    // check made when the report is created.
    ASSERT_EQ(::symlink(c.target, dir.file("out/later.report.txt").c_str()), 0);
    const std::string readings = readFile(dir.file("falling_start.txt"));
    // Complete readings are sent so that the second run gets as far as creating its report.
    ASSERT_EQ(::write(pipe, readings.data(), readings.size()), static_cast<ssize_t>(readings.size()));
    ::close(pipe);
    batch.join();
    // The fault belongs to one file's run, so the batch goes on to its end and exits with 1.
    EXPECT_EQ(result.exitCode, 1) << c.target;
    EXPECT_EQ(result.errors, std::string("standwave: later.txt: Runtime error 005 at 0001:0020. the report "
                                         "'later.report.txt' would replace ") +
                                 c.replaced + "\n");
    // The file behind the link must be exactly as it was before the batch.
    EXPECT_EQ(readFile(dir.file(std::string("out/") + c.target)), before) << c.target;
  }
}

TEST_F(Batch, TheSummariesAreGuardedAgainstTheStandardStreams) {
  writeFile(dir.file("out/summary.csv"), "");  // as 2> out/summary.csv leaves it
  // Standard error goes into the very file that the table of the summary would replace.
  // missing.txt makes sure that something has been written there by then.
  const ProgramResult result = runProgram(
      {.workDir = dir.path(),
       .stderrPath = dir.file("out/summary.csv"),
       .arguments = {"batch", "--distance", "10", "--length", "20", "--out", "out", "missing.txt", "waveguide.txt"}});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.output, "Runtime error 005 at 0001:0080.\r\n");
  // Both messages are still in the file, which shows that the summary neither replaced nor emptied
  // it.
  EXPECT_EQ(readFile(dir.file("out/summary.csv")),
            "standwave: missing.txt: Runtime error 002 at 0002:0010. measurement file 'missing.txt' does not exist\n"
            "standwave: the batch summary 'out/summary.csv' would replace standard error\n");
}

TEST_F(Batch, ReadsStandardInputAsAFileSinceNoAnswerComesFromThere) {
  SKIP_ON_WINDOWS("no /dev/stdin");
  // Standard input is redirected from the measurement and named as an ordinary file. The outputs
  // take the stem of that name, hence stdin.report.txt.
  const ProgramResult batch =
      runProgram({.workDir = dir.path(),
                  .stdinPath = dir.file("waveguide.txt"),
                  .arguments = {"batch", "--distance", "10", "--length", "20", "--out", "out", "/dev/stdin"}});
  EXPECT_EQ(batch.exitCode, 0) << batch.errors;
  EXPECT_TRUE(readFile(dir.file("out/stdin.report.txt")).starts_with("stdin.report.txt"));
  // The same source is accepted outside a batch by --suggest, which prints its answer and asks for
  // nothing.
  const ProgramResult suggest = runProgram(
      {.workDir = dir.path(), .stdinPath = dir.file("waveguide.txt"), .arguments = {"--suggest", "/dev/stdin"}});
  EXPECT_EQ(suggest.exitCode, 0) << suggest.errors;
  EXPECT_EQ(suggest.output, "15 59.7 1 (suggested extremum distance, dominant period in samples, smoothing window)\n");
}

TEST_F(Batch, AnOutputMovedAwayDuringTheBatchIsToldAndTheSummaryWritten) {
  SKIP_ON_WINDOWS("no named pipe to hold the batch between two files");
  // The pipe holds the batch at its second file, after the first file's outputs have been written.
  ASSERT_EQ(::mkfifo(dir.file("later.txt").c_str(), 0644), 0);
  ProgramResult result;
  std::thread batch([&] {
    result = run({"batch", "--distance", "10", "--length", "20", "--out", "out", "waveguide.txt", "later.txt"});
  });
  const int pipe = openPipeForTheBatch(dir.file("later.txt"));
  // The thread has to be joined before the ASSERT can leave the test, as its destructor would
  // otherwise end the program.
  if (pipe < 0) batch.join();
  ASSERT_GE(pipe, 0) << result.errors;
  // At this moment the finished plot still has its temporary name, so outputs get their final
  // names later in the batch. Moving it away leaves nothing to rename.
  ASSERT_EQ(::rename(dir.file("out/waveguide.plot.txt.standwave-new").c_str(), dir.file("moved.plot.txt").c_str()), 0);
  const std::string readings = readFile(dir.file("falling_start.txt"));
  ASSERT_EQ(::write(pipe, readings.data(), readings.size()), static_cast<ssize_t>(readings.size()));
  ::close(pipe);
  batch.join();
  // The lost output is only a warning: the batch succeeds, and the message gives both the final
  // and the temporary name.
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors,
            "standwave: warning: 'out/waveguide.plot.txt' was not put in place: its new file "
            "'out/waveguide.plot.txt.standwave-new' was moved or removed during the batch\n");
  // The moved file has the full plot, so its contents were complete before the batch came to put
  // it in place.
  EXPECT_EQ(readFile(dir.file("moved.plot.txt")), readFile(kSource + "/tests/golden/waveguide.plot"));
  EXPECT_FALSE(fileExists(dir.file("out/waveguide.plot.txt")));
  EXPECT_TRUE(fileExists(dir.file("out/summary.svg")));
}

TEST_F(Batch, AKillAtAnyMomentLeavesEveryOutputWholeOldOrNew) {
  SKIP_ON_WINDOWS("a killed program under wine leaves wine's own processes");
  // 40 files with every output; the old outputs are a batch's with another
  // guide length, so that every file differs between old and new.
  const auto batchInto = [&](const std::string& folder, const std::string& length) {
    std::vector<std::string> arguments = {"batch", "--distance", "10",      "--length", length,
                                          "--out", folder,       "--chart", "--json",   "--csv"};
    for (int i = 0; i < 40; ++i) arguments.push_back("w" + std::to_string(i) + ".txt");
    return arguments;
  };
  for (int i = 0; i < 40; ++i)
    writeFile(dir.file("w" + std::to_string(i) + ".txt"), readFile(dir.file("waveguide.txt")));
  for (const char* folder : {"old", "new"}) std::filesystem::create_directory(dir.file(folder));
  // Length 21 makes the old set and length 20 the new one. The killed batches use 20 as well, so a
  // file they finish must equal the one in new.
  ASSERT_EQ(run(batchInto("old", "21")).exitCode, 0);
  ASSERT_EQ(run(batchInto("new", "20")).exitCode, 0);
  // How long a batch takes that replaces its outputs, as the killed ones do.
  const auto start = std::chrono::steady_clock::now();
  // The second batch into the same folder is the one timed, because it replaces existing files.
  ASSERT_EQ(run(batchInto("new", "20")).exitCode, 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("old")))
    names.push_back(entry.path().filename().string());
  // 40 files with 5 outputs each and 3 summaries make 203 names. An extra file, such as a leftover
  // temporary one, would fail this count.
  ASSERT_EQ(names.size(), 40U * 5 + 3);

  std::mt19937 random(20261225);  // seeded: the same kill moments every time
  // Moments run from 0 to one and a half times the measured duration, so for a batch of 200 ms up
  // to 300 ms. Some kills therefore come very early, and some may come after the batch has ended.
  std::uniform_int_distribution<long> moment(0, took.count() * 3 / 2);
  int killed = 0;
  int old = 0;
  int fresh = 0;
  int cut = 0;
  int mixed = 0;  // kills that left some outputs old and some new
  for (int round = 0; round < 40; ++round) {
    std::filesystem::remove_all(dir.file("out"));
    // Each round starts from a full set of old outputs, so whatever the kill leaves can be sorted
    // file by file.
    std::filesystem::copy(dir.file("old"), dir.file("out"));
    const long after = moment(random);
    // Counts the kills that met a running batch. A batch that finished first is still compared
    // below, where its files should be new.
    if (killedMidway(dir.path(), batchInto("out", "20"), std::chrono::microseconds(after))) ++killed;
    int oldHere = 0;
    int newHere = 0;
    // Compares only the names of real outputs; temporary files that a kill leaves behind are not
    // looked at.
    for (const std::string& name : names) {
      const std::string now = readFile(dir.file("out/" + name));
      if (now == readFile(dir.file("old/" + name))) {
        ++oldHere;
      } else if (now == readFile(dir.file("new/" + name))) {
        ++newHere;
      } else {
        // Neither old nor new means a partly written or damaged output, the one result the test
        // forbids.
        ++cut;
        ADD_FAILURE() << name << " is neither old nor new after a kill at " << after << " us";
      }
    }
    old += oldHere;
    fresh += newHere;
    // A mixture across files is allowed: the promise holds for each output by itself, not for the
    // set.
    if (oldHere > 0 && newHere > 0) ++mixed;
  }
  std::cout << "kills: " << killed << " of 40 mid-batch, " << mixed
            << " leaving some outputs old and some new; outputs: " << old << " old, " << fresh << " new, " << cut
            << " neither (a batch takes " << took.count() << " us)\n";
  // If no kill met a running batch, the rounds above would have shown nothing about interruption,
  // so at least one is required.
  EXPECT_GT(killed, 0);
}

}  // namespace
}  // namespace standwave_test
