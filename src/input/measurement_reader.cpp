// Loading the measurement file.
#include "input/measurement_reader.h"

#include <utility>

#include "common/sites.h"
#include "input/text_rules.h"
#include "platform/platform.h"

namespace standwave {

namespace {

// Closes the file when a fault ends the reading; after a complete reading
// the descriptor is released and closed with its outcome tested.
struct FileCloser {
  FileHandle fd;
  ~FileCloser() {
    if (fd != kNoFile) closeQuietly(fd);
  }
  FileHandle release() { return std::exchange(fd, kNoFile); }
};

}  // namespace

void readMeasurement(TextSource& source, Measurement& measurement) {
  readTextField(source, measurement.headerLine);
  skipLine(source);
  measurement.headerNumber = readInteger(source, site::kHeaderNumber);
  skipLine(source);
  SampleSeries& series = measurement.series;
  series.n = 0;
  try {
    while (!endOfData(source)) {
      if (series.n == kMaxSamples) raiseFault(ErrorCode::kRangeCheck, site::kTooManyReadings);
      series.x[static_cast<std::size_t>(series.n) + 1] = readReal(source, site::kReading);
      ++series.n;
      skipLine(source);
    }
  } catch (Fault& fault) {
    fault.readingNumber = series.n + 1;  // the reading that could not be taken
    throw;
  }
}

FileIdentity loadMeasurementFile(const std::string& name, Measurement& measurement) {
  FileIdentity identity;
  FileCloser file{openForReading(name, site::kMeasurementOpen, identity)};
  // Read from the answers' own stream, the file and the console would each
  // take bytes meant for the other, whatever either reads ahead.
  if (sharesStandardInput(file.fd)) refuseReplacing(FileKind::kStandardInput, site::kMeasurementOpen, name);
  try {
    TextSource source = sourceFromFd(file.fd, site::kMeasurementRead);
    readMeasurement(source, measurement);
    closeRead(file.release(), site::kMeasurementClose);
  } catch (Fault& fault) {
    assignText(fault.fileName, name);
    throw;
  }
  return identity;
}

}  // namespace standwave
