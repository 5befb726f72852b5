// Whole runs in-process: the order of the phases and what each fault leaves.
#include "control/run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/uncertainty.h"
#include "control/memory_files.h"

namespace standwave {
namespace {

// The options of a run that draws its chart at `name`.
RunOptions charted(const std::string& name) {
  RunOptions options;
  // completionLine lists each output that has a name, so these options make it show a chart even
  // when the run before it wrote none.
  nameOf(options.outputNames, FileKind::kChart) = name;
  return options;
}

// Two heading lines, then 13 readings. With an extremum distance of 1 and a length of 10 they give
// three periods, on which the tests below rely.
const std::string kMeasurement = "probe\r\n4\r\n1\r\n3\r\n5\r\n4\r\n4.5\r\n2\r\n1\r\n3\r\n6\r\n2\r\n1\r\n0.5\r\n2\r\n";

// Runs the whole dialogue with strings for the console and memory for the files, and keeps what it
// leaves for the checks. The state is not cleared between runs, so each run needs an object of its
// own.
struct InProcessRun {
  std::string prompts;
  MemoryFiles files;
  RunState state;
  int faultCode = 0;

  std::optional<Fault> fault;

  void run(const std::string& answers, const RunOptions& options = {}) {
    Console console{sourceFromMemory(answers), sinkToMemory(prompts)};
    fault = runToEnd(console, memoryFiles(files), state, options);
    // 0 stands for a completed run, so a test can compare one number without first asking whether
    // there is a fault.
    faultCode = fault ? static_cast<int>(fault->code) : 0;
  }
};

TEST(RunDialogue, CompleteRunWritesReportThenPlot) {
  InProcessRun run;
  run.files.contents["m.txt"] = kMeasurement;
  // The answers stand in the order of the prompts: distance, length, measurement file, report,
  // plot file.
  const std::string answers = "1\r\n10\r\nm.txt\r\nr.txt\r\np.txt\r\n";
  run.run(answers);
  EXPECT_EQ(run.faultCode, 0);
  // The prompts follow each other without a break because the line ends belong to the answers,
  // which are not echoed into the output.
  EXPECT_EQ(run.prompts,
            "valoarea distantei dintre un max si un min consecutiv:lungimea ghidului in cm:nome del file da caricare:"
            "nome del file di uscita:nome del file per la grafica:");
  EXPECT_EQ(run.state.result.extremumDistance, 1);
  EXPECT_EQ(run.state.result.table.periodCount, 3);
  // The name is filled with blanks to 30 characters, and with CR and LF that makes the 32
  // compared.
  EXPECT_EQ(run.files.contents.at("r.txt").substr(0, 32), "r.txt" + std::string(25, ' ') + "\r\n");
  EXPECT_EQ(run.files.contents.at("p.txt").size(), 3U * 40U);
  // The plot file is created only after the report is closed.
  EXPECT_EQ(run.files.created, (std::vector<std::string>{"r.txt", "p.txt"}));
}

// The run returns the fault that ended it, and what it learned of the
// readings on the way explains it; with fitAtEnd a complete run holds the fit.
TEST(RunDialogue, ReturnsTheFaultWithWhatTheRunLearned) {
  InProcessRun flat;
  // Equal readings hold no extremum, so the analysis raises the fault. It runs before the report's
  // name is asked, which is why no file has been created.
  flat.files.contents["m.txt"] = "flat\r\n4\r\n2\r\n2\r\n2\r\n2\r\n";
  flat.run("1\r\n10\r\nm.txt\r\nr.txt\r\np.txt\r\n");
  // An assertion that stops the test, since the fault is dereferenced below.
  ASSERT_TRUE(flat.fault.has_value());
  EXPECT_EQ(flat.faultCode, 200);
  EXPECT_EQ(flat.files.created, std::vector<std::string>{});
  EXPECT_EQ(faultMessages(*flat.fault, circumstancesOf(flat.state)).explanation.view(),
            "standwave: no period was found: the readings are all equal\n");
  EXPECT_EQ(faultMessages(*flat.fault).termination.view(), terminationMessage(*flat.fault).view());

  InProcessRun ended;
  // The input ends after the length, so the measurement name is blank and loading it fails. The
  // explanation must speak of the ended input, which it learns from inputEndedAt, and not of a
  // file.
  ended.run("1\r\n10\r\n");
  EXPECT_EQ(ended.faultCode, 2);
  EXPECT_EQ(std::string(explainFault(*ended.fault, circumstancesOf(ended.state)).view()),
            "standwave: standard input ended before the measurement file's name was given\n");

  InProcessRun fitted;
  fitted.files.contents["m.txt"] = kMeasurement;
  RunOptions options;
  // No output is named by an option, so writeNamedOutputs, which also ensures a fit, is not
  // reached; the fit checked here is the one runToEnd asks for after the files are written.
  options.fitAtEnd = true;
  fitted.run("1\r\n10\r\nm.txt\r\nr.txt\r\np.txt\r\n", options);
  EXPECT_FALSE(fitted.fault.has_value());
  EXPECT_TRUE(fitted.state.result.fit.has_value());
}

TEST(RunDialogue, TheCompletionLineShowsNamesEscaped) {
  InProcessRun run;
  run.files.contents["m.txt"] = kMeasurement;
  run.run("1\r\n10\r\nm.txt\r\nr\x1B]0;pwned\x07.txt\r\np\xC2\xA0.txt\r\n");
  ASSERT_EQ(run.faultCode, 0);
  // The chart's name is c, one backslash and x. The backslash is shown doubled, so that a name
  // which really holds one cannot be mistaken for an escape such as \x07.
  EXPECT_EQ(completionLine(run.state, charted("c\\x")),
            "standwave: 3 periods, mean attenuation -1.3889E-01 dB/cm \xC2\xB1 1.2E+00 (95 %, scatter of 3 periods), "
            "relative "
            "deviation -280.43 %; wrote r\\x1B]0;pwned\\x07.txt, "
            "p\\u{00A0}.txt and c\\\\x\n");
}

// What the run keeps for the line that repeats its answers, and where the input ended.
TEST(RunDialogue, KeepsWhichAnswersWereTakenAndWhereTheInputEnded) {
  InProcessRun run;
  run.files.contents["m.txt"] = kMeasurement;
  run.run("1\r\n10\r\nm.txt\r\n");
  EXPECT_EQ(run.faultCode, 2);
  EXPECT_EQ(run.state.taken, (std::array<bool, kAnswerCount>{true, true, true, false, false}));
  // The report counts as typed because its prompt was written before the read met the end of
  // input; taken stays false for it. The plot was never asked.
  EXPECT_EQ(run.state.typed, (std::array<bool, kAnswerCount>{true, true, true, true, false}));
  EXPECT_EQ(run.state.inputEndedAt, 3);
  InProcessRun empty;
  empty.run("");
  // The end is noted at the first answer and later ones do not move it, so no answer from there on
  // counts as taken.
  EXPECT_EQ(empty.state.inputEndedAt, 0);
  EXPECT_EQ(empty.state.taken, (std::array<bool, kAnswerCount>{}));
}

// A table's second column is named in a warning after a complete run.
TEST(RunDialogue, ASecondColumnIsWarnedOf) {
  InProcessRun run;
  std::string table = "probe\r\n4\r\n";
  // The same 13 readings as in kMeasurement, each with a second number after it; the run still
  // completes and only a finding tells of them.
  for (const char* reading : {"1", "3", "5", "4", "4.5", "2", "1", "3", "6", "2", "1", "0.5", "2"})
    table.append(reading).append(" 0.5\r\n");
  run.files.contents["m.txt"] = table;
  run.run("1\r\n10\r\nm.txt\r\nr.txt\r\np.txt\r\n");
  ASSERT_EQ(run.faultCode, 0);
  ASSERT_FALSE(run.state.result.findings.empty());
  EXPECT_EQ(run.state.result.findings.back().code, "second-number");
  // Only the first 58 characters are compared, which hold the count; the cut falls inside a word.
  EXPECT_EQ(run.state.result.findings.back().text.substr(0, 58),
            "13 lines of readings hold a second number (the first at sa");
}

TEST(RunDialogue, AMeasurementFileSavedAnewIsNeverReplaced) {
  // An editor's save: a new file renamed over the name while the dialogue waits.
  InProcessRun run;
  run.files.contents["m.txt"] = kMeasurement;
  RunFiles files = memoryFiles(run.files);
  // A copy of the loader is taken first, because the lambda that replaces it calls it; through
  // files it would call itself.
  const auto load = files.loadMeasurement;
  files.loadMeasurement = [&](const std::string& name, Measurement& measurement) {
    const FileIdentity read = load(name, measurement);
    // The entry is removed and made again, not overwritten, to stand for a new file under the old
    // name.
    run.files.contents.erase(name);
    run.files.contents[name] = "saved anew";
    // The identity returned is that of the file that was read. The new file is guarded only
    // because guardedFiles looks the name up again when an output is created.
    return read;
  };
  // The report is given the measurement file's name, so creating it must fail; a plot name is not
  // needed.
  Console console{sourceFromMemory("1\r\n10\r\nm.txt\r\nm.txt\r\n"), sinkToMemory(run.prompts)};
  const std::optional<Fault> fault = runToEnd(console, files, run.state, {});
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->code, ErrorCode::kAccessDenied);
  EXPECT_EQ(fault->guardedFile, FileKind::kMeasurement);
  EXPECT_EQ(run.files.contents.at("m.txt"), "saved anew");
}

TEST(RunDialogue, FaultInTheAnalysisNamesNoOutputFile) {
  InProcessRun run;
  run.files.contents["m.txt"] = kMeasurement;
  const std::string answers = "2\r\n0\r\nm.txt\r\nr.txt\r\np.txt\r\n";  // a guide length of 0
  run.run(answers);
  EXPECT_EQ(run.faultCode, 200);
  EXPECT_EQ(run.files.contents.size(), 1U);
  // The analysis fails on the zero length before the report is asked for, so its prompt must not
  // be the last one written.
  EXPECT_FALSE(run.prompts.ends_with("nome del file di uscita:"));
}

TEST(RunDialogue, EndOfInputGivesZerosAndABlankName) {
  InProcessRun run;
  const std::string answers = "";
  run.run(answers);
  EXPECT_EQ(run.faultCode, 2);
  // The end of input is no malformed number: both values read as 0, and the run goes on until the
  // blank file name stops it.
  EXPECT_EQ(run.state.result.extremumDistance, 0);
  EXPECT_EQ(run.state.result.guideLengthCm, 0.0);
  EXPECT_EQ(run.state.nameField, "");
}

// The texts a run gives on standard error and --suggest on standard output.
TEST(RunTexts, SuccessLineWarningsAndSuggestion) {
  RunState state;
  state.result.reportName = "r.txt";
  state.result.plotName = "p.txt";
  // The uncertainty is left as it is by default, without an interval, which gives the words for a
  // single period.
  state.result.table.periodCount = 1;
  slot(state.result.table, 1).a = 0.125;
  state.result.summary.meanA = 0.125;
  EXPECT_EQ(completionLine(state, {}),
            "standwave: 1 period, mean attenuation 1.2500E-01 dB/cm (one period: no interval), relative deviation "
            "0.00 %; wrote r.txt and p.txt\n");
  state.result.table.periodCount = 2;
  slot(state.result.table, 2).a = 0.375;  // mean 0.25, s = sqrt(0.03125), t(1) = 12.7062
  state.result.summary.meanA = 0.25;
  state.result.summary.devA = -0.5;
  // The half-width is t * s / sqrt(2) = 12.7062 * 0.1768 / 1.4142 = 1.588, shown with two digits
  // as 1.6E+00.
  state.result.uncertainty = attenuationUncertainty(state.result.table);
  EXPECT_EQ(
      completionLine(state, charted("c.svg")),
      "standwave: 2 periods, mean attenuation 2.5000E-01 dB/cm \xC2\xB1 1.6E+00 (95 %, scatter of 2 periods), relative "
      "deviation -50.00 %; wrote r.txt, p.txt and c.svg\n");
  EXPECT_EQ(warningLines({}), "");
  // These findings carry no message to translate, so findingText falls back on their plain text.
  EXPECT_EQ(warningLines({{"few-periods", "only 2", {}}, {"trailing-zero", "the last", {}}}),
            "standwave: warning: only 2\nstandwave: warning: the last\n");
  // As a batch names each file's, the name shown escaped.
  EXPECT_EQ(warningLines({{"few-periods", "only 2"}}, "d/r\x1B.txt"), "standwave: d/r\\x1B.txt: warning: only 2\n");
  // 47.25 lies exactly halfway and is shown as 47.3, so the tie is rounded up. The window was not
  // set and shows as 1.
  EXPECT_EQ(suggestionLine({12, 47.25, true}),
            "12 47.3 1 (suggested extremum distance, dominant period in samples, smoothing window)\n");
  EXPECT_EQ(suggestionLine({}), "no period found in the readings: no extremum distance to suggest\n");
  DistanceSuggestion smoothed{6, 40.04, true};
  smoothed.window = 13;
  EXPECT_EQ(suggestionLine(smoothed),
            "6 40.0 13 (suggested extremum distance, dominant period in samples, smoothing window)\n");
  DistanceSuggestion drowned{1, 40.0, false};
  // The drowned case is tested before found, so it wins over the line for no period. The share is
  // 100 * 3.0 / 2.0 = 150.0 %; it is given only for a ripple above zero, by which it is divided.
  drowned.drowned = true;
  drowned.noise = 3.0;
  drowned.ripple = 2.0;
  EXPECT_EQ(suggestionLine(drowned),
            "the noise (about 150.0 % of the pattern's ripple) drowns the ripple: no extremum distance and "
            "smoothing window cut one period per cycle; the fit of the whole pattern (with --json, --chart or --csv) "
            "uses every reading\n");
}

}  // namespace
}  // namespace standwave
