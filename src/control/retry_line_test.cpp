// The command that repeats a run's answers after a fault.
#include "control/retry_line.h"

#include <gtest/gtest.h>

#include <string>

#include "common/sites.h"

namespace standwave {
namespace {

// The expected words differ by platform because the quoting does. An empty result means the text
// was refused, so where single quotes are used an empty text must come back as a quoted empty word
// and not as nothing.
TEST(RetryLine, WordsReachTheShellAsTheyAre) {
  // In the case of it's $HOME a single quote cannot stand inside single quotes, so the word is
  // closed, a backslashed quote is put in, and the word is opened again; $HOME stays inside quotes
  // and is not expanded.
  const struct {
    const char* text;
    const char* word;
  } cases[] = {
      {"m.txt", "m.txt"},
      {"out/r-1_a+b@c%d=e:f,g", "out/r-1_a+b@c%d=e:f,g"},
#ifdef _WIN32
      {"my file.txt", "\"my file.txt\""},
      {"it's", "\"it's\""},
      {"say \"x\"", ""},
#else
      {"my file.txt", "'my file.txt'"},
      {"it's $HOME", "'it'\\''s $HOME'"},
      {"", "''"},
#endif
      {"tab\there", ""},
      {"\x1B[2J", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shellWord(c.text), c.word) << c.text;
}

// The answers typed before the report could not be created, and the one given as an option.
TEST(RetryLine, RepeatsTheAnswersTakenAndTheMalformedOne) {
  RunState state;
  state.result.extremumDistance = 5;
  state.result.guideLengthCm = 20.0;
  state.result.measurementName = "w.txt";
  state.result.reportName = "none/r.txt";
  // Both arrays go by Answer: distance, length, input, report, plot. The length was taken but not
  // typed, and it is still repeated because other answers were typed; the plot name was not taken,
  // so no option for it appears.
  state.taken = {true, true, true, true, false};
  state.typed = {true, false, true, true, false};
  RunOptions options;
  nameOf(options.outputNames, FileKind::kChart) = "c.svg";
  options.stepMm = 0.5;
  const Fault created(ErrorCode::kPathNotFound, site::kReportCreate);
  EXPECT_EQ(retryLine(state, options, created),
            "standwave: to run again with these answers: standwave --distance 5 --length 20.0 --input w.txt --report "
            "none/r.txt --chart c.svg --step 0.5\n");
  // The guide's and the impedance's options as they were taken.
  RunOptions guided = options;
  // A guide with a name is repeated by that name and not by its size, and a wall with a name by
  // that name and not by its conductivity.
  guided.guide = {
      .size = {22.86, 10.16}, .guideName = "WR-90", .frequencyGHz = 9.4, .conductivity = 5.8e7, .wallName = "copper"};
  guided.impedanceAsked = true;
  guided.impedance = {.shortMinimumMm = 100.0, .axis = AxisToward::kLoad, .referenceOhm = 500.0};
  nameOf(guided.outputNames, FileKind::kSmith) = "s.svg";
  EXPECT_EQ(retryLine(state, guided, created),
            "standwave: to run again with these answers: standwave --distance 5 --length 20.0 --input w.txt --report "
            "none/r.txt --chart c.svg --step 0.5 --guide WR-90 --frequency 9.4 --wall copper --short-minimum 100.0 "
            "--axis-toward load --impedance 500.0 --smith s.svg\n");
  // Without the two names the numbers themselves are written: the size as 20.0x9.5 and the
  // conductivity as 1e+07.
  guided.guide = {.size = {20.0, 9.5}, .frequencyGHz = 10.0, .conductivity = 1e7};
  // The impedance settings and the Smith chart's name are still set from the step before; with
  // this flag off neither reaches the line.
  guided.impedanceAsked = false;
  EXPECT_EQ(retryLine(state, guided, created),
            "standwave: to run again with these answers: standwave --distance 5 --length 20.0 --input w.txt --report "
            "none/r.txt --chart c.svg --step 0.5 --guide 20.0x9.5 --frequency 10.0 --wall-conductivity 1e+07\n");
  // A malformed length, as typed; nothing after it was asked.
  RunState early;
  early.result.extremumDistance = 12;
  // The length was typed but not taken, so its text can come only from the fault's numberText.
  early.taken = {true, false, false, false, false};
  early.typed = {true, true, false, false, false};
  Fault malformed(ErrorCode::kInvalidNumericFormat, site::kGuideLength);
  assignText(malformed.numberText, "12,5");
  EXPECT_EQ(retryLine(early, {}, malformed),
            "standwave: to run again with these answers: standwave --distance 12 --length 12,5\n");
  // A blank name is left out; a name no shell word can hold leaves no line.
  RunState blank = state;
  // The report still counts as taken here; its empty name alone drops the option.
  blank.result.reportName.clear();
  EXPECT_EQ(retryLine(blank, {}, created),
            "standwave: to run again with these answers: standwave --distance 5 --length 20.0 --input w.txt\n");
  RunState unwritable = state;
  // The line feed makes shellWord return nothing, and then the whole line is dropped, since a
  // command without its input would not repeat the run.
  unwritable.result.measurementName = "w\n.txt";
  EXPECT_EQ(retryLine(unwritable, {}, created), "");
}

TEST(RetryLine, NoLineWhenNothingWasTypedOrTaken) {
  RunState given;
  given.taken = {true, true, true, true, true};
  EXPECT_EQ(retryLine(given, {}, Fault(ErrorCode::kAccessDenied, site::kPlotCreate)), "");
  RunState ended;
  // Typed but not taken is how a run looks when standard input ended: the prompts were written,
  // yet the values are only the zeros and blanks of the end of input.
  ended.typed = {true, true, true, false, false};
  EXPECT_EQ(retryLine(ended, {}, Fault(ErrorCode::kFileNotFound, site::kMeasurementOpen)), "");
}

}  // namespace
}  // namespace standwave
