// Loading the measurement file.
#include "input/measurement_reader.h"

#include <utility>

#include "common/sites.h"
#include "input/text_rules.h"
#include "platform/platform.h"

namespace standwave {

namespace {

constexpr Location kOpenSite = site::kMeasurementOpen;
constexpr Location kReadSite = site::kMeasurementRead;
constexpr Location kCloseSite = site::kMeasurementClose;
constexpr Location kHeaderNumberSite = site::kHeaderNumber;
constexpr Location kReadingSite = site::kReading;
constexpr Location kTooManyReadingsSite = site::kTooManyReadings;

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
  measurement.headerNumber = readInteger(source, kHeaderNumberSite);
  skipLine(source);
  SampleSeries& series = measurement.series;
  series.n = 0;
  try {
    while (!endOfData(source)) {
      if (series.n == kMaxSamples) raiseFault(ErrorCode::kRangeCheck, kTooManyReadingsSite);
      series.x[static_cast<std::size_t>(series.n) + 1] = readReal(source, kReadingSite);
      ++series.n;
      skipLine(source);
    }
  } catch (Fault& fault) {
    fault.item = series.n + 1;  // the reading that could not be taken
    throw;
  }
}

FileIdentity loadMeasurementFile(const std::string& name, Measurement& measurement) {
  FileIdentity identity;
  FileCloser file{openForReading(name, kOpenSite, identity)};
  try {
    TextSource source = sourceFromFd(file.fd, kReadSite);
    readMeasurement(source, measurement);
    closeRead(file.release(), kCloseSite);
  } catch (Fault& fault) {
    assignText(fault.fileName, name);
    throw;
  }
  return identity;
}

}  // namespace standwave
