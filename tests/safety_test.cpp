// End-to-end: ordinary mistakes and hostile input never lose data or give a
// wrong value: names are used whole, the run's own files are never replaced,
// over-long and NUL-laden numbers are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace standwave_test {
namespace {

const std::string kSource = STANDWAVE_SOURCE_DIR;
// The text is read from the source tree on each call and returned as a new string, so a caller may
// edit its copy, as reportNamed does. The complete runs of run_output_test.cpp are held to the
// same golden files.
std::string golden(const std::string& name) { return readFile(kSource + "/tests/golden/" + name); }

// The golden report with another name in its first row.
std::string reportNamed(const std::string& row) {
  std::string report = golden("waveguide.report");
  // The name field in the first row is 30 characters wide. A shorter `row` would pull the rest of
  // the report to the left, so the caller pads it: "out.txt" is 7 characters and gets 23 blanks.
  return report.replace(0, 30, row);
}

// GoogleTest builds a new fixture for each test, so the files one test leaves behind do not reach
// the next. `measurement` keeps the example's bytes in memory; a test compares the file on disk
// with it to show that a refused output left the file untouched.
class Safety : public ::testing::Test {
 protected:
  void SetUp() override {
    measurement = readFile(kSource + "/examples/waveguide.txt");
    writeFile(dir.file("waveguide.txt"), measurement);
    // "./d/../waveguide.txt" resolves only when "d" exists, and the over-long names below are
    // placed in it too. A fatal failure here keeps the test body from running.
    ASSERT_EQ(::mkdir(dir.file("d").c_str(), 0755), 0);
  }
  // The answers arrive as standard input and relative names resolve in `dir`. Tests that redirect
  // a stream or pass arguments call runProgram themselves.
  ProgramResult run(const std::string& input) { return runProgram({.input = input, .workDir = dir.path()}); }
  TempDir dir;
  std::string measurement;
};

TEST_F(Safety, LongNamesAreUsedWhole) {
  const std::string stem = "lab3_waveguide_sample_A_run_01";  // 30 characters
  const std::string measured = stem + ".txt";                 // 34
  writeFile(dir.file(measured), measurement);
  // The report's own name is longer than the 30-character field, so its first row shows just the
  // stem, while the file on disk must carry the full name.
  const ProgramResult result = run("10\n20\n" + measured + "\n" + stem + "_report.txt\n" + stem + "_plot.txt\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(readFile(dir.file(stem + "_report.txt")), reportNamed(stem));
  EXPECT_EQ(readFile(dir.file(stem + "_plot.txt")), golden("waveguide.plot"));
  // A file named by the bare stem would mean that a name was cut to 30 characters before it was
  // opened.
  EXPECT_FALSE(fileExists(dir.file(stem)));
  // 31 characters, with leading blanks kept and trailing ones dropped.
  const std::string name31 = " " + std::string(29, 'r') + "x";
  // The name is one blank, 29 times 'r' and a final 'x'. The row in the report loses the 'x' as
  // its 31st character, but the file must be found with it and without the three blanks typed
  // after it.
  ASSERT_EQ(run("10\n20\nwaveguide.txt\n" + name31 + "   \nplot.txt\n").exitCode, 0);
  EXPECT_EQ(readFile(dir.file(name31)), reportNamed(name31.substr(0, 30)));
}

TEST_F(Safety, AUtf8NameOpensTheFileOfThatName) {
  // Each hex escape ends because the next character is no hex digit. A letter from a to f straight
  // after one would be taken into the escape and change the byte.
  const std::string name = "m\xC4\x83sur\xC4\x83tori \xC3\xAEn ghid.txt";  // "măsurători în ghid.txt"
  writeFile(dir.file(name), measurement);
  const ProgramResult result = run("10\n20\n" + name + "\nraport \xC8\x99i.txt\nplot.txt\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(fileExists(dir.file("raport \xC8\x99i.txt")));
  EXPECT_EQ(readFile(dir.file("plot.txt")), golden("waveguide.plot"));
}

TEST_F(Safety, ANameLongerThan4095BytesIsRefusedBeforeAnythingIsOpened) {
  const struct {
    std::string input;
    std::string output;
    std::string explanation;
    // Rows that leave this out expect no report. The plot row sets it, because the plot's name is
    // asked for and refused after the report has been written.
    bool reportWritten = false;
  } cases[] = {
      {"10\n20\n" + std::string(4096, 'm') + "\n", promptsUpTo(3) + "Runtime error 003 at 0002:0010.\r\n",
       "the name of the measurement file is too long (4096 bytes or more; at most 4095)"},
      {"10\n20\nwaveguide.txt\n" + std::string(10'000'000, 'r') + "\nplot.txt\n",
       promptsUpTo(4) + "Runtime error 003 at 0001:0020.\r\n",
       "the name of the report is too long (4096 bytes or more; at most 4095)"},
      {"10\n20\nwaveguide.txt\nreport.txt\nd/" + std::string(4094, 'p') + "\n",
       promptsUpTo(5) + "Runtime error 003 at 0001:0030.\r\n",
       "the name of the plot file is too long (4096 bytes or more; at most 4095)", true},
      // One folder name the system refuses as too long, well within 4095 bytes.
      {"10\n20\nwaveguide.txt\nd/" + std::string(300, 'r') + "\n",
       promptsUpTo(4) + "Runtime error 003 at 0001:0020.\r\n",
       "cannot create the report 'd/" + std::string(118, 'r') + "...': File name too long"},
  };
  // The limit counts the whole answer, folder included: "d/" and 4094 letters make 4096 bytes, the
  // shortest length refused. The last row has 302 bytes and passes that check, so its refusal
  // comes from the system; its message shows the first 120 bytes of the name, "d/" and 118
  // letters, then dots.
  for (const auto& c : cases) {
    const ProgramResult result = run(c.input);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, "standwave: " + c.explanation + "\n");
    // The report is removed after each row, so this check sees what the row's own run did and not
    // a leftover.
    EXPECT_EQ(fileExists(dir.file("report.txt")), c.reportWritten);
    ::unlink(dir.file("report.txt").c_str());
  }
  // 4095 bytes is a name like any other: the system refuses it by its folder name.
  const ProgramResult longest = run("10\n20\nwaveguide.txt\nd/" + std::string(4093, 'r') + "\n");
  // "d/" and 4093 letters make 4095 bytes, one below the refused length. The exit code is the
  // number of the runtime error, here 003.
  EXPECT_EQ(longest.exitCode, 3);
}

TEST_F(Safety, NoOutputReplacesTheMeasurementFileByAnyPath) {
  // The target of a symbolic link is resolved from the link's own folder, so the bare name leads
  // to the copy in `dir`.
  ASSERT_EQ(::symlink("waveguide.txt", dir.file("link.txt").c_str()), 0);
  // A hard link is a second, equal name of the same file. No resolving of paths leads from one
  // name to the other, so this case needs the files themselves compared.
  ASSERT_EQ(::link(dir.file("waveguide.txt").c_str(), dir.file("hard.txt").c_str()), 0);
  for (const std::string name : {"waveguide.txt", "./d/../waveguide.txt", "link.txt", "hard.txt"}) {
    const ProgramResult result = run("10\n20\nwaveguide.txt\n" + name + "\nplot.txt\n");
    EXPECT_EQ(result.output, promptsUpTo(4) + "Runtime error 005 at 0001:0020.\r\n") << name;
    EXPECT_EQ(result.errors, "standwave: the report '" + name + "' would replace the measurement file\n");
    EXPECT_EQ(readFile(dir.file("waveguide.txt")), measurement) << name;
    EXPECT_FALSE(fileExists(dir.file("plot.txt")));
  }
  // The plot is refused one prompt later than the report was, when the report is already complete;
  // the checks below want that report intact as well as the measurement.
  const ProgramResult plot = run("10\n20\nwaveguide.txt\nreport.txt\nlink.txt\n");
  EXPECT_EQ(plot.output, promptsUpTo(5) + "Runtime error 005 at 0001:0030.\r\n");
  EXPECT_EQ(readFile(dir.file("waveguide.txt")), measurement);
  // The replacement is as long as the ten characters it covers, so everything after it keeps its
  // place.
  EXPECT_EQ(readFile(dir.file("report.txt")), golden("waveguide.report").replace(0, 10, "report.txt"));
}

TEST_F(Safety, ThePlotFileNeverReplacesTheReport) {
  const ProgramResult result = run("10\n20\nwaveguide.txt\nout.txt\n./out.txt\n");
  EXPECT_EQ(result.output, promptsUpTo(5) + "Runtime error 005 at 0001:0030.\r\n");
  EXPECT_EQ(result.errors, "standwave: the plot file './out.txt' would replace the report\n");
  // The two spellings differ, yet lead to one file. It must still hold the whole report, so the
  // refusal has to come before the file is emptied for the plot.
  EXPECT_EQ(readFile(dir.file("out.txt")), reportNamed("out.txt" + std::string(23, ' ')));
}

// Standard output or standard error redirected to a file: an output of that
// file, by whatever path, would write over the prompts, the report or the
// explanation.
TEST_F(Safety, NoOutputLandsOnTheFileOfStandardOutputOrError) {
  struct Row {
    std::string answers;
    std::vector<std::string> arguments;
    // Chooses which stream is redirected to out.txt; the other one is captured in the result.
    bool onError;
    std::string explanation;
    // The last four digits of the error's location, which differ between the report, the plot and
    // the chart.
    const char* site;
  };
  const std::string good = "10\n20\nwaveguide.txt\n";
  const std::string out = dir.file("out.txt");
  const std::vector<Row> rows = {
      {good + "/dev/stdout\nplot.txt\n", {}, false, "the report '/dev/stdout' would replace standard output", "0020"},
      {good + "/proc/self/fd/1\n", {}, false, "the report '/proc/self/fd/1' would replace standard output", "0020"},
      {good + "out.txt\n", {}, false, "the report 'out.txt' would replace standard output", "0020"},
      {good + "r.txt\n/dev/fd/1\n", {}, false, "the plot file '/dev/fd/1' would replace standard output", "0030"},
      {good + "r.txt\np.txt\n",
       {"--chart", out},
       false,
       "the chart '" + out + "' would replace standard output",
       "0050"},
      {good + "/dev/stderr\np.txt\n", {}, true, "the report '/dev/stderr' would replace standard error", "0020"},
      {good + "r.txt\nout.txt\n", {}, true, "the plot file 'out.txt' would replace standard error", "0030"},
  };
  for (const Row& row : rows) {
    // /dev/stdout and /proc/self/fd are no Windows names; the file's own name is.
    const bool unixName = row.answers.find("\n/") != std::string::npos;
    // Just the answers are searched for a leading slash. The chart row passes its absolute path as
    // an argument, so it runs on Windows too.
    if (unixName && testingWindowsBuild()) continue;
    // The previous row's run wrote to this file, so it is emptied before the next one.
    writeFile(out, "");
    const ProgramResult result = runProgram({.input = row.answers,
                                             .workDir = dir.path(),
                                             .stdoutPath = row.onError ? "" : out,
                                             .stderrPath = row.onError ? out : "",
                                             .arguments = row.arguments});
    EXPECT_EQ(result.exitCode, 5) << row.explanation;
    const std::string message = "Runtime error 005 at 0001:" + std::string(row.site) + ".\r\n";
    // A refused report ends the run after the fourth prompt; the plot and the chart are refused
    // after the fifth. One side is a std::string because comparing two char pointers would compare
    // addresses, not text.
    const int prompts = row.site == std::string("0020") ? 4 : 5;
    // The redirected stream is read back from out.txt and must hold exactly its own text; a single
    // byte of an output in it would fail the comparison.
    if (row.onError) {
      EXPECT_EQ(result.output, promptsUpTo(prompts) + message);
      EXPECT_EQ(readFile(out), "standwave: " + row.explanation + "\n");
    } else {
      EXPECT_EQ(readFile(out), promptsUpTo(prompts) + message);
      EXPECT_EQ(result.errors, "standwave: " + row.explanation + "\n");
    }
  }
}

// An editor saves anew by writing a new file and renaming it over the old
// name: the measurement file's name then leads to a file that was never read.
TEST_F(Safety, NoOutputReplacesAMeasurementFileSavedAnewDuringTheDialogue) {
  SKIP_ON_WINDOWS("renaming over an open file");
  RunningProgram program = startProgram(dir.path());
  sendInput(program, "10\n20\nwaveguide.txt\n");
  // The fourth prompt comes after the measurement file has been read, since bad data ends a run at
  // the third. Renaming before this point could let the program read the new file, and the case
  // would not arise.
  std::string seen = readUntil(program, kPromptTexts[3]);
  // The added line tells the new file from the one that was read, so the last check can show that
  // the new content survived.
  const std::string saved = measurement + "saved anew\r\n";
  writeFile(dir.file("new.txt"), saved);
  // The name now leads to a different file, so comparing the report's target with the identity of
  // the file that was read would find no match. The run must still refuse the name.
  ASSERT_EQ(::rename(dir.file("new.txt").c_str(), dir.file("waveguide.txt").c_str()), 0);
  sendInput(program, "waveguide.txt\np.txt\n");
  const ProgramResult result = finishProgram(program, seen);
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.errors, "standwave: the report 'waveguide.txt' would replace the measurement file\n");
  EXPECT_EQ(readFile(dir.file("waveguide.txt")), saved);
}

// The console and the measurement file on one stream would each take bytes
// meant for the other: a pipe or a file as standard input is refused as the
// measurement file; a terminal hands over one line per read and stays allowed.
TEST_F(Safety, TheMeasurementFileIsNeverStandardInputItself) {
  const struct {
    bool fromFile;
    const char* name;
  } cases[] = {
      {false, "/dev/stdin"}, {false, "/dev/fd/0"}, {true, "/dev/stdin"}, {true, "/dev/fd/0"}, {true, "answers.txt"}};
  for (const auto& c : cases) {
    const bool unixName = c.name[0] == '/';
    if (unixName && testingWindowsBuild()) continue;  // /dev/stdin is no Windows name
    // The measurement follows the answers in the same stream, so a program that did read its data
    // from there would find some. The refusal therefore cannot come from an empty input.
    const std::string input = "10\n20\n" + std::string(c.name) + "\nr.txt\np.txt\n" + measurement;
    writeFile(dir.file("answers.txt"), input);
    // Covers both kinds of standard input, a file and a pipe. "answers.txt" appears with the file
    // alone, where an ordinary name leads to the stream the answers come from.
    const ProgramResult result = c.fromFile ? runProgram({.workDir = dir.path(), .stdinPath = dir.file("answers.txt")})
                                            : runProgram({.input = input, .workDir = dir.path()});
    EXPECT_EQ(result.exitCode, 5) << c.name << c.fromFile;
    EXPECT_EQ(result.output, promptsUpTo(3) + "Runtime error 005 at 0002:0010.\r\n");
    EXPECT_EQ(result.errors, "standwave: measurement file '" + std::string(c.name) +
                                 "' is standard input, which the answers are read from\n");
    EXPECT_FALSE(fileExists(dir.file("r.txt")));
  }
}

TEST_F(Safety, SpecialFilesMayServeAsBothOutputs) {
  // Both answers name the same file, which is refused for an ordinary file as in the "./out.txt"
  // test. A null device keeps nothing that could be overwritten, so the run must succeed.
  const ProgramResult result = run("10\n20\nwaveguide.txt\n/dev/null\n/dev/null\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, promptsUpTo(5));
  EXPECT_EQ(result.errors, "");
}

TEST_F(Safety, OverLongNumberRunsAreMalformedWherever) {
  const std::string integer33(33, '1');
  // 2 + 61 + 2 characters make 65, one more than the 64 allowed. The value itself is a plain 20,
  // so its length is the sole reason to refuse it.
  const std::string real65 = std::string("2.").append(61, '0').append("e1");
  writeFile(dir.file("line2.txt"), "h\r\n" + integer33 + "\r\n1\r\n");
  writeFile(dir.file("reading.txt"), "h\r\n1\r\n3\r\n" + real65 + "\r\n");
  const struct {
    std::string input;
    int prompts;
    const char* location;
  } cases[] = {
      {integer33 + "\n20\n", 1, "0001:0001"},
      {"10\n" + real65 + "\n", 2, "0001:0002"},
      {"10\n20\nline2.txt\n", 3, "0002:0020"},
      {"10\n20\nreading.txt\n", 3, "0002:0021"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = run(c.input);
    EXPECT_EQ(result.output, promptsUpTo(c.prompts) + "Runtime error 106 at " + c.location + ".\r\n");
  }
  // The explanation quotes the first 64 characters, and the dots stand for the one that was cut
  // off.
  EXPECT_EQ(run("10\n" + real65 + "\n").errors,
            "standwave: the number '" + real65.substr(0, 64) + "...' is longer than 64 characters (guide length)\n");
}

// The example as a Windows editor's "Unicode" would save it.
std::string utf16(const std::string& text, bool bigEndian) {
  // The byte order mark comes first: FE FF for big-endian, FF FE for little-endian.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Widens each byte to two, which is right for ASCII text: '1' becomes 00 31 in big-endian order
  // and 31 00 in little-endian.
  for (const char c : text) {
    if (bigEndian) bytes.push_back('\0');
    bytes.push_back(c);
    if (!bigEndian) bytes.push_back('\0');
  }
  return bytes;
}

TEST_F(Safety, NulBytesInTheDataAreMalformed) {
  writeFile(dir.file("le.txt"), utf16(measurement, false));
  writeFile(dir.file("be.txt"), utf16(measurement, true));
  // A complete measurement followed by zeros: the good readings before them must not make the file
  // acceptable.
  writeFile(dir.file("tail.txt"), measurement + std::string(4096, '\0'));
  const struct {
    const char* file;
    const char* location;
  } cases[] = {{"le.txt", "0002:0020"}, {"be.txt", "0002:0020"}, {"tail.txt", "0002:0021"}};
  // The UTF-16 files get past their header line and fail where line2.txt did above, on the second
  // line. The zero-filled tail fails later, among the readings.
  for (const auto& c : cases) {
    const ProgramResult result = run(std::string("10\n20\n") + c.file + "\nreport.txt\nplot.txt\n");
    EXPECT_EQ(result.output, promptsUpTo(3) + "Runtime error 106 at " + c.location + ".\r\n") << c.file;
    EXPECT_FALSE(fileExists(dir.file("report.txt")));
  }
  EXPECT_EQ(run("10\n20\ntail.txt\n").errors,
            "standwave: measurement file 'tail.txt', reading 481: '\\x00' is not a number: a NUL byte stands in it "
            "(a UTF-16 or zero-filled file?)\n");
}

TEST_F(Safety, StandardInputOfZerosEndsAtTheFirstPrompt) {
  // /dev/zero never ends and holds no line end, so a program that first collected a whole line
  // would not return. The run must stop at the NUL bytes themselves.
  const ProgramResult result = runProgram({.workDir = dir.path(), .stdinPath = "/dev/zero"});
  EXPECT_EQ(result.output, promptsUpTo(1) + "Runtime error 106 at 0001:0001.\r\n");
}

}  // namespace
}  // namespace standwave_test
