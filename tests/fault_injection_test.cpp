// End-to-end: real faults in every phase of a run, and what each leaves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace standwave_test {
namespace {

// Runs the real program against one fault per table row and checks its exit code, prompts,
// termination message, line on standard error and what is left of report.txt and plot.txt. Each
// row becomes a test: the fixture fills a temporary directory with the inputs the rows name, then
// the body prepares an immutable file if asked, runs the program there and compares, using golden
// files for complete outputs. A second group of tests drives a live run prompt by prompt and
// interrupts it, expecting a report only once the fifth prompt is reached.
const std::string kSource = STANDWAVE_SOURCE_DIR;
std::string golden(const std::string& name) { return readFile(kSource + "/tests/golden/" + name); }

// What an output file must be after the run.
enum class Left { kAbsent, kComplete, kFirst1000Bytes, kUntouched };

// The expectations of one run and the means to cause its fault. The rows fill it by position, so a
// new field belongs at the end with a default, or every row shifts.
struct FaultRow {
  const char* name;
  const char* phase;
  // Answers on standard input, one line per prompt. It may hold more answers than the run reads:
  // the load and analysis rows often supply report.txt although the run ends after the third
  // prompt.
  std::string input;
  int exitCode;
  // How many prompts must stand on standard output before the termination message. A value of -1
  // skips the check of standard output, for the rows where that stream is itself the fault.
  int promptsShown;
  // Concerns report.txt in the work directory, whatever name the row answers with. A row that
  // names 'sub' or /dev/full therefore expects kAbsent here.
  Left report;
  Left plot;
  const char* site;                    // where the termination message says the fault was found
  const char* explanation;             // the line on standard error, after "standwave: "
  ProgramRun extra;                    // stdin, stdout and limits; input and workDir are filled in
  const char* notOnWindows = nullptr;  // why Windows cannot have the fault, for a row it cannot
  // Relative to the work directory. The test writes this file with known old contents first, so
  // the matching output is expected as kUntouched.
  const char* immutable = nullptr;     // a file made immutable with chattr +i before the run
};

// gtest finds this by argument-dependent lookup and prints the row's name in its messages instead
// of a dump of the struct's bytes.
void PrintTo(const FaultRow& row, std::ostream* out) { *out << row.name; }

// Gives a title, a header number 0, and readings that swing between 1 and 3. With 31 periods the
// readings are a 1, then 31 pairs of 3 and 1, then a closing 3, which makes 64 readings and one
// cycle more than the 30 a run accepts.
std::string sawtooth(int periods) {
  std::string text = "many\r\n0\r\n1\r\n";
  for (int i = 0; i < periods; ++i) text += "3\r\n1\r\n";
  return text + "3\r\n";
}

// Gives 798 readings after the two header lines, one more than the 797 a measurement file may
// hold. The values cycle through 0, 1, 2 and 3, so each is a valid number and only the count is at
// fault.
std::string tooManyReadings() {
  std::string text = "long\r\n0\r\n";
  for (int i = 0; i < 798; ++i) text += std::to_string(i % 4) + "\r\n";
  return text;
}

// The first three answers: distance 10, guide length 20 and the measurement file. These are the
// settings behind the golden report and plot, so a row that expects kComplete has to start with
// them. Rows append the report and plot names to reach later phases.
const std::string kGood = "10\n20\nwaveguide.txt\n";

// Rows follow the order of a run, and the prompt count shows how far it got. Analysis faults in
// the dialogue stop at 3 prompts, before a report name is asked for, so no report can exist.
// Report faults stop at 4. Plot faults stop at 5 and find the report already complete. The part of
// the site before the colon is 0002 in all load rows and 0003 in all analysis rows, while the
// dialogue, report and plot rows have 0001.
std::vector<FaultRow> faultRows() {
  return {
      {"DecimalCommaAtAPrompt",
       "dialogue",
       "10\n12,5\n",
       106,
       2,
       Left::kAbsent,
       Left::kAbsent,
       "0001:0002",
       "'12,5' is not a number (guide length): the decimal separator is a point, as in 12.5",
       {}},
      {"StandardInputADirectory",
       "dialogue",
       "",
       5,
       1,
       Left::kAbsent,
       Left::kAbsent,
       "0001:0010",
       "cannot read standard input: Is a directory",
       {.stdinPath = "."}},
      {"StandardOutputFull",
       "dialogue",
       kGood,
       101,
       -1,
       Left::kAbsent,
       Left::kAbsent,
       "0001:0011",
       "cannot write standard output: No space left on device",
       {.stdoutPath = "/dev/full"},
       "no /dev/full"},
      {"StandardOutputClosedPipe",
       "dialogue",
       kGood,
       160,
       -1,
       Left::kAbsent,
       Left::kAbsent,
       "0001:0011",
       "cannot write standard output: Broken pipe",
       {.closedStdout = true}},
      {"MissingMeasurementFile",
       "load",
       "10\n20\nmissing.txt\nreport.txt\n",
       2,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0002:0010",
       "measurement file 'missing.txt' does not exist",
       {}},
      {"MeasurementBlankName",
       "load",
       "2\n100\n\n",
       2,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0002:0010",
       "no name was given for the measurement file",
       {}},
      {"EndOfInputAtTheFileName",
       "load",
       "2\n100\n",
       2,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0002:0010",
       "standard input ended before the measurement file's name was given",
       {}},
      {"MissingDirectoryOfMeasurement",
       "load",
       "10\n20\nnone/w.txt\n",
       3,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0002:0010",
       "a folder in the path of measurement file 'none/w.txt' does not exist",
       {}},
      {"DanglingLinkIntoAMissingFolder",
       "load",
       "10\n20\ndangling\n",
       3,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0002:0010",
       "a folder in the path of measurement file 'dangling' does not exist",
       {},
       "no symbolic links"},
      {"MeasurementFileADirectory",
       "load",
       "10\n20\nsub\n",
       5,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0002:0010",
       "measurement file 'sub' is a directory",
       {}},
      {"BlankHeaderNumberLine",
       "load",
       "10\n20\nblank2.txt\nreport.txt\n",
       106,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0002:0020",
       "measurement file 'blank2.txt', line 2 holds no integer: the header number must stand there, before the "
       "readings",
       {}},
      {"MalformedReading",
       "load",
       "10\n20\nbad.txt\nreport.txt\n",
       106,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0002:0021",
       "measurement file 'bad.txt', reading 2: '12.5mV' is not a number",
       {}},
      {"TooManyReadings",
       "load",
       "10\n20\nlong.txt\nreport.txt\n",
       201,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0002:0022",
       "measurement file 'long.txt' holds more than 797 readings",
       {}},
      {"GuideLengthZero",
       "analysis",
       "10\n0\nwaveguide.txt\nreport.txt\n",
       200,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0003:0012",
       "the guide length is 0 (division by zero)",
       {}},
      {"NoPeriod",
       "analysis",
       "10\n20\nflat.txt\nreport.txt\n",
       200,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0003:0023",
       "no period was found: the readings are all equal",
       {}},
      {"NoReadings",
       "analysis",
       "10\n20\nempty.txt\nreport.txt\n",
       200,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0003:0023",
       "no period was found: the measurement file holds no readings",
       {}},
      {"NoPeriodAtALongDistance",
       "analysis",
       "100\n20\nwaveguide.txt\nreport.txt\n",
       200,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0003:0023",
       "no period was found in the readings (the readings suggest an extremum distance of 15)",
       {}},
      {"NoPeriodAtDistanceOne",
       "analysis",
       "1\n20\nrise.txt\nreport.txt\n",
       200,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0003:0023",
       "no period was found in the readings",
       {}},
      {"TwoColumnTable",
       "analysis",
       "10\n20\ntable.txt\nreport.txt\n",
       200,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0003:0023",
       "no period was found in the readings: 6 lines hold a second number and only the first is read; for a file of "
       "positions and readings, 'standwave convert --column 2' makes a measurement file of the readings",
       {}},
      {"ThirtyOnePeriods",
       "analysis",
       "1\n20\nmany.txt\nreport.txt\n",
       201,
       3,
       Left::kAbsent,
       Left::kAbsent,
       "0003:0030",
       "more than 30 periods in the readings: they hold about 31 cycles of the pattern and a run takes at most 30 "
       "periods; split the readings into files of about 56 readings each",
       {}},
      {"AutoDistanceWithoutPeriod",
       "analysis",
       "",
       1,
       0,
       Left::kAbsent,
       Left::kAbsent,
       "0003:0040",
       "the readings suggest no distance for --distance auto: they show no period; give one with --distance N",
       {.arguments = {"--distance", "auto", "--length", "20", "--input", "flat.txt", "--report", "report.txt"}}},
      {"ReportADirectory",
       "report creation",
       kGood + "sub\nplot.txt\n",
       5,
       4,
       Left::kAbsent,
       Left::kAbsent,
       "0001:0020",
       "cannot create the report 'sub': Is a directory",
       {}},
      {"ReportInAMissingDirectory",
       "report creation",
       kGood + "none/r.txt\n",
       3,
       4,
       Left::kAbsent,
       Left::kAbsent,
       "0001:0020",
       "a folder in the path of the report 'none/r.txt' does not exist",
       {}},
      {"ReportThroughADanglingLink",
       "report creation",
       kGood + "dangling\n",
       3,
       4,
       Left::kAbsent,
       Left::kAbsent,
       "0001:0020",
       "a folder in the path of the report 'dangling' does not exist",
       {},
       "no symbolic links"},
      {"ReportNamedAsAMissingFolder",
       "report creation",
       kGood + "newname/\n",
       3,
       4,
       Left::kAbsent,
       Left::kAbsent,
       "0001:0020",
       "a folder in the path of the report 'newname/' does not exist",
       {},
       "a trailing separator is the Windows side's own rule"},
      {"ReportBlankName",
       "report creation",
       kGood + "   \nplot.txt\n",
       2,
       4,
       Left::kAbsent,
       Left::kAbsent,
       "0001:0020",
       "no name was given for the report",
       {}},
      {"ReportImmutable",
       "report creation",
       kGood + "report.txt\nplot.txt\n",
       5,
       4,
       Left::kUntouched,
       Left::kAbsent,
       "0001:0020",
       "cannot create the report 'report.txt': Operation not permitted",
       {},
       "no chattr +i",
       "report.txt"},
      {"ReportOnAFullDevice",
       "report writing",
       kGood + "/dev/full\nplot.txt\n",
       101,
       4,
       Left::kAbsent,
       Left::kAbsent,
       "0001:0021",
       "cannot write the report '/dev/full': No space left on device",
       {},
       "no /dev/full"},
      {"ReportOverTheFileSizeLimit",
       "report writing",
       kGood + "report.txt\nplot.txt\n",
       101,
       4,
       Left::kFirst1000Bytes,
       Left::kAbsent,
       "0001:0021",
       "cannot write the report 'report.txt': File too large",
       {.fileSizeLimit = 1000},
       "no RLIMIT_FSIZE"},
      {"PlotADirectory",
       "plot creation",
       kGood + "report.txt\nsub\n",
       5,
       5,
       Left::kComplete,
       Left::kAbsent,
       "0001:0030",
       "cannot create the plot file 'sub': Is a directory",
       {}},
      {"PlotImmutable",
       "plot creation",
       kGood + "report.txt\nplot.txt\n",
       5,
       5,
       Left::kComplete,
       Left::kUntouched,
       "0001:0030",
       "cannot create the plot file 'plot.txt': Operation not permitted",
       {},
       "no chattr +i",
       "plot.txt"},
      {"PlotOnAFullDevice",
       "plot writing",
       kGood + "report.txt\n/dev/full\n",
       101,
       5,
       Left::kComplete,
       Left::kAbsent,
       "0001:0031",
       "cannot write the plot file '/dev/full': No space left on device",
       {},
       "no /dev/full"},
  };
}

class FaultInjection : public ::testing::TestWithParam<FaultRow> {
 protected:
  // Every row gets the full set of inputs, since the rows name them freely. A fatal failure in
  // here makes gtest skip the test body.
  void SetUp() override {
    writeFile(dir.file("waveguide.txt"), readFile(kSource + "/examples/waveguide.txt"));
    writeFile(dir.file("bad.txt"), "h\r\n1\r\n1\r\n12.5mV\r\n");
    writeFile(dir.file("blank2.txt"), "h\r\n \r\n7\r\n1\r\n3\r\n1\r\n");
    writeFile(dir.file("empty.txt"), "header only\r\n7\r\n");
    writeFile(dir.file("rise.txt"), "rise\r\n0\r\n1\r\n2\r\n3\r\n2\r\n");
    // Three equal readings of 2 follow the header number 0. Two rows use the file: one for the
    // missing period, one for the distance that --distance auto cannot suggest.
    writeFile(dir.file("flat.txt"), "flat\r\n0\r\n2\r\n2\r\n2\r\n");
    writeFile(dir.file("many.txt"), sawtooth(31));
    // Six lines hold a position and a reading, which gives the '6 lines hold a second number' of
    // the expected message.
    writeFile(dir.file("table.txt"), "x mV\r\n6\r\n0.0 855\r\n0.5 860\r\n1.0 850\r\n1.5 870\r\n2.0 840\r\n2.5 875\r\n");
    writeFile(dir.file("long.txt"), tooManyReadings());
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
    // The link's target lies in a folder 'none' that is not created, so both reading and creating
    // through the link meet a missing folder, not just a missing file.
    ASSERT_EQ(::symlink("none/x.txt", dir.file("dangling").c_str()), 0);
  }
  // Takes the immutable flag off again, because a file that carries it cannot be deleted and would
  // keep the temporary directory from being removed. gtest calls this after a failed or skipped
  // body too.
  void TearDown() override {
    if (immutablePath.empty()) return;
    const std::string command = "chattr -i '" + immutablePath + "' 2>/dev/null";
    // The status is stored only to keep compilers quiet about a dropped result; a failure here has
    // no bearing on what the test checked.
    [[maybe_unused]] const int ignored = std::system(command.c_str());
  }
  TempDir dir;
  // Empty unless this test has a file to release. It is set before chattr runs and emptied again
  // if chattr fails, and TearDown goes by it.
  std::string immutablePath;
};

const char* const kOld = "old contents\r\n";

// Compares one output file with the state its row expects. The golden text matters only for
// kComplete and kFirst1000Bytes; the path is added to each failure so that report and plot can be
// told apart.
void expectLeft(const std::string& path, Left left, const std::string& goldenText) {
  switch (left) {
    case Left::kAbsent:
      EXPECT_FALSE(fileExists(path)) << path;
      break;
    case Left::kComplete:
      EXPECT_EQ(readFile(path), goldenText) << path;
      break;
    case Left::kFirst1000Bytes:
      // The row with this state sets the file size limit to the same 1000 bytes, so the file must
      // be an exact prefix of the golden text: what fits is kept, and nothing is cut back or
      // removed. The two numbers have to change together.
      EXPECT_EQ(readFile(path), goldenText.substr(0, 1000)) << path;
      break;
    case Left::kUntouched:
      EXPECT_EQ(readFile(path), kOld) << path;
      break;
  }
}

TEST_P(FaultInjection, EndsWithItsNumberAndLeavesWhatThePhaseAllows) {
  const FaultRow& row = GetParam();
  if (row.notOnWindows != nullptr) SKIP_ON_WINDOWS(row.notOnWindows);
  if (row.immutable != nullptr) {
    immutablePath = dir.file(row.immutable);
    // The old contents must be in place before the flag is set, since an immutable file can no
    // longer be written.
    writeFile(immutablePath, kOld);
    const std::string command = "chattr +i '" + immutablePath + "' 2>/dev/null";
    // Setting the flag needs both privilege and a file system that supports it. Without them the
    // fault cannot be produced, so the row is skipped, and the path is cleared because there is
    // nothing to undo.
    if (std::system(command.c_str()) != 0) {
      immutablePath.clear();
      GTEST_SKIP() << "chattr +i is not supported on the file system of " << dir.path();
    }
  }
  // A copy, since the parameter is const and shared; the fields that depend on this test's
  // directory are filled in on it.
  ProgramRun run = row.extra;
  run.input = row.input;
  run.workDir = dir.path();
  // The table is built before any temporary directory exists, so '.' stands in for its path and is
  // replaced here.
  if (run.stdinPath == ".") run.stdinPath = dir.path();
  const ProgramResult result = runProgram(run);
  // The run must end by its own exit, not by a signal. This counts most for the closed pipe and
  // the file size limit, where SIGPIPE and SIGXFSZ kill a process by default.
  EXPECT_EQ(result.signal, 0) << row.phase;
  EXPECT_EQ(result.exitCode, row.exitCode) << row.phase;
  if (row.promptsShown >= 0) {
    // The rest of the output after the expected prompts. The min keeps substr from throwing when
    // the output is shorter than the prompts, so a run that stopped early fails the comparisons
    // below instead of ending the test with an exception.
    const std::string message =
        result.output.substr(std::min(result.output.size(), promptsUpTo(row.promptsShown).size()));
    EXPECT_EQ(result.output.substr(0, promptsUpTo(row.promptsShown).size()), promptsUpTo(row.promptsShown));
    char number[8];
    // The message pads the exit code to three digits: 2 appears as 002, while 106 stays as it is.
    std::snprintf(number, sizeof number, "%03d", row.exitCode);
    EXPECT_EQ(message, "Runtime error " + std::string(number) + " at " + row.site + ".\r\n");
  }
  // The whole of standard error is compared, so an extra warning or a second line fails the row as
  // well.
  EXPECT_EQ(result.errors, "standwave: " + std::string(row.explanation) + "\n");
  expectLeft(dir.file("report.txt"), row.report, golden("waveguide.report"));
  expectLeft(dir.file("plot.txt"), row.plot, golden("waveguide.plot"));
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, FaultInjection, ::testing::ValuesIn(faultRows()),
                         [](const ::testing::TestParamInfo<FaultRow>& row) { return std::string(row.param.name); });

// The parameter is the number of the prompt, counted from 1, at which the run is interrupted.
class Interrupt : public ::testing::TestWithParam<int> {
 protected:
  TempDir dir;
};

TEST_P(Interrupt, AtEachPromptEndsWith255AndNoMessage) {
  const int promptNumber = GetParam();
  writeFile(dir.file("waveguide.txt"), readFile(kSource + "/examples/waveguide.txt"));
  const std::vector<std::string> answers = {"10\n", "20\n", "waveguide.txt\n", "report.txt\n"};
  RunningProgram program = startProgram(dir.path());
  std::string seen;
  // Waits for each prompt before answering it, and leaves the last one unanswered. For prompt 3 it
  // reads three prompts and sends '10' and '20', so the program is waiting for the file name when
  // the signal comes.
  for (int i = 0; i < promptNumber; ++i) {
    seen += readUntil(program, kPromptTexts[i]);
    if (i + 1 < promptNumber) sendInput(program, answers[static_cast<std::size_t>(i)]);
  }
  // Confirms that the run stands at the intended prompt before it is interrupted; otherwise the
  // signal would test another moment.
  ASSERT_EQ(seen, promptsUpTo(promptNumber));
  ::kill(program.pid, SIGINT);
  const ProgramResult result = finishProgram(program, seen);
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_EQ(result.output, promptsUpTo(promptNumber));
  EXPECT_EQ(result.errors, "");
  // The fourth answer names the report, which is written before the fifth prompt appears. An
  // interrupt there must leave it complete, while at the earlier prompts the name has not been
  // given yet.
  if (promptNumber == 5) {
    EXPECT_EQ(readFile(dir.file("report.txt")), golden("waveguide.report"));
  } else {
    EXPECT_FALSE(fileExists(dir.file("report.txt")));
  }
  EXPECT_FALSE(fileExists(dir.file("plot.txt")));
}

// The upper end of Range is excluded, so this gives prompts 1 to 5.
INSTANTIATE_TEST_SUITE_P(Prompts, Interrupt, ::testing::Range(1, 6));

}  // namespace
}  // namespace standwave_test
