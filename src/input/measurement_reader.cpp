// Loading the measurement file.
#include "input/measurement_reader.h"

#include <array>
#include <string_view>
#include <utility>

#include "common/chars.h"
#include "common/sites.h"
#include "input/number_text.h"
#include "input/text_rules.h"
#include "platform/platform.h"

namespace standwave {

namespace {

// The header number stands on line 2. A number read would skip a blank line 2
// and take the first reading as the header number, losing that reading; so a
// line 2 of nothing but blanks is a malformed number with no text. A file that
// ends after its header line (or after blanks on line 2) has header number 0.
void requireHeaderNumberLine(TextSource& source) {
  for (;;) {
    const int c = peekByte(source);
    if (c == kEndOfInput || c == kCtrlZ || c == 0 || c > ' ') return;
    if (c == '\r' || c == '\n') raiseNumberFault(site::kHeaderNumber, {});
    consumeByte(source);
  }
}

// After a reading: whether its line goes on, past blanks and tabs, with a
// second number (a unit or a comment is no number). What it looks at is the
// rest of the line, which the line skip discards anyway.
bool secondNumberFollows(TextSource& source) {
  int c = peekByte(source);
  if (c != ' ' && c != '\t') return false;
  while (c == ' ' || c == '\t') {
    consumeByte(source);
    c = peekByte(source);
  }
  std::array<char, kRealRunLimit> run{};
  const std::size_t length = takeRun(source, run);
  return length > 0 && peekByte(source) <= ' ' && scanRealText(std::string_view(run.data(), length)).has_value();
}

}  // namespace

void readMeasurement(TextSource& source, Measurement& measurement) {
  readTextField(source, measurement.headerLine);
  skipLine(source);
  requireHeaderNumberLine(source);
  measurement.headerNumber = readInteger(source, site::kHeaderNumber);
  skipLine(source);
  SampleSeries& series = measurement.series;
  series.n = 0;
  try {
    while (!endOfData(source)) {
      if (series.n == kMaxSamples) raiseFault(ErrorCode::kRangeCheck, site::kTooManyReadings);
      series.x[static_cast<std::size_t>(series.n) + 1] = readReal(source, site::kReading);
      ++series.n;
      if (secondNumberFollows(source) && measurement.secondNumberLines++ == 0) measurement.firstSecondNumber = series.n;
      skipLine(source);
    }
  } catch (Fault& fault) {
    fault.readingNumber = series.n + 1;  // the reading that could not be taken
    throw;
  }
}

FileIdentity loadMeasurementFile(FileInterface& files, const std::string& name, Measurement& measurement,
                                 StandardInputUse standardInput) {
  FileIdentity identity;
  const std::unique_ptr<ReadableFile> file = files.openForReading(name, site::kMeasurementOpen, identity);
  // Read from the answers' own stream, the file and the console would each
  // take bytes meant for the other, whatever either reads ahead.
  if (standardInput == StandardInputUse::kAnswers && file->sharesStandardInput())
    refuseReplacing(FileKind::kStandardInput, site::kMeasurementOpen, name);
  try {
    TextSource source = sourceFromFile(*file, site::kMeasurementRead);
    readMeasurement(source, measurement);
    file->close(site::kMeasurementClose);
  } catch (Fault& fault) {
    assignText(fault.fileName, name);
    throw;
  }
  return identity;
}

}  // namespace standwave
