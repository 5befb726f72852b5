// The command line: the dialogue without arguments, help and version, refusals.
#include "control/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "control/outputs.h"

namespace standwave {
namespace {

// The list holds what follows the program's name, so an empty one stands for the bare command. A
// braced list at the call is a temporary that lives to the end of that expression; the fields
// compared afterwards are std::string and numbers of the result's own, so they outlast the
// arguments.
CommandLine parsed(const std::vector<const char*>& arguments) { return parseCommandLine(arguments); }

// Rows pin the exact wording of a refusal as well as the decision, so rewording a message means
// editing its rows here. Several rows come in pairs that fix a limit from both sides: '--smooth'
// takes 797 and refuses 799, '--short-minimum' takes 1e6 and refuses 1000000.1, '--step' takes
// 1.7E38 and refuses 2E38. A changed limit must move both rows of its pair.
TEST(CommandLine, RefusesAnyArgumentItDoesNotUnderstandWhateverStandsBesideIt) {
  const struct {
    // A hex escape in a C++ literal runs on through any hex digits that follow, which is why a row
    // splits "--\xC2\x9B" from "1m": joined, the 1 would become part of the escape. Put such a
    // split wherever a digit or a letter from a to f comes after an escaped byte.
    std::vector<const char*> arguments;
    // Rows with two reasons to stop fix which one wins: '--version' beside '--help' gives the
    // help, while '--bogus' before '--help' is still refused.
    Action action;
    // The message without its closing hint, which the loop below appends; an empty string, not a
    // null pointer, marks a line that is accepted. Some texts carry a computed figure: the TE10
    // cutoff is c / (2 * width), so WR-90 with its 22.86 mm width gives 299.792 / 45.72 = 6.557
    // GHz, and the rows asking for 6.5 or 5 GHz fall below it.
    const char* refusal;
  } cases[] = {
      {{}, Action::kRun, ""},
      {{"--help"}, Action::kHelp, ""},
      {{"--version"}, Action::kVersion, ""},
      {{"--version", "--help"}, Action::kHelp, ""},
      {{"--bogus", "--help"}, Action::kRefuse, "unrecognized option '--bogus'"},
      {{"--help", "x"}, Action::kRefuse, "unexpected argument 'x'"},
      {{"-h"}, Action::kHelp, ""},
      {{"batch", "-h"}, Action::kHelp, ""},
      {{"-h", "--help", "-x"}, Action::kRefuse, "unrecognized option '-x'"},
      {{"--chart"}, Action::kRefuse, "option '--chart' needs a file name"},
      {{"--chart="}, Action::kRefuse, "option '--chart' needs a file name"},
      {{"--chart", "a", "--chart", "b"}, Action::kRefuse, "option '--chart' given twice"},
      {{"--length=1", "--length", "2"}, Action::kRefuse, "option '--length' given twice"},
      {{"--help=yes"}, Action::kRefuse, "option '--help' takes no value"},
      {{"--distance"}, Action::kRefuse, "option '--distance' needs a number"},
      {{"--input", "a\nb"}, Action::kRefuse, "option '--input' holds a line end"},
      {{"--report=a\rb"}, Action::kRefuse, "option '--report' holds a line end"},
      {{"--step", "0"}, Action::kRefuse, "option '--step' needs a positive number of mm, not '0'"},
      {{"--step", "inf"}, Action::kRefuse, "option '--step' needs a positive number of mm, not 'inf'"},
      {{"--step", "2mm"}, Action::kRefuse, "option '--step' needs a positive number of mm, not '2mm'"},
      {{"--step", " 2"}, Action::kRefuse, "option '--step' needs a positive number of mm, not ' 2'"},
      {{"--step="}, Action::kRefuse, "option '--step' needs a positive number of mm, not ''"},
      {{"--step", "1e999"}, Action::kRefuse, "option '--step' needs a positive number of mm, not '1e999'"},
      // The file's number form and the readings' range, no more.
      {{"--step", "0x10"}, Action::kRefuse, "option '--step' needs a positive number of mm, not '0x10'"},
      {{"--step", "1e-320"}, Action::kRefuse, "option '--step' needs a positive number of mm, not '1e-320'"},
      {{"--step", "3E305"}, Action::kRefuse, "option '--step' needs a positive number of mm, not '3E305'"},
      {{"--step", "1.7E38"}, Action::kRun, ""},
      {{"--step", "2E38"}, Action::kRefuse, "option '--step' needs a positive number of mm, not '2E38'"},
      {{"--step", "2,5"}, Action::kRefuse, "option '--step' needs a positive number of mm, not '2,5'"},
      {{"--step", "-1"}, Action::kRefuse, "option '--step' needs a positive number of mm, not '-1'"},
      // A Ctrl-Z ends what the rules of a typed answer read: it would cut a name short.
      {{"--report", "notes\x1A.report.txt"},
       Action::kRefuse,
       "option '--report' holds a Ctrl-Z (0x1A), which would end it there"},
      {{"--input=z\x1Az.txt"}, Action::kRefuse, "option '--input' holds a Ctrl-Z (0x1A), which would end it there"},
      {{"--distance", "5\x1A"}, Action::kRefuse, "option '--distance' holds a Ctrl-Z (0x1A), which would end it there"},
      // A batch's files are taken whole or refused.
      {{"batch", "--distance", "5", "--length", "9", "a\nb.txt"},
       Action::kRefuse,
       "the measurement file 'a\\x0Ab.txt' holds a line end"},
      {{"batch", "--distance", "5", "--length", "9", "--", "a.txt\r"},
       Action::kRefuse,
       "the measurement file 'a.txt\\x0D' holds a line end"},
      {{"batch", "--distance", "5", "--length", "9", "z\x1Az.txt"},
       Action::kRefuse,
       "the measurement file 'z\\x1Az.txt' holds a Ctrl-Z (0x1A), which would end it there"},
      {{"batch", "--distance", "5", "--length", "9", "a.txt "},
       Action::kRefuse,
       "the measurement file 'a.txt ' ends in a blank, which a file name read would drop"},
      {{"batch", "--distance", "5", "--length", "9", " a b.txt"}, Action::kBatch, ""},
      {{"--", "--help"}, Action::kRefuse, "unexpected argument '--help'"},
      {{"--out", "d"}, Action::kRefuse, "unrecognized option '--out'"},
      {{"x\x1B[2J"}, Action::kRefuse, "unexpected argument 'x\\x1B[2J'"},
      {{"--\xFF"}, Action::kRefuse, "unrecognized option '--\\xFF'"},
      {{"--\xC2\x9B"
        "1m"},
       Action::kRefuse,
       "unrecognized option '--\\u{009B}1m'"},
      {{"batch", "--distance", "5", "--length", "9"}, Action::kRefuse, "batch needs at least one measurement file"},
      {{"batch", "--distance", "5", "f.txt"}, Action::kRefuse, "batch needs --distance and --length"},
      {{"batch", "--input", "x", "f.txt"}, Action::kRefuse, "unrecognized option '--input' for batch"},
      {{"batch", "--chart=x"}, Action::kRefuse, "option '--chart' takes no value"},
      {{"--json"}, Action::kRefuse, "option '--json' needs a file name"},
      {{"--csv="}, Action::kRefuse, "option '--csv' needs a file name"},
      {{"--jsonx=a"}, Action::kRefuse, "unrecognized option '--jsonx=a'"},
      {{"--csv", "a.csv", "--json"}, Action::kRefuse, "option '--json' needs a file name"},
      {{"--json", "a", "--json", "b"}, Action::kRefuse, "option '--json' given twice"},
      {{"--suggest", "m.txt", "--csv", "c.csv"}, Action::kRefuse, "option '--suggest' takes no other option of a run"},
      {{"--csv", "c.csv", "--csv-dialect", "excel"},
       Action::kRefuse,
       "option '--csv-dialect' needs rfc4180 or excel-semicolon, not 'excel'"},
      {{"--csv-dialect", "excel-semicolon"}, Action::kRefuse, "option '--csv-dialect' needs --csv"},
      {{"--suggest", "m.txt", "--csv-dialect=rfc4180"},
       Action::kRefuse,
       "option '--suggest' takes no other option of a run"},
      {{"--csv", "c.csv", "--csv-dialect", "excel-semicolon"}, Action::kRun, ""},
      {{"batch", "--distance", "5", "--length", "9", "--csv-dialect", "excel-semicolon", "f"}, Action::kBatch, ""},
      {{"batch", "--manifest", "m.csv"}, Action::kBatch, ""},  // the manifest may give every answer
      {{"batch", "--distance", "5", "--manifest", "m.csv", "f.txt"},
       Action::kRefuse,
       "batch takes its files from --manifest or as arguments, not both"},
      {{"--suggest", "m.txt", "--detector", "square"},
       Action::kRefuse,
       "option '--suggest' takes no other option of a run"},
      {{"--detector", "cubic"},
       Action::kRefuse,
       "option '--detector' needs linear, square or an exponent in (0, 4], not 'cubic'"},
      {{"--detector", "0"},
       Action::kRefuse,
       "option '--detector' needs linear, square or an exponent in (0, 4], not '0'"},
      {{"--detector=4.5"},
       Action::kRefuse,
       "option '--detector' needs linear, square or an exponent in (0, 4], not '4.5'"},
      {{"--detector"}, Action::kRefuse, "option '--detector' needs a detector law"},
      {{"--load-reflection", "1"},
       Action::kRefuse,
       "option '--load-reflection' needs a reflection magnitude in (0, 1), not '1'"},
      {{"--load-reflection", "0"},
       Action::kRefuse,
       "option '--load-reflection' needs a reflection magnitude in (0, 1), not '0'"},
      {{"--length-uncertainty", "-0.1"},
       Action::kRefuse,
       "option '--length-uncertainty' needs a standard uncertainty of 0 or more, not '-0.1'"},
      {{"--load-uncertainty", "nan"},
       Action::kRefuse,
       "option '--load-uncertainty' needs a standard uncertainty of 0 or more, not 'nan'"},
      {{"--smooth", "9"}, Action::kRun, ""},
      {{"--smooth=1"}, Action::kRun, ""},
      {{"batch", "--distance", "5", "--length", "9", "--smooth", "797", "f.txt"}, Action::kBatch, ""},
      {{"--smooth", "4"},
       Action::kRefuse,
       "option '--smooth' needs an odd number of readings up to 797 (1 for none), not '4'"},
      {{"--smooth", "0"},
       Action::kRefuse,
       "option '--smooth' needs an odd number of readings up to 797 (1 for none), not '0'"},
      {{"--smooth", "799"},
       Action::kRefuse,
       "option '--smooth' needs an odd number of readings up to 797 (1 for none), not '799'"},
      {{"--smooth", "+9"},
       Action::kRefuse,
       "option '--smooth' needs an odd number of readings up to 797 (1 for none), not '+9'"},
      {{"--smooth="},
       Action::kRefuse,
       "option '--smooth' needs an odd number of readings up to 797 (1 for none), not ''"},
      {{"--suggest", "m.txt", "--smooth", "1"}, Action::kRefuse, "option '--suggest' takes no other option of a run"},
      {{"--suggest", "m.txt", "--guide", "WR-90"},
       Action::kRefuse,
       "option '--suggest' takes no other option of a run"},
      {{"--guide", "WR-90", "--frequency", "9.4", "--wall", "copper"}, Action::kRun, ""},
      {{"--step", "0.5", "--short-minimum", "100", "--axis-toward", "load", "--impedance", "500"}, Action::kRun, ""},
      {{"--short-minimum", "100"},
       Action::kRefuse,
       "option '--short-minimum' needs '--step': the minimum is a position in mm"},
      {{"--step", "0.5", "--short-minimum", "-1"},
       Action::kRefuse,
       "option '--short-minimum' needs a position of 0 mm or more on the readings' axis, not '-1'"},
      {{"--step", "0.5", "--short-minimum", "1e6"}, Action::kRun, ""},
      {{"--step", "0.5", "--short-minimum", "1000000.1"},
       Action::kRefuse,
       "option '--short-minimum' needs a position of at most 1000000 mm on the readings' axis, not '1000000.1'"},
      {{"--step", "0.5", "--short-minimum", "1e37"},
       Action::kRefuse,
       "option '--short-minimum' needs a position of at most 1000000 mm on the readings' axis, not '1e37'"},
      {{"--step", "0.5", "--axis-toward", "load"}, Action::kRefuse, "option '--axis-toward' needs '--short-minimum'"},
      {{"--step", "0.5", "--short-minimum", "1", "--axis-toward", "up"},
       Action::kRefuse,
       "option '--axis-toward' needs generator or load, not 'up'"},
      {{"--step", "0.5", "--impedance", "500"}, Action::kRefuse, "option '--impedance' needs '--short-minimum'"},
      {{"--smith", "s.svg"}, Action::kRefuse, "option '--smith' needs '--short-minimum'"},
      {{"--step", "1", "--short-minimum", "1", "--smith="}, Action::kRefuse, "option '--smith' needs a file name"},
      {{"--step", "0.5", "--short-minimum", "1", "--impedance", "0"},
       Action::kRefuse,
       "option '--impedance' needs a positive impedance in ohms, not '0'"},
      {{"batch", "--distance", "5", "--length", "9", "--short-minimum", "1", "f.txt"},
       Action::kRefuse,
       "unrecognized option '--short-minimum' for batch"},
      {{"--guide=22.86x10.16", "--frequency=9.4", "--wall-conductivity=5.8e7"}, Action::kRun, ""},
      {{"--guide", "10x10"}, Action::kRun, ""},
      {{"--guide", "10.16x22.86"},
       Action::kRefuse,
       "option '--guide' has its height above its width in '10.16x22.86': width first"},
      {{"--guide", "0x10"}, Action::kRefuse, "option '--guide' needs a width and a height above 0 mm, not '0x10'"},
      {{"--guide", "-22.86x10.16"},
       Action::kRefuse,
       "option '--guide' needs a width and a height above 0 mm, not '-22.86x10.16'"},
      {{"--guide", "22.86x"}, Action::kRefuse, "option '--guide' needs a width and a height above 0 mm, not '22.86x'"},
      {{"--guide", "WR-91"},
       Action::kRefuse,
       "option '--guide' needs WIDTHxHEIGHT in mm or a guide's name (WR-28, WR-42, WR-62, WR-75, WR-90, WR-112, "
       "WR-137, WR-187 or WR-284), not 'WR-91'"},
      {{"--guide", "WR-90", "--frequency", "0"},
       Action::kRefuse,
       "option '--frequency' needs a positive frequency in GHz, not '0'"},
      {{"--guide", "WR-90", "--frequency", "6.5"},
       Action::kRefuse,
       "option '--frequency' is at or below the guide's TE10 cutoff of 6.557 GHz: nothing propagates"},
      {{"--frequency", "9.4"}, Action::kRefuse, "option '--frequency' needs '--guide'"},
      {{"--guide", "WR-90", "--wall", "copper"}, Action::kRefuse, "option '--wall' needs '--guide' and '--frequency'"},
      {{"--guide", "WR-90", "--frequency", "9.4", "--wall", "tin"},
       Action::kRefuse,
       "option '--wall' needs one of silver, copper, gold, aluminium or brass, not 'tin'"},
      {{"--guide", "WR-90", "--frequency", "9.4", "--wall-conductivity", "-1"},
       Action::kRefuse,
       "option '--wall-conductivity' needs a conductivity above 0 S/m, not '-1'"},
      {{"--guide", "WR-90", "--frequency", "9.4", "--wall", "gold", "--wall-conductivity", "1"},
       Action::kRefuse,
       "options '--wall' and '--wall-conductivity' exclude each other"},
      {{"--guide", "1e-310x1e-310"},
       Action::kRefuse,
       "option '--guide' needs a width and a height above 0 mm, not '1e-310x1e-310'"},
      {{"--guide", "WR-90", "--frequency", "1e300"},
       Action::kRefuse,
       "option '--frequency' needs a positive frequency in GHz, not '1e300'"},
      {{"batch", "--distance", "5", "--length", "9", "--guide", "WR-90", "--frequency", "5", "f.txt"},
       Action::kRefuse,
       "option '--frequency' is at or below the guide's TE10 cutoff of 6.557 GHz: nothing propagates"},
      {{"--distance", "auto"}, Action::kRun, ""},
      {{"batch", "--distance=auto", "--length", "9", "f.txt"}, Action::kBatch, ""},
      {{"--distance", "auto", "--distance", "3"}, Action::kRefuse, "option '--distance' given twice"},
      {{"--suggest", "m.txt", "--distance", "auto"},
       Action::kRefuse,
       "option '--suggest' takes no other option of a run"},
  };
  // Rows share no state, since a fresh CommandLine is parsed for each one; a row can be added or
  // moved without touching the others.
  for (const auto& c : cases) {
    const CommandLine line = parsed(c.arguments);
    // The streamed text identifies the failing row only where a refusal is expected; for an
    // accepted row it is empty, and the comparison of the refusals that follows shows the
    // unexpected message instead.
    EXPECT_EQ(line.action, c.action) << c.refusal;
    // The first character decides: an empty expectation demands an empty refusal, so an accepted
    // line may not leave a message behind. Otherwise the hint is joined on, and '--bogus' must
    // yield "unrecognized option '--bogus'; try 'standwave --help'".
    EXPECT_EQ(line.refusal, *c.refusal ? std::string(c.refusal) + "; try 'standwave --help'" : "");
  }
}

// Words that would mean something by themselves are placed where a value is due, to show that the
// position decides and not the look of the text.
TEST(CommandLine, AValueIsTheNextArgumentWhateverItLooksLikeOrFollowsTheEqualsSign) {
  // Read from the left, '--chart' consumes "--help", so no help is asked for, and '--input'
  // consumes "--", so the options do not end there and '--report=', '--plot' and '--step' are
  // still recognized after it.
  const CommandLine line = parsed({"--chart", "--help", "--distance=-5", "--length", "12,5", "--input", "--",
                                   "--report=", "--plot", "p q", "--step=2.5"});
  // Checked first because a refused line would make the field checks below hard to interpret; the
  // streamed refusal then gives the cause.
  EXPECT_EQ(line.action, Action::kRun) << line.refusal;
  EXPECT_EQ(nameOf(line.outputNames, FileKind::kChart), "--help");
  // Comparing an optional with a text fails when the optional is unset, so each of these lines
  // checks that the answer was given and what it says. The indices follow the order of Answer: 0
  // is the distance, 4 the plot.
  EXPECT_EQ(line.answers[0], "-5");
  // The comma survives because this answer is kept as typed at this stage. '--step' is converted
  // during parsing instead, and there the table above has "2,5" refused.
  EXPECT_EQ(line.answers[1], "12,5");
  EXPECT_EQ(line.answers[2], "--");
  // "--report=" yields an answer that is present and empty, which differs from one that is
  // missing: an unset optional would not equal "". The option's value is therefore an answer in
  // itself and no prompt is due for it.
  EXPECT_EQ(line.answers[3], "");
  EXPECT_EQ(line.answers[4], "p q");
  // Exact comparison is sound here because 2.5 has an exact binary form.
  EXPECT_EQ(line.stepMm, 2.5);
  EXPECT_FALSE(parsed({}).answers[0].has_value());  // asked at its prompt
  // The word sets a flag and leaves the answer empty, so code that looks at answers[0] alone would
  // take the distance for one not given; distanceAuto has to be consulted as well.
  const CommandLine automatic = parsed({"--distance", "auto"});
  EXPECT_TRUE(automatic.distanceAuto);
  EXPECT_FALSE(automatic.answers[0].has_value());                // neither asked nor read as a number
  // The match is on the lowercase word exactly. With a capital the text goes the way of an
  // ordinary answer and is not refused by the parser.
  EXPECT_EQ(parsed({"--distance", "Auto"}).answers[0], "Auto");  // a malformed number, as typed
}

// One set of options goes through both commands, so a model option that worked in a run but was
// missing from the batch's own list would fail the second pass.
TEST(CommandLine, TheMeasurementsModelInARunAndABatch) {
  // The streamed refusal, not the flag, tells the two passes apart in a failure report: the batch
  // has more ways to be refused, such as lacking a file or a length.
  for (const bool batch : {false, true}) {
    std::vector<const char*> arguments{
        "--detector", "square", "--load-reflection=0.5", "--length-uncertainty", "0.05", "--load-uncertainty", "0.01"};
    // The words go in front because "batch" starts a batch only as the first argument. The
    // distance, the length and a file come with it since a batch without them is refused; the file
    // then stands before the model's options, which must still be read after an operand.
    if (batch) arguments.insert(arguments.begin(), {"batch", "--distance", "5", "--length", "10", "f.txt"});
    const CommandLine line = parsed(arguments);
    EXPECT_EQ(line.action, batch ? Action::kBatch : Action::kRun) << line.refusal;
    // The word "square" is stored as the exponent 2, just as "linear" becomes 1 below, so later
    // code needs to deal with a number and not with names.
    EXPECT_EQ(line.detectorLaw, 2.0);
    EXPECT_EQ(line.loadReflection, 0.5);
    // 0.05 has no exact binary form, so this equality holds because the text and the C++ literal
    // round to the same double. A conversion that went through float would fail here.
    EXPECT_EQ(line.lengthUncertaintyCm, 0.05);
    EXPECT_EQ(line.loadUncertainty, 0.01);
  }
  EXPECT_EQ(parsed({"--detector", "linear"}).detectorLaw, 1.0);
  EXPECT_EQ(parsed({"--detector", "1.5"}).detectorLaw, 1.5);
  // The top of the range (0, 4] belongs to it; the table above has 4.5 and 0 refused.
  EXPECT_EQ(parsed({"--detector", "4"}).detectorLaw, 4.0);
  EXPECT_EQ(parsed({}).detectorLaw, 1.0);
  // Zero can stand for "not given" without ambiguity because the option itself refuses 0: its
  // range is (0, 1) with both ends left out.
  EXPECT_EQ(parsed({}).loadReflection, 0.0);
}

// The separator may be x, X or the multiplication sign, with blanks or tabs around the numbers and
// at both ends; none of this may change the two values that come out.
TEST(CommandLine, AGuidesSizeIsTakenAsPeopleWriteIt) {
  // The multiplication sign takes more than one byte in UTF-8, so a reader that compares single
  // characters would miss the last spelling.
  for (const char* const size : {"22.86x10.16", "22.86 x 10.16", "22.86X10.16", " 22.86\t\u00d7 10.16 "}) {
    const CommandLine line = parsed({"--guide", size});
    EXPECT_EQ(line.action, Action::kRun) << size << ": " << line.refusal;
    // The first number is the width. Swapping the two fields would be caught here, and the table
    // above has a size with its height above its width refused.
    EXPECT_EQ(line.guide.size.widthMm, 22.86) << size;
    EXPECT_EQ(line.guide.size.heightMm, 10.16) << size;
  }
  const struct {
    const char* size;
    // The wording shows what the text was taken for. "22.86 x" has a number before its separator,
    // so it counts as a size with the height missing; " x 10.16" starts without a number and
    // "22.86 by 10.16" has no separator, so both get the message that also lists the guide names.
    const char* refusal;
  } refused[] = {
      {"22.86 x", "option '--guide' needs a width and a height above 0 mm, not '22.86 x'"},
      {" x 10.16",
       "option '--guide' needs WIDTHxHEIGHT in mm or a guide's name (WR-28, WR-42, WR-62, WR-75, "
       "WR-90, WR-112, WR-137, WR-187 or WR-284), not ' x 10.16'"},
      {"22.86 by 10.16",
       "option '--guide' needs WIDTHxHEIGHT in mm or a guide's name (WR-28, WR-42, WR-62, "
       "WR-75, WR-90, WR-112, WR-137, WR-187 or WR-284), not '22.86 by 10.16'"},
  };
  // These rows are all refusals, so the hint is added without the test for an empty text that the
  // first table needs.
  for (const auto& c : refused)
    EXPECT_EQ(parsed({"--guide", c.size}).refusal, std::string(c.refusal) + "; try 'standwave --help'");
}

// In a batch '--chart' and '--csv' are flags without a value, so '--csv' right after '--chart' is
// an option of its own; in a run it would be taken as the chart's file name.
TEST(CommandLine, ABatchTakesItsFilesInOrderAndAfterTheEndOfOptions) {
  const CommandLine line =
      parsed({"batch", "a.txt", "--distance", "10", "--out=o", "--chart", "--csv", "--length", "20", "--", "--b.txt"});
  EXPECT_EQ(line.action, Action::kBatch) << line.refusal;
  // Operands are gathered from both sides of the options: "a.txt" comes before them, and "--b.txt"
  // is a file name and not an unknown option because "--" precedes it.
  EXPECT_EQ(line.inputFiles, (std::vector<std::string>{"a.txt", "--b.txt"}));
  EXPECT_EQ(line.outDir, "o");
  // The vector keeps the order of the flags on the line, here the chart before the CSV, so
  // comparing it also checks that order.
  EXPECT_EQ(line.batchOutputs, (std::vector<FileKind>{FileKind::kChart, FileKind::kCsv}));
  EXPECT_EQ(parsed({"batch", "--distance", "1", "--length", "2", "f"}).outDir, ".");
  // Behind another word "batch" has no special meaning: the line is read as a run, which takes no
  // operands, and "x" is already one too many.
  EXPECT_EQ(parsed({"x", "batch"}).action, Action::kRefuse);
}

// '--suggest' excludes the other options of a run but not '--help', which still wins and leaves
// the suggested file's name in place.
TEST(CommandLine, SuggestTakesAFileAndStandsAlone) {
  const struct {
    std::vector<const char*> arguments;
    Action action;
    // The name is expected even in the refused rows, whichever option came first, so the conflict
    // must be judged without losing what was read. A caller has to go by the action, since a
    // filled name alone does not mean that a suggestion is to be made.
    const char* suggest;
    // Written out whole with the closing hint, unlike the first table's texts, because the loop
    // here compares it as it stands.
    const char* refusal;
  } cases[] = {
      {{"--suggest", "m.txt"}, Action::kSuggest, "m.txt", ""},
      {{"--suggest=m.txt"}, Action::kSuggest, "m.txt", ""},
      {{"--suggest", "m.txt", "--help"}, Action::kHelp, "m.txt", ""},
      {{"--suggest", "m.txt", "--distance", "5"},
       Action::kRefuse,
       "m.txt",
       "option '--suggest' takes no other option of a run; try 'standwave --help'"},
      {{"--chart", "c.svg", "--suggest", "m.txt"},
       Action::kRefuse,
       "m.txt",
       "option '--suggest' takes no other option of a run; try 'standwave --help'"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parsed(c.arguments);
    // The label is the row's first argument, so a row needs at least one; an empty list would be
    // indexed out of bounds.
    EXPECT_EQ(line.action, c.action) << c.arguments[0];
    EXPECT_EQ(line.suggestName, c.suggest) << c.arguments[0];
    EXPECT_EQ(line.refusal, c.refusal);
  }
}

TEST(CommandLine, TheJsonAndCsvFilesAreNamedLikeTheChart) {
  // '--csv' consumes the following "--json" as its file name. That makes "--json=a.json" the first
  // use of the option and not a repetition, which would be refused.
  const CommandLine line = parsed({"--csv", "--json", "--json=a.json", "--chart", "c.svg"});
  EXPECT_EQ(line.action, Action::kRun) << line.refusal;
  EXPECT_EQ(nameOf(line.outputNames, FileKind::kCsv), "--json");
  EXPECT_EQ(nameOf(line.outputNames, FileKind::kJson), "a.json");
  EXPECT_EQ(nameOf(line.outputNames, FileKind::kChart), "c.svg");
}

// Each output's option comes from its row: a run names the output, a batch
// asks for it by a flag where it names one after the stem, and refuses it
// where it names none.
TEST(CommandLine, EveryOutputIsAskedForByTheOptionOfItsRow) {
  // The cases come from the table of outputs itself, so a new row is tested without an edit here,
  // provided its option follows the same rules.
  for (const OutputRow& output : runOutputs()) {
    if (output.option.empty()) continue;
    // An owned copy gives c_str() a terminated text that stays valid through the whole pass, as
    // the argument lists below hold bare pointers to it.
    const std::string option(output.option);
    // The name is checked and the action is not, because an output may need further options:
    // '--smith' alone is refused for want of '--short-minimum', yet its name has been stored by
    // then.
    const CommandLine run = parsed({option.c_str(), "o.x"});
    EXPECT_EQ(nameOf(run.outputNames, output.kind), "o.x") << option;
    // An empty value and a missing one share a message, and that message must come ahead of any
    // complaint about other options the output needs.
    EXPECT_EQ(parsed({option.c_str(), ""}).refusal,
              "option '" + option + "' needs a file name; try 'standwave --help'");
    EXPECT_EQ(parsed({option.c_str()}).refusal, "option '" + option + "' needs a file name; try 'standwave --help'");
    const CommandLine batch = parsed({"batch", option.c_str(), "--distance", "1", "--length", "2", "f"});
    // Help gives way to an unknown option even when it comes first, so this line tells whether the
    // batch knows the option without needing a distance, a length or a file.
    const CommandLine help = parsed({"batch", "--help", option.c_str()});
    // An empty suffix means a batch has no way to name this output beside each measurement file,
    // so its option must be unknown there; a filled one makes it a flag.
    if (output.batchSuffix.empty()) {
      EXPECT_EQ(batch.refusal, "unrecognized option '" + option + "' for batch; try 'standwave --help'");
      EXPECT_EQ(help.action, Action::kRefuse) << option;
    } else {
      EXPECT_EQ(batch.action, Action::kBatch) << batch.refusal;
      EXPECT_EQ(batch.batchOutputs, std::vector<FileKind>{output.kind}) << option;
      EXPECT_EQ(help.action, Action::kHelp) << help.refusal;
      // The joined text is a temporary that lasts until the full expression ends, which is long
      // enough for the parse and for the refusal it returns.
      EXPECT_EQ(parsed({"batch", (option + "=x").c_str()}).refusal,
                "option '" + option + "' takes no value; try 'standwave --help'");
    }
  }
}

// The bash completion offers each command's options as the parser takes
// them, and a file name after each output's option in a run.
TEST(CommandLine, TheCompletionOffersTheOptionsTheParserTakes) {
  // The path is built from a macro that the build must define as the source directory. If the file
  // cannot be opened the script stays empty, no list is found, and the count below fails.
  std::ifstream in(std::string(STANDWAVE_SOURCE_DIR) + "/completion/standwave.bash");
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string script = whole.str();
  // Its three lists, in the order convert, batch, run.
  std::vector<std::set<std::string>> lists;
  // Each search resumes from the position just past the last opening quote, so the same list is
  // not found twice and the loop ends when no marker is left.
  for (std::size_t at = script.find("options=\""); at != std::string::npos; at = script.find("options=\"", at)) {
    // Nine is the length of the marker options=" with its quote, which puts the position on the
    // first character of the list.
    at += 9;
    // The words run up to the closing quote: from options="--chart --json" the stream gets
    // "--chart --json" and splits it at the blank into two names.
    std::istringstream words(script.substr(at, script.find('"', at) - at));
    // Sets drop order and repetition, so the script may arrange its options freely.
    lists.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
  }
  // ASSERT and not EXPECT, because the loop below indexes three lists and must not start with
  // fewer.
  ASSERT_EQ(lists.size(), 3U);
  // This order has to match the order of the lists in the script; moving one there without moving
  // it here compares the wrong pair.
  const Action actions[] = {Action::kConvert, Action::kBatch, Action::kRun};
  for (std::size_t i = 0; i < 3; ++i) {
    std::set<std::string> taken;
    // The short "-h" is among the parser's names but must not be in the script's lists, so it is
    // left out before comparing.
    for (const std::string_view name : optionNames(actions[i]))
      if (name != "-h") taken.emplace(name);
    // Equality works in both directions: it catches an option the parser gained and the script
    // lacks, and one the script still offers after the parser dropped it.
    EXPECT_EQ(lists[i], taken) << i;
  }
  // A run's output option is followed by file names: its pattern leads to compgen -f.
  for (const OutputRow& output : runOutputs()) {
    if (output.option.empty()) continue;
    // Matches a case label that names the option alone or among alternatives, such as "--chart |
    // --json)", followed by its commands. [^] matches any character, line ends included, and
    // (?!;;) stops the match from running past the end of that branch into a compgen -f of a later
    // one. The option goes in unescaped, which suits names made of letters and hyphens.
    const std::regex pattern("\n *([-a-z]+ \\| )*" + std::string(output.option) +
                             "( \\| [-a-z]+)*\\)\n((?!;;)[^])*compgen -f");
    EXPECT_TRUE(std::regex_search(script, pattern)) << output.option;
  }
}

TEST(CommandLine, VersionAndHelpTexts) {
  // The whole text is compared, year and line ends included, so a change to the notice has to be
  // made here too; the version itself comes from the build's macro.
  EXPECT_EQ(versionText(), std::string("standwave ") + STANDWAVE_VERSION +
                               "\n"
                               "Copyright (C) 2026 The standwave developers\n"
                               "License MIT: <https://opensource.org/licenses/MIT>.\n"
                               "This is free software: you are free to change and redistribute it.\n"
                               "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_TRUE(usageText().starts_with("Usage: standwave"));
  EXPECT_TRUE(usageText().ends_with("\n"));
  // The five prompts in the order of Answer, from the distance to the plot. The help must quote
  // them word for word, so a change to their wording there has to be repeated here.
  for (const char* prompt : {"valoarea distantei dintre un max si un min consecutiv:", "lungimea ghidului in cm:",
                             "nome del file da caricare:", "nome del file di uscita:", "nome del file per la grafica:"})
    EXPECT_NE(usageText().find(prompt), std::string_view::npos) << prompt;
  // The help is read in a terminal of 80 columns; its text is ASCII.
  std::istringstream lines{std::string(usageText())};
  // getline drops the line end, so 80 counts visible characters, and for ASCII text one byte is
  // one column.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;
}

}  // namespace
}  // namespace standwave
