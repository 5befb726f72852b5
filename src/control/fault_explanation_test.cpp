// The explanation line: its form, cut and escaped texts, and the analysis faults.
#include "control/fault_explanation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>

#include "common/sites.h"

namespace standwave {
namespace {

// Gives the whole explanation line as an owned string. The view points into the ExplanationText
// that explainFault returns, a temporary that dies at the end of the return statement, so the
// bytes are copied out before then; handing back the view itself would dangle. The language is
// left at its default, userLanguage(), so the English texts expected below hold only while that
// yields English.
std::string explained(const Fault& fault, const FaultCircumstances& circumstances = {}) {
  return std::string(explainFault(fault, circumstances).view());
}

TEST(FaultExplanation, AnalysisFaultsSayWhatHappened) {
  // The code alone does not choose the text: kDivisionByZero appears twice and is told apart by
  // its site, as a mean of 0 at kRelativeDeviation and as a maximum equal to minus the minimum at
  // kContrastQuotient.
  const struct {
    ErrorCode code;
    Location where;
    const char* text;
  } cases[] = {
      {ErrorCode::kDivisionByZero, site::kRelativeDeviation,
       "the mean attenuation is 0, so its relative deviation divides by zero"},
      {ErrorCode::kDivisionByZero, site::kContrastQuotient,
       "a period's maximum is minus its minimum, so its contrast divides by zero"},
      {ErrorCode::kRealOverflow, site::kContrastDifference,
       "a result of the analysis lies beyond the real range (about 1.7E+38)"},
      {ErrorCode::kInvalidRealOperation, site::kDeviation,
       "an invalid real operation in the analysis (a logarithm or root outside its domain)"},
      {ErrorCode::kHeapOverflow, site::kMemory, "out of memory"},
  };
  // The comparison takes in the prefix and the closing LF, so a missing or doubled line end fails
  // as surely as a wrong word.
  for (const auto& c : cases) EXPECT_EQ(explained(Fault(c.code, c.where)), "standwave: " + std::string(c.text) + "\n");
}

// What a run without a period can try next, from what the run found.
TEST(FaultExplanation, NoPeriodSaysWhatTheReadingsOffer) {
  const struct {
    // -1 and 0 must stay distinct: -1 expects the bare sentence, 0 says that the file holds no
    // readings. The rows with 0 and 1 readings also have level set, yet expect the count to be
    // named, so the count has to be examined before the level.
    int readings;
    // A smaller distance is proposed only where one is left to try: with no suggestion, 10 gets
    // that hint and 1 does not.
    int distance;
    // Above 0, the count joins the sentence ahead of any suggestion, and its wording follows the
    // number: "1 candidate", but "3 candidates".
    int rejected;
    // 0 means there is nothing to suggest. A suggestion equal to the distance already used is left
    // out as well: 100 with 15 names 15, while 4 with 4 names none.
    int suggested;
    bool level;
    const char* text;
  } cases[] = {
      {-1, 0, 0, 0, false, "no period was found in the readings"},
      {0, 10, 0, 0, true, "no period was found: the measurement file holds no readings"},
      {1, 10, 0, 0, true, "no period was found: the measurement file holds one reading"},
      {5, 10, 0, 0, true, "no period was found: the readings are all equal"},
      {480, 100, 0, 15, false, "no period was found in the readings (the readings suggest an extremum distance of 15)"},
      {50, 10, 0, 0, false, "no period was found in the readings (a smaller extremum distance may find some)"},
      {50, 1, 0, 0, false, "no period was found in the readings"},
      {50, 1, 3, 4, false,
       "no period was found in the readings: 3 candidates had a contrast outside (0, 1) (the readings suggest an "
       "extremum distance of 4)"},
      {50, 4, 1, 4, false, "no period was found in the readings: 1 candidate had a contrast outside (0, 1)"},
  };
  for (const auto& c : cases) {
    FaultCircumstances run;
    run.readings.readingsLoaded = c.readings;
    run.readings.extremumDistance = c.distance;
    run.readings.rejectedCandidates = c.rejected;
    run.readings.suggestedDistance = c.suggested;
    run.readings.readingsLevel = c.level;
    // The fault is the same for each row, a division by zero at kMeans, so the differences in text
    // come from the circumstances alone.
    EXPECT_EQ(explained(Fault(ErrorCode::kDivisionByZero, site::kMeans), run),
              "standwave: " + std::string(c.text) + "\n");
  }
}

// A spreadsheet's or a logger's number where the program reads its own: what to do instead.
TEST(FaultExplanation, NumbersFromSpreadsheetsSayWhatToDo) {
  const struct {
    Location where;
    // What surrounds the comma decides the advice for a reading. "855,24" has one comma between
    // digits and is taken as a decimal comma; "0,855.24" also has a point, and "0;855,24" a
    // semicolon, so both count as several values, as does a lone ",". A guide length of "1,2,5"
    // gets no advice at all.
    const char* text;
    const char* explanation;
  } cases[] = {
      {site::kReading, "855,24",
       "measurement file 'm.txt', reading 4: '855,24' is not a number: the decimal separator is a point (855.24); "
       "'standwave convert' rewrites a file with decimal commas"},
      {site::kReading, "0,855.24",
       "measurement file 'm.txt', reading 4: '0,855.24' is not a number: the line holds several values, as a CSV "
       "file does; 'standwave convert' makes a measurement file of one column"},
      {site::kReading, "0;855,24",
       "measurement file 'm.txt', reading 4: '0;855,24' is not a number: the line holds several values, as a CSV "
       "file does; 'standwave convert' makes a measurement file of one column"},
      {site::kReading, "U", "measurement file 'm.txt', reading 4: 'U' is not a number"},
      {site::kReading, "12.5mV", "measurement file 'm.txt', reading 4: '12.5mV' is not a number"},
      {site::kReading, ",",
       "measurement file 'm.txt', reading 4: ',' is not a number: the line holds several "
       "values, as a CSV file does; 'standwave convert' makes a measurement file of one column"},
      {site::kHeaderNumber, "U",
       "measurement file 'm.txt', line 2: 'U' is not a whole number from -32768 to 32767: line 2 holds the number "
       "of readings and line 3 the first reading; 'standwave convert' makes a measurement file of a table with a "
       "header row"},
      {site::kHeaderNumber, "\"Position\",\"U\"",
       "measurement file 'm.txt', line 2: '\"Position\",\"U\"' is not a whole number from -32768 to 32767: the "
       "line holds several values, as a CSV file does; 'standwave convert' makes a measurement file of one column"},
      {site::kHeaderNumber, "480.5",
       "measurement file 'm.txt', line 2: '480.5' is not a whole number from -32768 to "
       "32767"},
      {site::kGuideLength, "12,5",
       "'12,5' is not a number (guide length): the decimal separator is a point, as in 12.5"},
      {site::kGuideLength, "1,2,5", "'1,2,5' is not a number (guide length)"},
  };
  for (const auto& c : cases) {
    Fault fault(ErrorCode::kInvalidNumericFormat, c.where);
    assignText(fault.numberText, c.text);
    assignText(fault.fileName, "m.txt");
    fault.readingNumber = 4;
    EXPECT_EQ(explained(fault), "standwave: " + std::string(c.explanation) + "\n") << c.text;
  }
}

// No period in a table read by its first column, or in readings that never turn.
TEST(FaultExplanation, NoPeriodSaysWhyNoDistanceHelps) {
  const Fault fault(ErrorCode::kDivisionByZero, site::kMeans);
  FaultCircumstances run;
  run.readings.readingsLoaded = 480;
  run.readings.extremumDistance = 10;
  // Readings that never turn have no extremum at any distance, so the text must not send the user
  // off to try another one, although 10 would leave room for a smaller one.
  run.readings.readingsMonotonic = true;
  EXPECT_EQ(explained(fault, run),
            "standwave: no period was found: the readings only rise or only fall, so no extremum distance finds "
            "one\n");
  // The monotonic flag is still set from the step above, so this also fixes the precedence: a
  // second number on the lines outranks it. A column of positions rises steadily, and the useful
  // advice is then to pick the other column.
  run.readings.secondNumberLines = 480;
  EXPECT_EQ(explained(fault, run),
            "standwave: no period was found in the readings: 480 lines hold a second number and only the first is "
            "read; for a file of positions and readings, 'standwave convert --column 2' makes a measurement file of "
            "the readings\n");
}

// More than 30 periods: a larger distance, the suggested one, or the limit itself.
TEST(FaultExplanation, TooManyPeriodsNamesWhatHelps) {
  const struct {
    int distance;
    // Only a suggestion that differs from the distance in use is worth naming: 2 with 9 names 9,
    // while 2 with 2 falls back to the general hint, or to splitting the file when the cycles are
    // known.
    int suggested;
    // With 41 cycles against a limit of 30 periods, the advice turns from the distance to
    // splitting the readings, and perPart supplies the size of each piece. In the other rows both
    // are 0 and neither is mentioned.
    int cycles;
    int perPart;
    const char* text;
  } cases[] = {
      {2, 0, 0, 0, "more than 30 periods in the readings (a larger extremum distance finds fewer)"},
      {2, 9, 0, 0,
       "more than 30 periods in the readings (the readings suggest an extremum distance of 9, which finds fewer)"},
      {2, 2, 0, 0, "more than 30 periods in the readings (a larger extremum distance finds fewer)"},
      {2, 2, 41, 420,
       "more than 30 periods in the readings: they hold about 41 cycles of the pattern and a run takes at most 30 "
       "periods; split the readings into files of about 420 readings each"},
  };
  for (const auto& c : cases) {
    FaultCircumstances run;
    run.readings.extremumDistance = c.distance;
    run.readings.suggestedDistance = c.suggested;
    run.readings.cyclesInReadings = c.cycles;
    run.readings.readingsPerPart = c.perPart;
    EXPECT_EQ(explained(Fault(ErrorCode::kRangeCheck, site::kTooManyPeriods), run),
              "standwave: " + std::string(c.text) + "\n");
  }
}

// A name never given because standard input ended says where it ended.
TEST(FaultExplanation, EndOfInputSaysWhatWasNotGiven) {
  const struct {
    Location where;
    // Counts the answers from 0: extremum distance, guide length, measurement file, report, plot
    // file. The first three of these share the site kMeasurementOpen, so the text has to follow
    // this number; at -1 it falls back to the file that the site stands for.
    int endedAt;
    const char* text;
  } cases[] = {
      {site::kMeasurementOpen, -1, "no name was given for the measurement file"},
      {site::kMeasurementOpen, 0, "standard input ended before the extremum distance was given"},
      {site::kMeasurementOpen, 1, "standard input ended before the guide length was given"},
      {site::kMeasurementOpen, 2, "standard input ended before the measurement file's name was given"},
      {site::kReportCreate, 3, "standard input ended before the report's name was given"},
      {site::kPlotCreate, 4, "standard input ended before the plot file's name was given"},
      {site::kPlotCreate, -1, "no name was given for the plot file"},
  };
  for (const auto& c : cases) {
    // No file name is assigned, which is what separates these rows from the next test: there the
    // same code and system error, with a name, read "does not exist".
    Fault fault(ErrorCode::kFileNotFound, c.where);
    fault.systemError = ENOENT;
    EXPECT_EQ(explained(fault, {.readings = {}, .inputEndedAt = c.endedAt}), "standwave: " + std::string(c.text) + "\n")
        << c.endedAt;
  }
}

TEST(FaultExplanation, LongTextsAreCutAndUnprintableBytesEscaped) {
  Fault fault(ErrorCode::kFileNotFound, site::kMeasurementOpen);
  fault.systemError = ENOENT;
  // The name must be longer than FaultText::kCapacity for the cut to show. The expected text keeps
  // kCapacity letters and puts the dots after them, so the dots take no room from the name.
  assignText(fault.fileName, std::string(200, 'n'));
  EXPECT_EQ(explained(fault),
            "standwave: measurement file '" + std::string(FaultText::kCapacity, 'n') + "...' does not exist\n");
  // Every way a name can look like another or steer the terminal.
  const struct {
    // Some literals are split in two because a hex escape in C++ takes in every hex digit that
    // follows: "\xBF10" would be one oversized escape instead of a byte and the text "10".
    std::string bytes;
    const char* shown;
  } cases[] = {
      {"tab\there\x7F", "tab\\x09here\\x7F"},
      {"\x1B[2J\x1B]0;x\x07", "\\x1B[2J\\x1B]0;x\\x07"},
      {"12.5\xA0mV", "12.5\\xA0mV"},
      {"12.5\xC2\xA0mV", "12.5\\u{00A0}mV"},
      {"\xEF\xBB\xBF"
       "10",
       "\\u{FEFF}10"},
      {"a\xE2\x80\x8B\xE2\x80\xAE\xE2\x81\xA0\xE2\x80\xA8"
       "b",
       "a\\u{200B}\\u{202E}\\u{2060}\\u{2028}b"},
      {"\xC2\x9B"
       "31m",
       "\\u{009B}31m"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
      {"C:\\dir\\f", "C:\\\\dir\\\\f"},
      {"\xC0\xAF\xED\xA0\x80\xE2\x82", "\\xC0\\xAF\\xED\\xA0\\x80\\xE2\\x82"},
  };
  for (const auto& c : cases) {
    // The fault is reused, so each assignment must replace the former text completely, including
    // any sign that the 200-letter name was cut; otherwise "..." would turn up in the first row.
    assignText(fault.fileName, c.bytes);
    EXPECT_EQ(explained(fault), "standwave: measurement file '" + std::string(c.shown) + "' does not exist\n")
        << c.shown;
  }
}

TEST(FaultExplanation, AnUnexpectedExceptionIsReportedAsSuch) {
  Fault fault(ErrorCode::kInternalError, site::kUnexpected);
  assignText(fault.detail, "vector::_M_range_check\x1B[0m");
  EXPECT_EQ(
      explained(fault),
      "standwave: an unexpected internal error ended the run: vector::_M_range_check\\x1B[0m (please report it)\n");
  // The detail is cut like a name, and the request to report it still follows the dots, so a long
  // exception text cannot push it out.
  assignText(fault.detail, std::string(300, 'w'));
  EXPECT_EQ(explained(fault), "standwave: an unexpected internal error ended the run: " +
                                  std::string(FaultText::kCapacity, 'w') + "... (please report it)\n");
  // The termination message carries only the number and address, nothing of the detail, and ends
  // in CR LF where the explanation ends in LF.
  EXPECT_EQ(terminationMessage(fault).view(), "Runtime error 217 at 0001:0041.\r\n");
}

TEST(FaultExplanation, OutputFaultsNameTheirFile) {
  Fault fault(ErrorCode::kDeviceWriteFault, site::kPlotClose);
  fault.systemError = EIO;
  assignText(fault.fileName, "p.txt");
  EXPECT_EQ(explained(fault),
            "standwave: the plot file 'p.txt' could not be saved on its device: Input/output error\n");
  // No system error is set here, so there is no system text to put after the colon, and the line
  // says instead that the device took no more data.
  Fault cut(ErrorCode::kDiskWriteError, site::kReportWrite);
  assignText(cut.fileName, "r.txt");
  EXPECT_EQ(explained(cut), "standwave: cannot write the report 'r.txt': the device took no more data\n");
  // The two files named only on the command line, at the one site no test provokes end to end.
  for (const auto& [where, file] :
       {std::pair{site::kJsonClose, "the JSON file"}, std::pair{site::kCsvClose, "the CSV file"}}) {
    Fault unsaved(ErrorCode::kDeviceWriteFault, where);
    unsaved.systemError = EIO;
    assignText(unsaved.fileName, "out");
    EXPECT_EQ(explained(unsaved),
              std::string("standwave: ") + file + " 'out' could not be saved on its device: Input/output error\n");
  }
}

TEST(FaultExplanation, TheBatchsFaultsNameTheirFile) {
  Fault summary(ErrorCode::kAccessDenied, site::kSummaryCreate);
  // The reason after the colon comes from the system error, not from the fault's code:
  // kAccessDenied with EISDIR reads "Is a directory".
  summary.systemError = EISDIR;
  assignText(summary.fileName, "out/summary.csv");
  EXPECT_EQ(explained(summary), "standwave: cannot create the batch summary 'out/summary.csv': Is a directory\n");
  // This site's wording is general, "a file of the batch", so the name alone tells the operator
  // which output was not saved.
  Fault sync(ErrorCode::kDeviceWriteFault, site::kBatchSync);
  sync.systemError = EIO;
  assignText(sync.fileName, "out/a.report.txt");
  EXPECT_EQ(explained(sync),
            "standwave: a file of the batch 'out/a.report.txt' could not be saved on its device: Input/output error\n");
}

}  // namespace
}  // namespace standwave
